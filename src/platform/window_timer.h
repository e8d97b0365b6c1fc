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
    // Enables the timer with its first tick after firstDelayMs and the next ones every interval from there, so
    // timers started together keep one phase (and can share a wake-up with the wall clock's seconds).
    void StartAligned(int firstDelayMs);
    bool Enabled() const { return m_timer.isActive(); }
    void OnTick(std::function<void()> tick) { m_tick = std::move(tick); }
    // Runs one tick now, as the timer would; tests use it in place of waiting for wall time.
    void Fire();

private:
    void OnTimeout();
    QTimer m_timer;
    std::function<void()> m_tick;
    int m_interval = 0;
    bool m_aligning = false;
    bool m_inTick = false;
};

} // namespace tl
