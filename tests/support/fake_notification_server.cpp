/*
 * Implements the fake notification server and the signal counter. The constructor exports the
 * object's slots at the standard path and claims the service name. Notify records each call and
 * either answers at once or, while held, keeps the message for Release to answer. Both paths draw
 * ids from one counter, and a nonzero replacesId is echoed instead.
 */
#include "support/fake_notification_server.h"

namespace tl::test {
namespace {
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus) : m_bus(bus) {
    // Registration is tried only on a connected bus, and the name is claimed only after the object
    // is exported; any failure leaves m_registered false.
    m_registered = m_bus.isConnected() && m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                   m_bus.registerService(kInterface);
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout) {
    notifies.push_back({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    if (m_hold) {
        // With a delayed reply Qt sends no answer from the return value, so the 0 returned below
        // is discarded; the kept message is answered by Release.
        setDelayedReply(true);
        m_held.push_back(message());
        return 0;
    }
    return replacesId != 0 ? replacesId : m_nextId++;
}

void FakeNotificationServer::Release() {
    for (const QDBusMessage& call : m_held) {
        // Argument 1 of Notify is replacesId, so a held call gets the answer it would have had at
        // once: replaces 7 answers 7, replaces 0 takes the next id.
        const uint replaces = call.arguments().value(1).toUInt();
        m_bus.send(call.createReply(QVariant::fromValue(replaces != 0 ? replaces : m_nextId++)));
    }
    m_held.clear();
}

void FakeNotificationServer::CloseNotification(uint id) {
    closes.push_back(id);
}

QStringList FakeNotificationServer::GetCapabilities() {
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}

void FakeNotificationServer::EmitActionInvoked(uint id, const QString& key) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
    signal << id << key;
    m_bus.send(signal);
}

void FakeNotificationServer::EmitNotificationClosed(uint id, uint reason) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    m_bus.send(signal);
}

SignalCounter::SignalCounter(QDBusConnection bus, const QString& interface, const QString& name) {
    bus.connect(QString(), QString(), interface, name, this, SLOT(Seen(QDBusMessage)));
    // The match rule goes to the bus daemon without waiting; a round trip on the same connection makes sure it is
    // in place before the test sends anything it should see.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
}

void SignalCounter::Seen(const QDBusMessage& signal) {
    ++count;
    senders << signal.service();
}

} // namespace tl::test
