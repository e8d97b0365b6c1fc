#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tl {
namespace {

// Counts ComeForward and runs the event loop, as the running clock does, until it came or 5 s passed.
struct ForwardCount {
    explicit ForwardCount(SingleInstance& s) {
        QObject::connect(&s, &SingleInstance::ComeForward, [this] { ++count; });
    }
    void Wait() {
        const QDeadlineTimer deadline(5000);
        while (count == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    int count = 0;
};

// Guards two clocks at once: the second start finds the first, which is asked to come forward, and the second
// gives way; once the first has ended, a new start is the one clock again.
TEST(SingleInstanceTest, SecondStartAsksTheFirstToComeForwardAndGivesWay) {
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>(QStringLiteral("clock.socket"), dir.path());
    ASSERT_TRUE(first->BecomeTheOne());
    ForwardCount forward(*first);

    bool secondIsTheOne = true;
    std::thread second([&] {
        SingleInstance other(QStringLiteral("clock.socket"), dir.path());
        secondIsTheOne = other.BecomeTheOne();
    });
    // The first clock's event loop hears the request while the second start waits for its answer.
    forward.Wait();
    second.join();
    EXPECT_EQ(forward.count, 1);
    EXPECT_FALSE(secondIsTheOne);

    first.reset(); // the clock ends: its socket goes with it
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/clock.socket")));
    SingleInstance next(QStringLiteral("clock.socket"), dir.path());
    EXPECT_TRUE(next.BecomeTheOne());
}

// Guards a crash blocking every later start: a socket file nobody listens on is taken over.
TEST(SingleInstanceTest, StaleSocketFromACrashDoesNotBlockTheStart) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + QStringLiteral("/clock.socket"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd); // bound, never listening: what a killed clock leaves behind
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    SingleInstance clock(QStringLiteral("clock.socket"), dir.path());
    EXPECT_TRUE(clock.BecomeTheOne());
    ForwardCount forward(clock);
    bool secondIsTheOne = true;
    std::thread t([&] {
        SingleInstance second(QStringLiteral("clock.socket"), dir.path());
        secondIsTheOne = second.BecomeTheOne();
    });
    forward.Wait();
    t.join();
    EXPECT_FALSE(secondIsTheOne); // the new clock listens where the stale socket was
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

// Guards another user's socket being trusted: without XDG_RUNTIME_DIR the folder is the user's own, mode 0700.
TEST(SingleInstanceTest, FallbackRuntimeFolderIsPrivate) {
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = SingleInstance::RuntimeFolder();
    qputenv("XDG_RUNTIME_DIR", old);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

} // namespace
} // namespace tl
