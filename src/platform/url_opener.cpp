/*
 * Opens a target with the desktop's handler. An existing path becomes a file URL of its absolute
 * path, and anything else is parsed as user input. It fails with number 5 when the target is empty
 * or invalid, and with 2 when no handler starts.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tl {

bool DesktopUrlOpener::Open(const QString& target, QString* reason, int* number) {
    const QString t = target.trimmed();
    QUrl url = QFileInfo::exists(t) ? QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath()) : QUrl::fromUserInput(t);
    if (t.isEmpty() || !url.isValid()) {
        if (reason) *reason = QStringLiteral("Not a valid address");
        if (number) *number = 5;
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        if (reason) *reason = QStringLiteral("No program could be started to open it");
        if (number) *number = 2;
        return false;
    }
    return true;
}

} // namespace tl
