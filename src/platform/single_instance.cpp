#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tl {

namespace {

// One request line: a verb and its arguments ("forward" and, when the start had one, its activation token).
constexpr char kComeForward[] = "forward";
constexpr qsizetype kMaxToken = 255;
constexpr int kWaitMs = 2000;
constexpr qint64 kMaxRequest = 512;
// Connections taken per wake-up, so a flood cannot hold the clock's thread.
constexpr int kAcceptBurst = 64;
// After accept ran out of files or memory: the connection waits in the queue meanwhile.
constexpr int kAcceptPauseMs = 250;

QString PrivateFolderPath() {
    return QDir::tempPath() + QStringLiteral("/tempolite-%1").arg(::geteuid());
}

bool FillAddress(const QString& path, sockaddr_un& addr) {
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) return false;
    addr = {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return true;
}

QString Kind(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("something");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
    if (S_ISLNK(st.st_mode)) return QStringLiteral("a link");
    if (S_ISREG(st.st_mode)) return QStringLiteral("a file");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("a FIFO");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("a device");
    return QStringLiteral("not a socket");
}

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

bool SingleInstance::IsPrivateFolder(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat st {};
    // Another user who may write into the folder could replace our socket with theirs, or plant one that answers.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

QString SingleInstance::PrivateFolder() {
    const QString own = PrivateFolderPath();
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
}

QString SingleInstance::RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return IsPrivateFolder(runtime) ? runtime : PrivateFolder();
}

SingleInstance::SingleInstance(const QString& name, SingleInstanceOptions options)
    : m_name(name), m_options(std::move(options)) {
    QString first = m_options.folder;
    if (first.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        first = RuntimeFolder();
        if (!runtime.isEmpty() && first != runtime)
            Warn(QStringLiteral("Tempolite: the runtime folder %1 is not this user's alone; the clock's socket goes "
                                "into %2 instead.")
                     .arg(runtime, first.isEmpty() ? PrivateFolderPath() : first));
    }
    if (m_options.fallbackFolder.isEmpty()) m_options.fallbackFolder = PrivateFolderPath();
    if (!first.isEmpty()) m_folders << first;
    if (m_options.fallbackFolder != first) m_folders << m_options.fallbackFolder;
    m_path = m_folders.value(0, m_options.fallbackFolder) + u'/' + m_name;

    m_watch = new QTimer(this);
    m_watch->setTimerType(Qt::VeryCoarseTimer); // shares the clock's wake-up at a whole second
    m_watch->setInterval(m_options.watchIntervalMs);
    connect(m_watch, &QTimer::timeout, this, &SingleInstance::KeepListening);
    m_acceptPause = new QTimer(this);
    m_acceptPause->setSingleShot(true);
    m_acceptPause->setInterval(kAcceptPauseMs);
    connect(m_acceptPause, &QTimer::timeout, this, [this] {
        if (m_notifier) m_notifier->setEnabled(true);
    });
}

SingleInstance::~SingleInstance() {
    StopListening(true);
}

void SingleInstance::Warn(const QString& text) {
    if (m_said.contains(text)) return;
    m_said << text;
    if (m_options.warn)
        m_options.warn(text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

SingleInstance::Found SingleInstance::Look(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Found::Nothing : Found::Obstacle;
    return S_ISSOCK(st.st_mode) ? Found::Socket : Found::Obstacle;
}

bool SingleInstance::UsableFolder(const QString& folder, bool create) {
    if (create && folder == PrivateFolderPath()) return !PrivateFolder().isEmpty();
    return IsPrivateFolder(folder);
}

namespace {
// Qt's X11 plug-in takes DESKTOP_STARTUP_ID out of the environment when it connects, before a second start looks for
// its token, so both are read as the program starts, before main().
const QByteArray kTokensAtStart[] = {qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")};
} // namespace

QByteArray SingleInstance::StartupToken() {
    for (const QByteArray& token : kTokensAtStart)
        if (IsValidToken(token)) return token;
    return {};
}

bool SingleInstance::IsValidToken(const QByteArray& token) {
    return !token.isEmpty() && token.size() <= kMaxToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool SingleInstance::AskRunningOne(const QString& path, const QByteArray& token) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kWaitMs)) return false;
    socket.write(QByteArray(kComeForward) + (IsValidToken(token) ? ' ' + token : QByteArray()) + '\n');
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    // The running clock answers once it has read the request, so this start ends only after it was heard.
    socket.waitForReadyRead(kWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::SomeoneListens(const QString& path) {
    sockaddr_un addr{};
    if (!FillAddress(path, addr)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Not blocking: a full queue (EAGAIN) still means a clock listens there.
    const bool listens = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN;
    ::close(fd);
    return listens;
}

bool SingleInstance::Listen(const QString& path) {
    sockaddr_un addr{};
    if (!FillAddress(path, addr)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // bind fails when the name exists, so of two clocks starting in the same moment only one gets it.
    struct stat st {};
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::lstat(addr.sun_path, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    ::chmod(addr.sun_path, 0600);
    m_listenFd = fd;
    m_dev = st.st_dev;
    m_ino = st.st_ino;
    m_path = path;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::AcceptPeers);
    return true;
}

void SingleInstance::StopListening(bool removeFile) {
    if (m_listenFd < 0) return;
    delete m_notifier;
    m_notifier = nullptr;
    m_acceptPause->stop();
    ::close(m_listenFd);
    m_listenFd = -1;
    // Only the file this clock made: another clock may have put its own socket there meanwhile.
    struct stat st {};
    const QByteArray path = QFile::encodeName(m_path);
    if (removeFile && ::lstat(path.constData(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
        ::unlink(path.constData());
}

SingleInstance::Take SingleInstance::TakeFirstFreePlace() {
    QString blocked;
    for (const QString& folder : std::as_const(m_folders)) {
        if (!UsableFolder(folder, true)) continue;
        const QString path = folder + u'/' + m_name;
        switch (Look(path)) {
        case Found::Obstacle:
            // Not ours to remove (a folder may hold someone's files): the socket goes to the next folder.
            if (blocked.isEmpty()) blocked = path;
            continue;
        case Found::Socket:
            // Nobody answered there: a leftover of a clock that ended without closing it.
            ::unlink(QFile::encodeName(path).constData());
            break;
        case Found::Nothing:
            break;
        }
        if (Listen(path)) {
            if (!blocked.isEmpty())
                Warn(QStringLiteral("Tempolite: %1 is %2, not the clock's socket; the clock listens at %3 instead.")
                         .arg(blocked, Kind(blocked), path));
            return Take::Listening;
        }
        if (errno == EADDRINUSE) return Take::Raced;
    }
    if (!blocked.isEmpty())
        Warn(QStringLiteral("Tempolite: %1 is %2, not the clock's socket, so a second clock could start; remove it.")
                 .arg(blocked, Kind(blocked)));
    else
        Warn(QStringLiteral("Tempolite: no private folder for the clock's socket (tried %1), so a second clock could "
                            "start.")
                 .arg(m_folders.join(QStringLiteral(", "))));
    return Take::Nowhere;
}

bool SingleInstance::BecomeTheOne(const QByteArray& token) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A running clock answers wherever it listens: here, or where it went because something was in the way.
        for (const QString& folder : std::as_const(m_folders)) {
            const QString path = folder + u'/' + m_name;
            if (IsPrivateFolder(folder) && Look(path) == Found::Socket && AskRunningOne(path, token)) return false;
        }
        const Take taken = TakeFirstFreePlace();
        if (taken != Take::Raced) break;
        // Another clock started in the same moment and took the name: ask it once more.
    }
    // Unguarded when no place was free: better one clock too many than none. The watch keeps trying.
    m_watch->start();
    return true;
}

void SingleInstance::KeepListening() {
    if (m_listenFd >= 0) {
        struct stat st {};
        if (::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == m_dev &&
            st.st_ino == m_ino)
            return;
        StopListening(false); // the file is gone or someone else's: a later start would never find this clock
    }
    for (const QString& folder : std::as_const(m_folders)) {
        const QString path = folder + u'/' + m_name;
        // Another clock started while this one could not be found: leave it its place.
        if (IsPrivateFolder(folder) && Look(path) == Found::Socket && SomeoneListens(path)) return;
    }
    TakeFirstFreePlace();
}

void SingleInstance::AcceptPeers() {
    for (int i = 0; i < kAcceptBurst; ++i) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            TakePeer(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // Out of files or memory for the moment. The socket keeps listening (the next start's connection waits in
        // the queue); looking again at once would spin.
        m_notifier->setEnabled(false);
        m_acceptPause->start();
        return;
    }
}

void SingleInstance::TakePeer(int fd) {
    while (!m_peers.isEmpty() && m_peers.size() >= std::max(1, m_options.maxPeers))
        DropPeer(m_peers.front());
    auto* peer = new QLocalSocket(this);
    if (!peer->setSocketDescriptor(fd)) {
        ::close(fd);
        delete peer;
        return;
    }
    m_peers.append(peer);
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] { ReadRequest(peer); });
    connect(peer, &QLocalSocket::disconnected, this, [this, peer] { DropPeer(peer); });
    // Answered or not, a peer is gone by then.
    QTimer::singleShot(m_options.peerDeadlineMs, peer, [this, peer] {
        if (m_peers.contains(peer))
            DropPeer(peer);
        else
            peer->abort();
    });
}

void SingleInstance::ReadRequest(QLocalSocket* peer) {
    if (!m_peers.contains(peer)) return;
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() > kMaxRequest) DropPeer(peer);
        return;
    }
    const QByteArray line = peer->readLine(kMaxRequest + 1).trimmed();
    m_peers.removeOne(peer);
    disconnect(peer, nullptr, this, nullptr);
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    const QList<QByteArray> words = line.split(' ');
    const bool forward = words.value(0) == kComeForward;
    peer->write(forward ? "ok\n" : "unknown\n");
    peer->disconnectFromServer(); // once the answer is written
    // A bad token is no reason to refuse: the clock comes forward as it can without one.
    const QByteArray token = words.value(1);
    if (forward) Q_EMIT ComeForward(IsValidToken(token) ? token : QByteArray());
}

void SingleInstance::DropPeer(QLocalSocket* peer) {
    if (!m_peers.removeOne(peer)) return;
    disconnect(peer, nullptr, this, nullptr);
    peer->abort();
    peer->deleteLater();
}

} // namespace tl
