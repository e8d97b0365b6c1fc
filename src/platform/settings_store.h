#pragma once
// The per-user settings store: application, section and key, text values, key and section names found without
// regard to case. An INI file at $XDG_CONFIG_HOME/<application>/<application>.conf, read and written here rather
// than through QSettings, whose sticky error status, shared file cache and list parsing of commas made failures
// unreportable and values inexact. Any file content reads without a crash (junk lines are kept as they are and give
// no keys); a commit replaces the file whole or not at all.
//
// The path may be a symbolic link to a regular file, or to a name not taken yet in a folder the user owns. A device
// (a link to /dev/null, to stop saving), a FIFO, a socket or a folder is never opened for reading and never replaced:
// the commit fails and says why. A file above 1 MiB is refused like one that is not UTF-8 text (no keys, never written
// over), and a commit never writes more than that. A commit removes the temporaries that earlier saves, killed
// half way, left beside the file.
//
// Values are written plainly ("Theme=Digital Age") unless they need quoting: leading or trailing blanks, a leading
// double quote or control characters. Quoted values take \\ \" \n \r \t and \xHH escapes; unquoted values are taken
// literally, blanks around them ignored, so hand-written Windows paths keep their backslashes.

#include <QString>
#include <memory>
#include <optional>

namespace tl {

class SettingsStore {
public:
    explicit SettingsStore(QString application = QStringLiteral("Tempolite"));
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Where the file lives.
    QString FilePath() const { return m_path; }

    // The text stored under the key (any letter case), or nullopt when the key is absent. Without uncommitted
    // writes this is what the file holds now; after a Write it includes the written value.
    virtual std::optional<QString> Read(const QString& section, const QString& key);
    // The text stored, or the given default when the key is absent.
    QString Read(const QString& section, const QString& key, const QString& whenMissing);

    // Writes are kept until Commit, which replaces the file in one step; a key that exists in another letter case
    // is replaced rather than doubled.
    virtual void Write(const QString& section, const QString& key, const QString& text);
    // false with a reason when the file could not be written; the file then keeps its previous content and the
    // writes since the last commit are dropped. Nothing to write is a success that leaves the file alone.
    virtual bool Commit(QString* reason);

private:
    struct Document;
    Document& Current();
    QString m_application;
    QString m_path;
    std::unique_ptr<Document> m_doc;   // the file as read, with the writes since the last commit
    std::unique_ptr<Document> m_saved; // the file as last read or committed
};

// $XDG_CONFIG_HOME (or ~/.config) + "/<application>/<application>.conf".
QString SettingsFilePath(const QString& application);

} // namespace tl
