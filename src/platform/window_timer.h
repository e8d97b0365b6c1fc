#pragma once
// A window timer: an interval in milliseconds and an enabled flag. Its tick never re-enters itself (a tick that
// falls due while the last one still runs, say inside "let pending events run", is dropped) and missed ticks are
// not made up.

#include <QObject>
#include <QTimer>
#include <functional>

namespace tl {

class WindowTimer final : public QObject {
    Q_OBJECT
public:
    explicit WindowTimer(QObject* parent = nullptr);
    void SetInterval(int ms);
    int Interval() const { return m_interval; }
    void SetEnabled(bool enabled);
    // From now on each tick is armed by asking `nextDelayMs` how far away the next one is, when the timer is enabled
    // and again after every tick has run (so a tick that ran long is counted from its end). The answer comes from the
    // wall clock each time: no drift, and nothing piles up after a suspend, a clock step or a busy period.
    void SetSchedule(std::function<int()> nextDelayMs);
    // Asks the schedule again now (something changed that brings the next tick closer). Inside a tick it does
    // nothing: the timer is armed when the tick has ended.
    void Reschedule();
    bool Enabled() const { return m_enabled; }
    void OnTick(std::function<void()> tick) { m_tick = std::move(tick); }
    // Runs one tick now, as the timer would; tests use it in place of waiting for wall time.
    void Fire();

private:
    void OnTimeout();
    void Arm();
    QTimer m_timer;
    std::function<int()> m_schedule;
    bool m_enabled = false;
    std::function<void()> m_tick;
    int m_interval = 0;
    bool m_inTick = false;
};

} // namespace tl
