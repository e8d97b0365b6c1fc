#include "platform/events.h"

#include <QCoreApplication>

namespace tl {

void QtEventPump::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace tl
