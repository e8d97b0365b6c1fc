/*
 * Shows a modal Qt message box with one OK button, using the program's title when none is given.
 */
#include "platform/message_box.h"

#include <QMessageBox>

namespace tl {

void QtMessageBox::Show(const QString& text, MsgIcon icon, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title.isEmpty() ? kProgramTitle : title);
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Plain format shows any markup-like characters in the text literally.
    box.setTextFormat(Qt::PlainText);
    box.setText(body);
    box.setIcon(icon == MsgIcon::Critical      ? QMessageBox::Critical
                : icon == MsgIcon::Information ? QMessageBox::Information
                                               : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace tl
