#include "platform/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace tl {

QString SettingsFilePath(const QString& application) {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + u'/' + application + u'/' + application + QStringLiteral(".conf");
}

SettingsStore::SettingsStore(QString application)
    : m_application(std::move(application)), m_path(SettingsFilePath(m_application)) {}

SettingsStore::~SettingsStore() = default;

QSettings& SettingsStore::Settings() {
    if (!m_settings) {
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
        m_settings->setAtomicSyncRequired(true);
    }
    return *m_settings;
}

QString SettingsStore::FindKey(const QString& section, const QString& key) {
    QSettings& s = Settings();
    s.beginGroup(section);
    const QStringList keys = s.childKeys();
    s.endGroup();
    if (keys.contains(key)) return key;
    for (const QString& k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return k;
    return {};
}

std::optional<QString> SettingsStore::Read(const QString& section, const QString& key) {
    const QString found = FindKey(section, key);
    if (found.isEmpty()) return std::nullopt;
    const QVariant v = Settings().value(section + u'/' + found);
    // A foreign file may hold an unquoted comma (read back as a list) or a serialised variant; keep it as text.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    if (v.canConvert<QString>()) return v.toString();
    return QString();
}

QString SettingsStore::Read(const QString& section, const QString& key, const QString& whenMissing) {
    return Read(section, key).value_or(whenMissing);
}

void SettingsStore::Write(const QString& section, const QString& key, const QString& text) {
    QSettings& s = Settings();
    const QString found = FindKey(section, key);
    if (!found.isEmpty() && found != key) s.remove(section + u'/' + found);
    s.setValue(section + u'/' + key, text);
}

bool SettingsStore::Commit(QString* reason) {
    QSettings& s = Settings();
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (reason) *reason = QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (reason)
            *reason = s.status() == QSettings::AccessError
                          ? QStringLiteral("The file cannot be written (no permission, or the disk is full).")
                          : QStringLiteral("The file's contents could not be read back.");
        // Drop the unsaved changes so a later Commit does not write half of them.
        m_settings.reset();
        return false;
    }
    return true;
}

} // namespace tl
