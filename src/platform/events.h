#pragma once
// Letting pending window events run, behind an interface so tests can see and drive it.

#include <functional>

namespace tl {

class IEventPump {
public:
    virtual ~IEventPump() = default;
    // Runs every event already waiting (clicks, timer ticks, painting) and returns.
    virtual void DoEvents() = 0;
    // Runs events, waiting for new ones, until `done` holds or `maxMs` have passed: a window that the window manager
    // has not mapped yet gets the time to appear and paint before something blocks the thread. A pump that cannot
    // wait runs what is waiting once.
    virtual void DoEventsUntil(const std::function<bool()>& done, int maxMs) {
        (void)done;
        (void)maxMs;
        DoEvents();
    }
    // Holds the thread for `ms` without running any event (the shake alert's pause after each move, so the eye can
    // follow it). The system's pump sleeps; a test's may only note it, or move a fake clock on.
    virtual void Hold(int ms);
};

class QtEventPump final : public IEventPump {
public:
    void DoEvents() override;
    void DoEventsUntil(const std::function<bool()>& done, int maxMs) override;
};

} // namespace tl
