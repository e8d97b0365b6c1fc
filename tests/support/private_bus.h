#pragma once
// A D-Bus daemon of the test's own, never the machine's session bus: started from a config with no service
// folders (nothing gets activated on it) and ended by its pid when the fixture goes.

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace tl::test {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start (the test then fails on it).
    QString Address() const { return m_address; }
    // A new connection of its own to this bus; each name is one client with its own unique bus name.
    QDBusConnection Connect(const QString& name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// Lets events run until `done` holds; false (after a generous bound, so a hang fails instead of stalling) if it
// never does.
bool SpinUntil(const std::function<bool()>& done);

} // namespace tl::test
