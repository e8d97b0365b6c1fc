#pragma once
// One clock per user session. The first start listens on a local socket in the user's runtime folder; a later
// start finds it, asks the running clock to come forward, and ends without reading or writing any setting.
// A socket left behind by a crashed clock answers nobody, so it is removed and the new start takes its place.
// The request carries the later start's activation token, if it has one, so that the running clock may take the
// focus where the desktop allows it only with a token (Wayland); a token that is not plain printable text is dropped.
//
// The guard must hold however the socket is treated: a peer has a short deadline to send its one request line and
// is closed after the answer, and only a few peers are kept at once, so idle connections cannot use up the clock's
// open files; a socket file that went away (a cleaner of /tmp, a user's rm) is made again. Only a folder that is the
// user's own and closed to everyone else is trusted to hold the socket.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace tl {

struct SingleInstanceOptions {
    // The socket's folder; empty means the runtime folder (SingleInstance::RuntimeFolder()).
    QString folder;
    // Where the socket goes when something else is in the way in `folder`; empty means PrivateFolder().
    QString fallbackFolder;
    // A peer that has not sent its request line by then is closed.
    int peerDeadlineMs = 1500;
    // Peers kept at once; a new one beyond this closes the oldest.
    int maxPeers = 8;
    // How often the clock checks that its socket is still there and listens again when it is not.
    int watchIntervalMs = 10000;
    // Says why the guard moved or is off; empty means standard error.
    std::function<void(const QString&)> warn;
};

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `name` is the socket's file name.
    explicit SingleInstance(const QString& name, SingleInstanceOptions options = {});
    ~SingleInstance() override;

    // True when this process is the one clock (it now listens); false when a running clock was asked to come
    // forward. When no folder can be used at all the start goes on as the one clock, unguarded.
    // `token` goes with the request to come forward (see StartupToken).
    bool BecomeTheOne(const QByteArray& token = {});
    // Where this clock listens (or would listen first).
    QString SocketPath() const { return m_path; }
    bool IsListening() const { return m_listenFd >= 0; }

    // Listens again when the socket file is gone or is no longer ours, unless another clock listens there by now.
    // The clock runs it every watchIntervalMs.
    void KeepListening();

    // The socket's name for the display the application runs on ("xcb", "wayland", ...): one clock per display, so
    // two sessions of one user (or two virtual X servers) each keep their own clock.
    static QString SocketNameFor(const QString& platformName);

    // $XDG_RUNTIME_DIR when it is a private folder (IsPrivateFolder), else PrivateFolder().
    static QString RuntimeFolder();
    // A folder of this user's own under the temporary folder, created 0700 when missing; empty when what is there
    // is not a private folder.
    static QString PrivateFolder();
    // A folder (not a link) owned by this user that nobody else may read, write or enter.
    static bool IsPrivateFolder(const QString& path);

    // The token the desktop gave this start for taking the focus: XDG_ACTIVATION_TOKEN (Wayland), else
    // DESKTOP_STARTUP_ID (X11), as the environment held them when the program started; empty when neither was set or
    // it is not a valid token.
    static QByteArray StartupToken();
    // 1 to 255 printable ASCII characters, no space: what a peer may hand the running clock.
    static bool IsValidToken(const QByteArray& token);

Q_SIGNALS:
    // Another start asked this clock to come forward, with its activation token (empty when it had none).
    void ComeForward(const QByteArray& token);

private:
    enum class Found { Nothing, Socket, Obstacle };
    enum class Take { Listening, Raced, Nowhere };
    static Found Look(const QString& path);
    static bool UsableFolder(const QString& folder, bool create);
    static bool AskRunningOne(const QString& path, const QByteArray& token);
    static bool SomeoneListens(const QString& path);
    Take TakeFirstFreePlace();
    bool Listen(const QString& path);
    void StopListening(bool removeFile);
    void AcceptPeers();
    void TakePeer(int fd);
    void ReadRequest(QLocalSocket* peer);
    void DropPeer(QLocalSocket* peer);
    void Warn(const QString& text);

    QString m_name;
    SingleInstanceOptions m_options;
    QStringList m_folders; // where the socket may go, in order
    QString m_path;
    int m_listenFd = -1;
    quint64 m_dev = 0, m_ino = 0; // the socket file this clock made
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_watch = nullptr;
    QTimer* m_acceptPause = nullptr;
    QList<QLocalSocket*> m_peers; // oldest first; answered peers are no longer counted
    QStringList m_said;           // each warning once
};

} // namespace tl
