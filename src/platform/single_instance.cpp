#include "platform/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace tl {

namespace {

constexpr char kComeForward[] = "forward\n";
constexpr int kWaitMs = 2000;

} // namespace

QString SingleInstance::SocketNameFor(const QString& platformName) {
    QString display = platformName;
    if (platformName == u"xcb") display += u'-' + qEnvironmentVariable("DISPLAY");
    if (platformName.startsWith(u"wayland")) {
        const QString wl = qEnvironmentVariable("WAYLAND_DISPLAY");
        display = QStringLiteral("wayland-") + (wl.isEmpty() ? QStringLiteral("wayland-0") : wl);
    }
    for (QChar& c : display)
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-') c = u'_';
    return QStringLiteral("tempolite-%1.socket").arg(display);
}

QString SingleInstance::RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
    // A folder only this user can enter, so another user cannot plant a socket the clock would talk to.
    const QString own = QDir::tempPath() + QStringLiteral("/tempolite-%1").arg(getuid());
    const QByteArray path = QFile::encodeName(own);
    ::mkdir(path.constData(), 0700);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
    if ((st.st_mode & 077) != 0) ::chmod(path.constData(), 0700);
    return own;
}

SingleInstance::SingleInstance(const QString& name, const QString& folder) {
    const QString dir = folder.isEmpty() ? RuntimeFolder() : folder;
    if (!dir.isEmpty()) m_path = dir + u'/' + name;
}

SingleInstance::~SingleInstance() {
    if (m_server) m_server->close(); // removes the socket file
}

bool SingleInstance::AskRunningOne() {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kWaitMs)) return false;
    socket.write(kComeForward);
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    // The running clock answers once it has read the request, so this start ends only after it was heard.
    socket.waitForReadyRead(kWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::BecomeTheOne() {
    if (m_path.isEmpty()) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (AskRunningOne()) return false;
        // Nobody answers: what is there is a leftover of a clock that ended without closing it.
        QLocalServer::removeServer(m_path);
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(m_path)) {
            m_server = server;
            connect(server, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket* peer = m_server->nextPendingConnection()) {
                    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                    connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                        if (!peer->readAll().contains('\n')) return;
                        peer->write("ok\n");
                        peer->flush();
                        Q_EMIT ComeForward();
                    });
                }
            });
            return true;
        }
        delete server;
        // Another clock started in the same moment and took the name: ask it once more.
    }
    return true; // the folder is unusable: better a second clock than none
}

} // namespace tl
