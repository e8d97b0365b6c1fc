#include "platform/window_timer.h"

namespace tl {

WindowTimer::WindowTimer(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WindowTimer::Fire);
}

void WindowTimer::SetInterval(int ms) { m_timer.setInterval(ms < 1 ? 1 : ms); }

void WindowTimer::SetEnabled(bool enabled) {
    if (enabled == m_timer.isActive()) return;
    if (enabled) m_timer.start();
    else m_timer.stop();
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
