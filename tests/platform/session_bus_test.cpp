// Which session bus the clock uses: the session's, or none at all (never an autolaunched one).
#include "platform/session_bus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tl {
namespace {

// A real listening-capable unix socket at `path`, as a session bus daemon leaves in the runtime folder.
bool MakeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (static_cast<size_t>(name.size()) >= sizeof addr.sun_path) return false;
    std::copy(name.begin(), name.end(), addr.sun_path);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd); // the file stays
    return ok;
}

// Guards: a bus the session names being overridden; the runtime socket ignored (the user's bus never used) or
// trusted when it is no socket; an address with special characters left unescaped (libdbus rejects it); and, above
// all, no bus named at all falling through to libdbus's autolaunch instead of a dead address.
TEST(SessionBus, AddressFromTheEnvironmentTable) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString withBus = root.filePath(QStringLiteral("with-bus"));
    const QString oddName = root.filePath(QStringLiteral("odd dir,=;%"));
    const QString plainFile = root.filePath(QStringLiteral("file-bus"));
    const QString empty = root.filePath(QStringLiteral("empty"));
    for (const QString& dir : {withBus, oddName, plainFile, empty})
        ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(MakeSocket(withBus + QStringLiteral("/bus")));
    ASSERT_TRUE(MakeSocket(oddName + QStringLiteral("/bus")));
    QFile file(plainFile + QStringLiteral("/bus"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray root8 = QFile::encodeName(root.path());

    const struct {
        const char* name;
        QByteArray named;
        QString runtimeDir;
        QByteArray expected;
    } cases[] = {
        {"named address wins over the socket", "unix:path=/run/user/1000/bus,guid=1", withBus,
         "unix:path=/run/user/1000/bus,guid=1"},
        {"named address, no runtime folder", "unix:abstract=/tmp/dbus-x", QString(), "unix:abstract=/tmp/dbus-x"},
        {"runtime socket", QByteArray(), withBus, "unix:path=" + root8 + "/with-bus/bus"},
        {"runtime socket in an odd folder", QByteArray(), oddName, "unix:path=" + root8 + "/odd%20dir%2c%3d%3b%25/bus"},
        {"a plain file named bus", QByteArray(), plainFile, "disabled:"},
        {"runtime folder without bus", QByteArray(), empty, "disabled:"},
        {"runtime folder missing", QByteArray(), root.filePath(QStringLiteral("gone")), "disabled:"},
        {"neither", QByteArray(), QString(), "disabled:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SessionBusAddressFor(c.named, c.runtimeDir), c.expected);
    }
}

// Saves an environment variable and puts it back.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : m_name(name) {
        if (const char* v = std::getenv(name)) m_old = v;
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Guards: the choice computed but not put where libdbus and Qt read it, or an empty variable taken as a named bus
// (libdbus treats an empty one as unset, and would autolaunch).
TEST(SessionBus, ChooseSessionBusSetsTheVariable) {
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS");
    ScopedEnv runtime("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    ASSERT_TRUE(MakeSocket(dir.filePath(QStringLiteral("bus"))));

    ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()).constData(), 1);
    ChooseSessionBus();
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + QFile::encodeName(dir.path()) + "/bus");

    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
    ChooseSessionBus();
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
}

} // namespace
} // namespace tl
