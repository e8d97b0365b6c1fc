#pragma once
// One clock per user session. The first start listens on a local socket in the user's runtime folder; a later
// start finds it, asks the running clock to come forward, and ends without reading or writing any setting.
// A socket left behind by a crashed clock answers nobody, so it is removed and the new start takes its place.

#include <QObject>
#include <QString>

class QLocalServer;

namespace tl {

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `name` is the socket's file name; `folder` empty means the runtime folder (RuntimeFolder()).
    explicit SingleInstance(const QString& name, const QString& folder = {});
    ~SingleInstance() override;

    // True when this process is the one clock (it now listens); false when a running clock was asked to come
    // forward. When the folder cannot be used at all the start goes on as the one clock, unguarded.
    bool BecomeTheOne();
    QString SocketPath() const { return m_path; }

    // The socket's name for the display the application runs on ("xcb", "wayland", ...): one clock per display, so
    // two sessions of one user (or two virtual X servers) each keep their own clock.
    static QString SocketNameFor(const QString& platformName);

    // $XDG_RUNTIME_DIR, else a folder of this user's own under the temporary folder (mode 0700, created when missing).
    static QString RuntimeFolder();

Q_SIGNALS:
    // Another start asked this clock to come forward.
    void ComeForward();

private:
    bool AskRunningOne();
    QString m_path;
    QLocalServer* m_server = nullptr;
};

} // namespace tl
