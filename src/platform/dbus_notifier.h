#pragma once
// The alarm's desktop notification over D-Bus (org.freedesktop.Notifications). Every call is asynchronous: the
// tick that notifies never waits for the desktop, also when its notification server never answers. With no bus, or
// no server on it, nothing is shown and nothing is reported. One notification at a time: each one replaces the one
// shown before, and a call made while the server has not yet answered the previous one waits for that answer, so
// it still replaces (or closes) the right notification.

#include "platform/notifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace tl {

class DbusNotifier final : public QObject, public INotifier {
    Q_OBJECT
public:
    // On the session bus (see ChooseSessionBus): the clock's own notifier.
    DbusNotifier();
    // On a given connection: a private bus in tests. A connection that is not connected shows nothing.
    explicit DbusNotifier(const QDBusConnection& bus);

    void Notify(const AlarmNotice& notice) override;
    void Close() override;

private Q_SLOTS:
    void OnActionInvoked(const QDBusMessage& signal);
    void OnNotificationClosed(const QDBusMessage& signal);

private:
    void Send(const AlarmNotice& notice);
    void OnNotifyAnswered(QDBusPendingCallWatcher* call);

    QDBusConnection m_bus;
    bool m_connected = false;
    // The server's id of the notification shown last (0: none) and the bus name of the server that gave it: only
    // its signals about that id count.
    uint m_id = 0;
    QString m_server;
    // The callbacks of the notice shown last.
    AlarmNotice m_shown;
    // A Notify is on its way; what was asked meanwhile goes out when it is answered.
    bool m_waiting = false;
    std::optional<AlarmNotice> m_nextNotice;
    bool m_closeWhenAnswered = false;
};

} // namespace tl
