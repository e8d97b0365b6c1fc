#include "platform/window_timer.h"

namespace tl {

WindowTimer::WindowTimer(QObject* parent) : QObject(parent) {
    // Precise timers keep the phase they were started with: two timers started together (a 100 ms tick and a 500 ms
    // blink) then fall due in the same wake-up. Coarse timers slide to different boundaries and wake separately.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WindowTimer::OnTimeout);
}

void WindowTimer::SetInterval(int ms) {
    m_interval = ms < 1 ? 1 : ms;
    if (!m_schedule) m_timer.setInterval(m_interval);
}

void WindowTimer::SetSchedule(std::function<int()> nextDelayMs) {
    m_schedule = std::move(nextDelayMs);
    m_timer.setSingleShot(static_cast<bool>(m_schedule));
    if (m_enabled) Arm();
}

void WindowTimer::Arm() {
    if (m_schedule) {
        const int delay = m_schedule();
        m_timer.start(delay < 0 ? 0 : delay);
    } else {
        m_timer.start(m_interval);
    }
}

void WindowTimer::Reschedule() {
    if (m_enabled && m_schedule && !m_inTick) Arm();
}

void WindowTimer::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled)
        Arm();
    else
        m_timer.stop();
}

void WindowTimer::OnTimeout() {
    Fire();
    // Armed after the tick, from the moment it ended; a tick that disabled its own timer stays disabled.
    if (m_schedule && m_enabled && !m_timer.isActive()) Arm();
}

void WindowTimer::Fire() {
    if (m_inTick || !m_tick) return;
    m_inTick = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inTick};
    m_tick();
}

} // namespace tl
