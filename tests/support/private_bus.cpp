/*
 * Starts a dbus-daemon listening in a temporary folder, from a config written there, and reads its
 * address from the daemon's first output line. Connect hands out named connections, which the
 * destructor closes before it stops the daemon. SpinUntil runs the Qt event loop until a condition
 * holds or a minute passes.
 */
#include "support/private_bus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>

namespace tl::test {

PrivateBus::PrivateBus() {
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    // Every early return leaves m_address empty, which is how a failed start shows to the test.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                   .arg(m_dir.path())
                   .toUtf8());
    file.close();
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                                                   QStringLiteral("--config-file"), config});
    if (!m_daemon.waitForStarted()) return;
    // The daemon prints its address once it listens.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead()) {
    }
    // Only the first line is read; trimmed drops its newline.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    // Connections are closed while the daemon is still running.
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate(); // SIGTERM to its pid
        m_daemon.waitForFinished();
    }
}

QDBusConnection PrivateBus::Connect(const QString& name) {
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool SpinUntil(const std::function<bool()>& done) {
    const QDeadlineTimer bound(60000);
    QTimer wake; // so the bound is looked at even when no event comes
    wake.start(200);
    // done is checked before the bound, so a condition that already holds returns true however
    // late.
    while (!done()) {
        if (bound.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace tl::test
