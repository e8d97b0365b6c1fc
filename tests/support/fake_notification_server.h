#pragma once
// A stand-in desktop notification server for tests: owns org.freedesktop.Notifications on a (private) bus, records
// every call, answers Notify with ids 1, 2, 3... or holds the answers until the test releases them, and emits the
// server's signals on request.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace tl::test {

struct NotifyCall {
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = -1;
};

class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Registers the service and object on `bus`; Registered() says whether that worked.
    explicit FakeNotificationServer(QDBusConnection bus);
    bool Registered() const { return m_registered; }

    // While held, Notify calls are recorded but not answered until Release().
    void HoldAnswers(bool hold) { m_hold = hold; }
    // Answers every held Notify call, in order, with the next ids.
    void Release();

    void EmitActionInvoked(uint id, const QString& key);
    void EmitNotificationClosed(uint id, uint reason);

    std::vector<NotifyCall> notifies;
    std::vector<uint> closes;

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

private:
    QDBusConnection m_bus;
    bool m_registered = false;
    bool m_hold = false;
    uint m_nextId = 1;
    std::vector<QDBusMessage> m_held;
};

// Counts the signals a connection receives; connected after the code under test, it sees a signal only once that
// code has handled it (deliveries on one connection keep their order).
class SignalCounter : public QObject {
    Q_OBJECT
public:
    SignalCounter(QDBusConnection bus, const QString& interface, const QString& name);
    int count = 0;
    QStringList senders;

public Q_SLOTS:
    void Seen(const QDBusMessage& signal);
};

} // namespace tl::test
