#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tl {
namespace {

const QString kName = QStringLiteral("clock.socket");

// Runs the event loop, as the running clock does, until `done` or a hang guard of `ms` passed.
template <typename F> bool RunUntil(F done, int ms = 20000) {
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Counts ComeForward and keeps the last token, while it exists.
struct ForwardCount {
    explicit ForwardCount(SingleInstance& s) {
        QObject::connect(&s, &SingleInstance::ComeForward, &scope, [this](const QByteArray& t) {
            ++count;
            token = t;
        });
    }
    QObject scope;
    int count = 0;
    QByteArray token;
};

// A second start in a thread of its own while this thread runs the first clock's events: true when it gave way
// (and its token, when it had one, reached the first).
bool SecondStartGivesWay(SingleInstance& first, const SingleInstanceOptions& options, const QByteArray& token = {}) {
    ForwardCount forward(first);
    bool secondIsTheOne = true;
    bool finished = false;
    std::thread second([&] {
        SingleInstance other(kName, options);
        secondIsTheOne = other.BecomeTheOne(token);
        finished = true;
    });
    RunUntil([&] { return forward.count > 0; });
    second.join();
    return finished && !secondIsTheOne && forward.count == 1 && forward.token == token;
}

// A plain client of the socket, as any local program could be.
int Connect(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", QFile::encodeName(path).constData());
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the server sent before it closed the connection, once it closed it (the event loop runs meanwhile); "open"
// when it was still open after the hang guard.
QByteArray ReadToClose(int fd) {
    QByteArray got;
    const bool closed = RunUntil([&] {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) got.append(buf, n);
        return n <= 0;
    });
    return closed ? got : QByteArray("open");
}

bool StillOpen(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

SingleInstanceOptions In(const QTemporaryDir& folder, const QTemporaryDir& fallback) {
    SingleInstanceOptions o;
    o.folder = folder.path();
    o.fallbackFolder = fallback.path();
    return o;
}

SingleInstanceOptions Quiet(SingleInstanceOptions o) {
    o.warn = [](const QString&) {};
    return o;
}

// Guards two clocks at once: the second start finds the first, which is asked to come forward, and the second
// gives way; once the first has ended, a new start is the one clock again.
TEST(SingleInstanceTest, SecondStartAsksTheFirstToComeForwardAndGivesWay) {
    QTemporaryDir dir, fallback;
    auto first = std::make_unique<SingleInstance>(kName, In(dir, fallback));
    ASSERT_TRUE(first->BecomeTheOne());
    EXPECT_TRUE(SecondStartGivesWay(*first, In(dir, fallback)));
    // The token a Wayland compositor or an X11 launcher gave the second start is what lets the first take the focus.
    EXPECT_TRUE(SecondStartGivesWay(*first, In(dir, fallback), "sway-6f1c_TIME2841"));

    first.reset(); // the clock ends: its socket goes with it
    EXPECT_FALSE(QFile::exists(dir.filePath(kName)));
    SingleInstance next(kName, In(dir, fallback));
    EXPECT_TRUE(next.BecomeTheOne());
}

// Guards a crash blocking every later start: a socket file nobody listens on is taken over.
TEST(SingleInstanceTest, StaleSocketFromACrashDoesNotBlockTheStart) {
    QTemporaryDir dir, fallback;
    const QByteArray path = QFile::encodeName(dir.filePath(kName));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd); // bound, never listening: what a killed clock leaves behind

    SingleInstance clock(kName, In(dir, fallback));
    EXPECT_TRUE(clock.BecomeTheOne());
    EXPECT_EQ(clock.SocketPath(), dir.filePath(kName)); // the new clock listens where the stale socket was
    EXPECT_TRUE(SecondStartGivesWay(clock, In(dir, fallback)));
}

// Guards two sessions of one user (two X displays, or X beside Wayland) sharing one clock: each display has its
// own socket, and every name is a plain file name.
TEST(SingleInstanceTest, EachDisplayHasItsOwnSocket) {
    const bool hadX = qEnvironmentVariableIsSet("DISPLAY"), hadW = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    const QByteArray oldX = qgetenv("DISPLAY"), oldW = qgetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":0");
    qputenv("WAYLAND_DISPLAY", "wayland-1");
    const QString x0 = SingleInstance::SocketNameFor(QStringLiteral("xcb"));
    const QString wl = SingleInstance::SocketNameFor(QStringLiteral("wayland"));
    qputenv("DISPLAY", "host/unix:10.0");
    const QString x10 = SingleInstance::SocketNameFor(QStringLiteral("xcb"));
    hadX ? qputenv("DISPLAY", oldX) : qunsetenv("DISPLAY");
    hadW ? qputenv("WAYLAND_DISPLAY", oldW) : qunsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(x0, "tempolite-xcb-_0.socket");
    EXPECT_EQ(wl, "tempolite-wayland-wayland-1.socket");
    EXPECT_EQ(x10, "tempolite-xcb-host_unix_10.0.socket");
}

// Guards peers held open for ever: each is closed after its answer (the deadline here is far away), and what is
// not a request gets no forward; a token that is not plain printable text (a peer is anyone of this user's
// programs) is dropped, and the clock still comes forward without it.
TEST(SingleInstanceTest, EachPeerIsClosedAfterItsAnswer) {
    QTemporaryDir dir, fallback;
    SingleInstanceOptions options = In(dir, fallback);
    options.peerDeadlineMs = 600000;
    SingleInstance clock(kName, options);
    ASSERT_TRUE(clock.BecomeTheOne());
    ForwardCount forward(clock);
    const struct {
        QByteArray request, answer;
        int forwards;
        QByteArray token;
    } cases[] = {
        {"forward\n", "ok\n", 1, ""},
        {"forward abc-1_TIME42\n", "ok\n", 1, "abc-1_TIME42"},
        {"forward abc\x01"
         "def\n",
         "ok\n", 1, ""},
        {"forward caf\xc3\xa9\n", "ok\n", 1, ""},
        {"forward " + QByteArray(256, 't') + "\n", "ok\n", 1, ""},
        {"forward " + QByteArray(255, 't') + "\n", "ok\n", 1, QByteArray(255, 't')},
        {"hello\n", "unknown\n", 0, ""},
        {QByteArray(600, 'x'), "", 0, ""}, // a line that never ends is cut off
    };
    for (const auto& c : cases) {
        forward.count = 0;
        forward.token = "none";
        const int fd = Connect(clock.SocketPath());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, c.request.constData(), size_t(c.request.size())), c.request.size());
        EXPECT_EQ(ReadToClose(fd), c.answer) << c.request.left(20).constData();
        EXPECT_EQ(forward.count, c.forwards) << c.request.left(20).constData();
        if (c.forwards) {
            EXPECT_EQ(forward.token, c.token) << c.request.left(20).constData();
        }
        ::close(fd);
    }
}

// Guards idle connections using up the clock's open files: a peer that says nothing is closed at its deadline,
// and beyond the cap the oldest peer is closed for the newest.
TEST(SingleInstanceTest, IdlePeersMeetADeadlineAndACap) {
    QTemporaryDir dir, fallback;
    SingleInstanceOptions quick = In(dir, fallback);
    quick.peerDeadlineMs = 50;
    {
        SingleInstance clock(kName, quick);
        ASSERT_TRUE(clock.BecomeTheOne());
        const int idle = Connect(clock.SocketPath());
        ASSERT_GE(idle, 0);
        EXPECT_EQ(ReadToClose(idle), "");
        ::close(idle);
    }
    SingleInstanceOptions capped = In(dir, fallback);
    capped.peerDeadlineMs = 600000;
    capped.maxPeers = 3;
    SingleInstance clock(kName, capped);
    ASSERT_TRUE(clock.BecomeTheOne());
    int fds[5];
    for (int& fd : fds)
        ASSERT_GE(fd = Connect(clock.SocketPath()), 0);
    EXPECT_EQ(ReadToClose(fds[0]), "");
    EXPECT_EQ(ReadToClose(fds[1]), ""); // closed when the fifth came
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(StillOpen(fds[i])) << i;
    // A start among the idle ones is still heard.
    EXPECT_TRUE(SecondStartGivesWay(clock, capped));
    for (int fd : fds)
        ::close(fd);
}

// Lowers this process's open-file limit for one test.
struct FileLimit {
    explicit FileLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~FileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved); }
    rlimit saved{};
};

// Guards the guard being switched off from outside: 1100 idle connections under the usual limit of 1024 open
// files made accept fail, the server closed and removed its socket, and the next start opened a second clock.
TEST(SingleInstanceTest, ElevenHundredIdlePeersUnderAFileLimitLeaveTheGuardOn) {
    constexpr int kPeers = 1100;
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kPeers + 64) GTEST_SKIP() << "hard file limit too low";
    QTemporaryDir dir, fallback;
    SingleInstanceOptions options = In(dir, fallback);
    options.peerDeadlineMs = 200;
    const FileLimit lowered(1024);
    SingleInstance clock(kName, options);
    ASSERT_TRUE(clock.BecomeTheOne());
    const QByteArray path = QFile::encodeName(clock.SocketPath());

    // The attacker is a process of its own with a limit of its own; only system calls after the fork.
    int report[2], go[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(100); // hang guard
        rlimit mine{kPeers + 64, limit.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &mine);
        static int peers[kPeers];
        int held = 0;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        for (int& fd : peers) {
            fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) break;
            ++held;
        }
        (void)!::write(report[1], &held, sizeof held);
        char c;
        (void)!::read(go[0], &c, 1);
        // How many of the held connections the clock has closed by now (each at its deadline).
        int closed = 0;
        for (int i = 0; i < held; ++i) {
            pollfd p{peers[i], POLLIN, 0};
            if (::poll(&p, 1, 30000) > 0 && ::read(peers[i], &c, 1) == 0) ++closed;
        }
        (void)!::write(report[1], &closed, sizeof closed);
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(go[0]);
    struct Reap {
        ~Reap() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ::close(fds[0]);
            ::close(fds[1]);
        }
        pid_t pid;
        int fds[2];
    } reap{child, {report[0], go[1]}};
    // Waits for the attacker's next report while the clock runs (it accepts while the attacker connects: a full
    // queue would hold the attacker).
    const auto Report = [&](int& value) {
        const bool ready = RunUntil(
            [&] {
                pollfd p{report[0], POLLIN, 0};
                return ::poll(&p, 1, 0) > 0;
            },
            60000);
        return ready && ::read(report[0], &value, sizeof value) == ssize_t(sizeof value);
    };
    int held = -1;
    ASSERT_TRUE(Report(held)) << "the attacker could not finish connecting: the clock stopped accepting";
    EXPECT_EQ(held, kPeers);

    EXPECT_TRUE(SecondStartGivesWay(clock, options));
    EXPECT_TRUE(clock.IsListening());
    EXPECT_TRUE(QFile::exists(clock.SocketPath()));

    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int closed = -1;
    ASSERT_TRUE(Report(closed));
    EXPECT_EQ(closed, kPeers); // every idle peer was closed at its deadline
}

// Guards a socket file removed under a running clock (a cleaner of /tmp, a user's rm): the next start found nobody
// and ran a second clock. Listening again must not take the place of a clock that started meanwhile.
TEST(SingleInstanceTest, ListensAgainWhenItsSocketIsGone) {
    QTemporaryDir dir, fallback;
    SingleInstance clock(kName, In(dir, fallback));
    ASSERT_TRUE(clock.BecomeTheOne());
    clock.KeepListening(); // nothing to do while the socket is there
    ASSERT_TRUE(QFile::remove(clock.SocketPath()));
    clock.KeepListening();
    EXPECT_TRUE(clock.IsListening());
    EXPECT_TRUE(SecondStartGivesWay(clock, In(dir, fallback)));

    ASSERT_TRUE(QFile::remove(clock.SocketPath()));
    SingleInstance other(kName, In(dir, fallback)); // started while the first could not be found
    ASSERT_TRUE(other.BecomeTheOne());
    clock.KeepListening();
    EXPECT_FALSE(clock.IsListening());
    EXPECT_TRUE(SecondStartGivesWay(other, In(dir, fallback)));
}

// Guards something else at the socket's path switching the guard off without a word: the socket goes to the
// fallback folder, where later starts find it; what was there is left alone; it is said once.
TEST(SingleInstanceTest, SomethingElseAtTheSocketsPathMovesItToTheFallback) {
    const struct {
        const char* kind;
        void (*make)(const QString& path);
    } cases[] = {
        {"a folder", [](const QString& p) { QDir().mkdir(p); }},
        {"a file",
         [](const QString& p) {
             QFile f(p);
             (void)f.open(QIODevice::WriteOnly);
         }},
        {"a link", [](const QString& p) { QFile::link(QStringLiteral("/nonexistent"), p); }},
        {"a FIFO", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir, fallback;
        c.make(dir.filePath(kName));
        QStringList said;
        SingleInstanceOptions options = In(dir, fallback);
        options.warn = [&](const QString& text) { said << text; };
        SingleInstance clock(kName, options);
        ASSERT_TRUE(clock.BecomeTheOne()) << c.kind;
        EXPECT_EQ(clock.SocketPath(), fallback.filePath(kName)) << c.kind;
        ASSERT_TRUE(QFile::remove(clock.SocketPath()));
        clock.KeepListening(); // listening again there, without a second word
        EXPECT_TRUE(SecondStartGivesWay(clock, Quiet(In(dir, fallback)))) << c.kind;
        ASSERT_EQ(said.size(), 1) << c.kind;
        EXPECT_TRUE(said[0].contains(dir.filePath(kName) + QStringLiteral(" is ") + c.kind)) << said[0].toStdString();
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(dir.filePath(kName)).constData(), &st), 0) << c.kind;
        EXPECT_FALSE(S_ISSOCK(st.st_mode)) << c.kind;
    }
    // In the way in both folders: the start goes on, unguarded, and says so.
    QTemporaryDir dir, fallback;
    QDir().mkdir(dir.filePath(kName));
    QDir().mkdir(fallback.filePath(kName));
    QStringList said;
    SingleInstanceOptions options = In(dir, fallback);
    options.warn = [&](const QString& text) { said << text; };
    SingleInstance clock(kName, options);
    EXPECT_TRUE(clock.BecomeTheOne());
    EXPECT_FALSE(clock.IsListening());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("a second clock could start")));
}

// Sets an environment variable for one scope.
struct ScopedEnv {
    ScopedEnv(const char* name, const QByteArray& value) : name(name), had(qEnvironmentVariableIsSet(name)) {
        old = qgetenv(name);
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedEnv() { had ? qputenv(name, old) : qunsetenv(name); }
    const char* name;
    bool had;
    QByteArray old;
};

// Guards a runtime folder others may write into: another user's start replaced our socket with theirs and the next
// start ran a second clock. Only a folder of the user's own, closed to everyone else, holds the socket; the private
// fallback (under TMPDIR here) is made 0700 and checked the same way.
TEST(SingleInstanceTest, OnlyAPrivateFolderHoldsTheSocket) {
    QTemporaryDir tmp;
    const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    const QString privateFolder = tmp.filePath(QStringLiteral("tempolite-%1").arg(::geteuid()));
    const struct {
        const char* name;
        mode_t mode;
        bool otherOwner, link, used;
    } cases[] = {
        {"own 0700", 0700, false, false, true},
        {"world-writable", 0777, false, false, false},
        {"world-writable with the sticky bit", 01777, false, false, false},
        {"group may enter", 0750, false, false, false},
        {"group may write", 0730, false, false, false},
        {"another user's", 0700, true, false, false},
        {"a link to an own 0700 folder", 0700, false, true, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir base;
        const QString real = base.filePath(QStringLiteral("run"));
        ASSERT_TRUE(QDir().mkdir(real));
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), c.mode), 0);
        if (c.otherOwner && ::chown(QFile::encodeName(real).constData(), 65534, 65534) != 0) {
            std::printf("skipped \"%s\": only root can give a folder away\n", c.name);
            continue;
        }
        QString runtime = real;
        if (c.link) QFile::link(real, runtime = base.filePath(QStringLiteral("link")));
        const ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QStringList said;
        SingleInstanceOptions options;
        options.warn = [&](const QString& text) { said << text; };
        SingleInstance clock(kName, options);
        EXPECT_EQ(SingleInstance::RuntimeFolder(), c.used ? runtime : privateFolder) << c.name;
        EXPECT_EQ(clock.SocketPath(), (c.used ? runtime : privateFolder) + u'/' + kName) << c.name;
        EXPECT_EQ(said.size(), c.used ? 0 : 1) << c.name;
    }
    {
        const ScopedEnv unset("XDG_RUNTIME_DIR", QByteArray());
        EXPECT_EQ(SingleInstance::RuntimeFolder(), privateFolder);
    }
    // The fallback as made: the user's own, 0700.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(privateFolder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // A fallback someone opened up, or someone else's, is refused.
    ASSERT_EQ(::chmod(QFile::encodeName(privateFolder).constData(), 0777), 0);
    EXPECT_EQ(SingleInstance::PrivateFolder(), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(privateFolder).constData(), 0700), 0);
    EXPECT_EQ(SingleInstance::PrivateFolder(), privateFolder);
    if (::chown(QFile::encodeName(privateFolder).constData(), 65534, 65534) == 0) {
        EXPECT_EQ(SingleInstance::PrivateFolder(), QString());
    }
}

} // namespace
} // namespace tl
