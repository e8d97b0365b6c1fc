#pragma once
// Desktop notifications: a cue outside the clock's own windows (no audio, the clock covered or on another workspace).
// Best effort: with no session bus or no notification server nothing is shown and nothing is reported. Calls never
// wait for the desktop; its answers arrive later through the event loop.

#include <QString>

#include <functional>

namespace tl {

struct AlarmNotice {
    QString summary; // "Alarm", "Missed alarm"
    QString body;    // plain text: the notifier escapes it for servers that read markup
    // With both set, the notification offers a snooze and an OK action that call them (on the window's thread).
    std::function<void()> onSnooze;
    std::function<void()> onOk;
};

class INotifier {
public:
    virtual ~INotifier() = default;
    // Shows the alarm's notification, replacing the one shown before.
    virtual void Notify(const AlarmNotice& notice) = 0;
    // Withdraws the notification shown last, if it is still there.
    virtual void Close() = 0;
};

// Shows nothing; for builds and tests without a desktop.
class NullNotifier final : public INotifier {
public:
    void Notify(const AlarmNotice&) override {}
    void Close() override {}
};

} // namespace tl
