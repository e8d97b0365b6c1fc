/*
 * Runs Qt's event loop on demand for the program's IEventPump: DoEvents drains what is queued, and
 * DoEventsUntil keeps waiting for more until a condition holds or a deadline passes.
 */
#include "platform/events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace tl {

void IEventPump::Hold(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void QtEventPump::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::DoEventsUntil(const std::function<bool()>& done, int maxMs) {
    // Runs what is already queued even when done() already holds; a negative maxMs counts as zero.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const QDeadlineTimer deadline(maxMs < 0 ? 0 : maxMs);
    // Wakes the wait below at the deadline when no event comes.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxMs < 0 ? 0 : maxMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace tl
