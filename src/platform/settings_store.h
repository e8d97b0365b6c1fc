#pragma once
// The per-user settings store: application, section and key, text values, key names found without regard to case.
// An INI file at $XDG_CONFIG_HOME/<application>/<application>.conf. Any file content reads without a crash (junk
// gives absent keys); a write replaces the file whole or not at all.

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace tl {

class SettingsStore {
public:
    explicit SettingsStore(QString application = QStringLiteral("Tempolite"));
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Where the file lives.
    QString FilePath() const { return m_path; }

    // The text stored under the key (any letter case), or nullopt when the key is absent.
    virtual std::optional<QString> Read(const QString& section, const QString& key);
    // The text stored, or the given default when the key is absent.
    QString Read(const QString& section, const QString& key, const QString& whenMissing);

    // Writes are kept until Commit, which replaces the file in one step; a key that exists in another letter case
    // is replaced rather than doubled.
    virtual void Write(const QString& section, const QString& key, const QString& text);
    // false with a reason when the file could not be written; the file then keeps its previous content.
    virtual bool Commit(QString* reason);

private:
    QSettings& Settings();
    QString FindKey(const QString& section, const QString& key);
    QString m_application;
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};

// $XDG_CONFIG_HOME (or ~/.config) + "/<application>/<application>.conf".
QString SettingsFilePath(const QString& application);

} // namespace tl
