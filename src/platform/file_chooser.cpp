#include "platform/file_chooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace tl {

QString QtFilterOf(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of an entry; the description may already end in them.
        entries << (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))
                        ? description
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

void QtFileChooser::ShowOpen(QWidget* parent) {
    const QFileInfo start(m_fileName);
    m_fileName = QFileDialog::getOpenFileName(parent, QString(), m_fileName.isEmpty() ? QString() : start.filePath(),
                                              QtFilterOf(m_filter));
}

} // namespace tl
