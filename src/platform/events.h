#pragma once
// Letting pending window events run once, behind an interface so tests can see and drive it.

namespace tl {

class IEventPump {
public:
    virtual ~IEventPump() = default;
    // Runs every event already waiting (clicks, timer ticks, painting) and returns.
    virtual void DoEvents() = 0;
};

class QtEventPump final : public IEventPump {
public:
    void DoEvents() override;
};

} // namespace tl
