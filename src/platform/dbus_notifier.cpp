#include "platform/dbus_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace tl {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The icon and desktop entry installed with the program share the application id.
const QString kAppId = QStringLiteral("org.tempolite.Tempolite");
const QString kSnoozeKey = QStringLiteral("snooze");
const QString kOkKey = QStringLiteral("ok");
constexpr uchar kUrgencyCritical = 2;
// An alarm stays until answered or withdrawn: a notice that timed out while the user was away would be lost.
constexpr int kNeverExpires = 0;

} // namespace

DbusNotifier::DbusNotifier() : DbusNotifier(QDBusConnection::sessionBus()) {}

DbusNotifier::DbusNotifier(const QDBusConnection& bus) : m_bus(bus) {
    if (!m_bus.isConnected()) return;
    // Any sender may emit these; OnActionInvoked and OnNotificationClosed keep only our server's, about our id.
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(OnActionInvoked(QDBusMessage)));
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(OnNotificationClosed(QDBusMessage)));
}

void DbusNotifier::Notify(const AlarmNotice& notice) {
    if (!m_bus.isConnected()) return;
    if (m_waiting) {
        // Sent as soon as the server has told us the id it is to replace.
        m_nextNotice = notice;
        m_closeWhenAnswered = false;
        return;
    }
    Send(notice);
}

void DbusNotifier::Close() {
    m_nextNotice.reset();
    if (m_waiting) {
        m_closeWhenAnswered = true;
        return;
    }
    if (m_id != 0 && m_bus.isConnected()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        call << m_id;
        m_bus.send(call); // its empty answer is not worth waiting for
    }
    m_id = 0;
    m_shown = {};
}

void DbusNotifier::Send(const AlarmNotice& notice) {
    QStringList actions;
    if (notice.onSnooze && notice.onOk) actions = {kSnoozeKey, QStringLiteral("5Min"), kOkKey, QStringLiteral("OK")};
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical)}, // a byte, as servers expect
        {QStringLiteral("desktop-entry"), kAppId},
    };
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The body is our plain text; servers may read it as markup.
    call << QStringLiteral("Tempolite") << m_id << kAppId << notice.summary << notice.body.toHtmlEscaped() << actions
         << hints << kNeverExpires;
    m_shown = notice;
    m_waiting = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answered) { OnNotifyAnswered(answered); });
}

void DbusNotifier::OnNotifyAnswered(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    m_waiting = false;
    const QDBusPendingReply<uint> reply = *call;
    // An error (no server, a server that timed out) leaves the notification shown before, if any, as it was.
    if (!reply.isError()) {
        m_id = reply.value();
        m_server = reply.reply().service();
    }
    if (m_nextNotice) {
        const AlarmNotice next = std::move(*m_nextNotice);
        m_nextNotice.reset();
        Send(next);
    } else if (m_closeWhenAnswered) {
        m_closeWhenAnswered = false;
        Close();
    }
}

void DbusNotifier::OnActionInvoked(const QDBusMessage& signal) {
    const QVariantList args = signal.arguments();
    if (args.size() != 2 || args[0].typeId() != QMetaType::UInt || args[1].typeId() != QMetaType::QString) return;
    if (m_id == 0 || args[0].toUInt() != m_id || signal.service() != m_server) return;
    const QString key = args[1].toString();
    // A copy: the callback may close or replace the notification, and with it the callbacks held here.
    const std::function<void()> callback = key == kSnoozeKey ? m_shown.onSnooze
                                           : key == kOkKey   ? m_shown.onOk
                                                             : std::function<void()>();
    if (callback) callback();
}

void DbusNotifier::OnNotificationClosed(const QDBusMessage& signal) {
    const QVariantList args = signal.arguments();
    if (args.isEmpty() || args[0].typeId() != QMetaType::UInt) return;
    if (m_id == 0 || args[0].toUInt() != m_id || signal.service() != m_server) return;
    // Gone from the desktop: the next notice is a new one, and late actions for this id are stale.
    m_id = 0;
    if (!m_waiting) m_shown = {}; // a replacement on its way keeps its own callbacks
}

} // namespace tl
