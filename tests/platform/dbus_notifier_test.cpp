// The alarm's desktop notification against a stand-in server on a private bus of the test's own.
#include "platform/dbus_notifier.h"
#include "support/fake_notification_server.h"
#include "support/private_bus.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace tl {
namespace {

using test::FakeNotificationServer;
using test::PrivateBus;
using test::SpinUntil;

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

class DbusNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_bus.Address().isEmpty()) << "no private dbus-daemon";
        ASSERT_TRUE(m_server.Registered());
        ASSERT_TRUE(m_client.isConnected());
    }

    // A notice with both actions, counting how often each is taken and checking it runs on the GUI thread.
    AlarmNotice Ringing(const QString& body = QStringLiteral("Wake up")) {
        return {QStringLiteral("Alarm"), body,
                [this] {
                    ++snoozed;
                    offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
                },
                [this] {
                    ++oked;
                    offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
                }};
    }

    bool NotifiesReach(size_t n) {
        return SpinUntil([&] { return m_server.notifies.size() >= n; });
    }

    PrivateBus m_bus;
    QDBusConnection m_client = m_bus.Connect(QStringLiteral("notifier"));
    QDBusConnection m_serverBus = m_bus.Connect(QStringLiteral("server"));
    FakeNotificationServer m_server{m_serverBus};
    DbusNotifier m_notifier{m_client};
    int snoozed = 0;
    int oked = 0;
    bool offThread = false;
};

// Guards: a wrong app name, icon, urgency type (an int instead of a byte is ignored by servers), a timeout that lets
// a ringing alarm vanish, or a body sent as markup (user text with < or & broken or interpreted) or mangled.
TEST_F(DbusNotifierTest, NotifySendsTheAlarmWithItsBodyEscaped) {
    const QString longBody(350, QLatin1Char('x'));
    const QString rtl = QStringLiteral(
        u"\u05D4\u05E9\u05E2\u05D5\u05DF \u05DE\u05E6\u05DC\u05E6\u05DC \u0627\u0644\u0645\u0646\u0628\u0647");
    const QString emoji = QStringLiteral(u"Tea \u23F0\U0001F375 time");
    const struct {
        const char* name;
        QString body;
        QString arrives;
    } cases[] = {
        {"markup", QStringLiteral("Meet <John> at 5 & 6"), QStringLiteral("Meet &lt;John&gt; at 5 &amp; 6")},
        {"350 characters", longBody, longBody},
        {"right to left", rtl, rtl},
        {"emoji", emoji, emoji},
        {"entity-like and quotes", QStringLiteral("&amp; \"x\""), QStringLiteral("&amp;amp; &quot;x&quot;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbusNotifier notifier(m_client); // a fresh one: each a first notification
        const size_t before = m_server.notifies.size();
        notifier.Notify(Ringing(c.body));
        ASSERT_TRUE(NotifiesReach(before + 1));
        const test::NotifyCall& call = m_server.notifies.back();
        EXPECT_EQ(call.appName, QStringLiteral("Tempolite"));
        EXPECT_EQ(call.replacesId, 0u);
        EXPECT_EQ(call.appIcon, QStringLiteral("org.tempolite.Tempolite"));
        EXPECT_EQ(call.summary, QStringLiteral("Alarm"));
        EXPECT_EQ(call.body, c.arrives);
        EXPECT_EQ(call.actions, QStringList({"snooze", "5Min", "ok", "OK"}));
        EXPECT_EQ(call.hints.value("urgency").typeId(), QMetaType::UChar);
        EXPECT_EQ(call.hints.value("urgency").toInt(), 2);
        EXPECT_EQ(call.hints.value("desktop-entry").toString(), QStringLiteral("org.tempolite.Tempolite"));
        EXPECT_EQ(call.expireTimeout, 0);
    }
}

// Guards: actions offered for a notice that has nothing to call (a missed alarm), and a second alarm opening a second
// notification instead of replacing the first.
TEST_F(DbusNotifierTest, ANoticeWithoutCallbacksHasNoActionsAndTheNextReplacesIt) {
    m_notifier.Notify({QStringLiteral("Missed alarm"), QStringLiteral("07:30"), {}, {}});
    ASSERT_TRUE(NotifiesReach(1));
    EXPECT_TRUE(m_server.notifies[0].actions.isEmpty());
    // The id comes with the answer; the second notice waits for it (the server gave 1).
    m_notifier.Notify(Ringing());
    ASSERT_TRUE(NotifiesReach(2));
    EXPECT_EQ(m_server.notifies[1].replacesId, 1u);
    EXPECT_EQ(m_server.notifies[1].summary, QStringLiteral("Alarm"));
}

// Guards: actions of another notification, or of another sender, taken as ours; a key calling the wrong callback;
// a callback called off the GUI thread.
TEST_F(DbusNotifierTest, OnlyOurServersActionsForOurIdCallTheCallbacks) {
    m_notifier.Notify(Ringing());
    ASSERT_TRUE(NotifiesReach(1));
    m_notifier.Notify(Ringing()); // replaces id 1: once it is sent, the answer with the id has been read
    ASSERT_TRUE(NotifiesReach(2));
    ASSERT_EQ(m_server.notifies[1].replacesId, 1u);

    // Another program on the bus forges our server's signal for our id; a marker from it follows.
    QDBusConnection stranger = m_bus.Connect(QStringLiteral("stranger"));
    test::SignalCounter markers(m_client, QStringLiteral("org.tempolite.Test"), QStringLiteral("Marker"));
    QDBusMessage forged = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
    forged << 1u << QStringLiteral("snooze");
    stranger.send(forged);
    stranger.send(QDBusMessage::createSignal(kPath, QStringLiteral("org.tempolite.Test"), QStringLiteral("Marker")));
    ASSERT_TRUE(SpinUntil([&] { return markers.count == 1; }));

    m_server.EmitActionInvoked(7, QStringLiteral("snooze")); // another program's notification
    m_server.EmitActionInvoked(1, QStringLiteral("default"));
    m_server.EmitActionInvoked(1, QStringLiteral("ok"));
    ASSERT_TRUE(SpinUntil([&] { return oked == 1; }));
    EXPECT_EQ(snoozed, 0);
    m_server.EmitActionInvoked(1, QStringLiteral("snooze"));
    ASSERT_TRUE(SpinUntil([&] { return snoozed >= 1; }));
    EXPECT_EQ(snoozed, 1);
    EXPECT_EQ(oked, 1);
    EXPECT_FALSE(offThread);
}

// Guards: Close() not withdrawing a ringing notification (it never expires), withdrawing with a wrong id, or the
// next notice replacing a notification that is gone.
TEST_F(DbusNotifierTest, CloseWithdrawsTheNotificationShownLast) {
    m_notifier.Close(); // nothing shown: nothing to withdraw
    m_notifier.Notify(Ringing());
    ASSERT_TRUE(NotifiesReach(1));
    m_notifier.Notify(Ringing());
    ASSERT_TRUE(NotifiesReach(2));
    m_notifier.Close();
    ASSERT_TRUE(SpinUntil([&] { return !m_server.closes.empty(); }));
    EXPECT_EQ(m_server.closes, std::vector<uint>{1u});
    m_notifier.Notify(Ringing());
    ASSERT_TRUE(NotifiesReach(3));
    EXPECT_EQ(m_server.notifies[2].replacesId, 0u);
    m_server.EmitActionInvoked(1, QStringLiteral("ok")); // a late action for the withdrawn one
    m_server.EmitActionInvoked(2, QStringLiteral("snooze"));
    ASSERT_TRUE(SpinUntil([&] { return snoozed == 1; }));
    EXPECT_EQ(oked, 0);
    EXPECT_EQ(m_server.closes.size(), 1u);
}

// Guards: a tick waiting on a server that never answers; a notice sent before the first answer opening a second
// notification (replaces id 0); a Close() before the answer leaving a never-expiring notification behind.
TEST_F(DbusNotifierTest, AServerThatDoesNotAnswerNeverHoldsUpTheCaller) {
    m_server.HoldAnswers(true);
    m_notifier.Notify(Ringing(QStringLiteral("first")));
    // Returned, though the server is in this very thread and cannot have answered: a waiting call would have hung.
    EXPECT_TRUE(m_server.notifies.empty());
    ASSERT_TRUE(NotifiesReach(1)); // now held by the server, unanswered
    m_notifier.Notify(Ringing(QStringLiteral("second")));
    m_notifier.Close();
    m_notifier.Notify(Ringing(QStringLiteral("third")));
    m_server.HoldAnswers(false);
    m_server.Release(); // id 1
    ASSERT_TRUE(NotifiesReach(2));
    EXPECT_EQ(m_server.notifies[1].body, QStringLiteral("third"));
    EXPECT_EQ(m_server.notifies[1].replacesId, 1u);

    m_server.HoldAnswers(true);
    m_notifier.Notify(Ringing(QStringLiteral("fourth")));
    ASSERT_TRUE(NotifiesReach(3));
    m_notifier.Close();
    m_server.Release();
    ASSERT_TRUE(SpinUntil([&] { return !m_server.closes.empty(); }));
    EXPECT_EQ(m_server.closes, std::vector<uint>{1u});
    EXPECT_EQ(m_server.notifies.size(), 3u);
}

// Guards: the server closing the notification (the user dismissed it) leaving its id to be replaced or its late
// actions taken.
TEST_F(DbusNotifierTest, ANotificationTheServerClosedIsForgotten) {
    m_notifier.Notify(Ringing());
    ASSERT_TRUE(NotifiesReach(1));
    m_notifier.Notify(Ringing());
    ASSERT_TRUE(NotifiesReach(2));
    test::SignalCounter actions(m_client, kInterface, QStringLiteral("ActionInvoked"));
    m_server.EmitNotificationClosed(1, 2);
    m_server.EmitActionInvoked(1, QStringLiteral("ok"));
    ASSERT_TRUE(SpinUntil([&] { return actions.count == 1; })); // the notifier has seen both
    m_notifier.Close();                                         // already gone: nothing to withdraw
    m_notifier.Notify(Ringing());
    ASSERT_TRUE(NotifiesReach(3));
    EXPECT_EQ(m_server.notifies[2].replacesId, 0u);
    EXPECT_TRUE(m_server.closes.empty());
    EXPECT_EQ(oked, 0);
}

// Guards: an error answer (no server owns the name yet) leaving the notifier waiting forever, so no alarm is ever
// shown once a server starts.
TEST(DbusNotifierNoServer, NotifiesOnceAServerAppears) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    DbusNotifier notifier(bus.Connect(QStringLiteral("lonely")));
    notifier.Notify({QStringLiteral("Alarm"), QStringLiteral("nobody listens"), {}, {}});
    notifier.Close();
    QDBusConnection serverBus = bus.Connect(QStringLiteral("late-server"));
    FakeNotificationServer server(serverBus);
    ASSERT_TRUE(server.Registered());
    notifier.Notify({QStringLiteral("Alarm"), QStringLiteral("now"), {}, {}});
    ASSERT_TRUE(SpinUntil([&] { return !server.notifies.empty(); }));
    EXPECT_EQ(server.notifies[0].body, QStringLiteral("now"));
    EXPECT_EQ(server.notifies[0].replacesId, 0u);
}

// Guards: a crash, a warning or a stuck state when there is no bus at all (the clock without a desktop session).
TEST(DbusNotifierNoBus, ShowsNothingAndNeverFails) {
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("disabled:"), QStringLiteral("no-bus"));
    ASSERT_FALSE(none.isConnected());
    {
        DbusNotifier notifier(none);
        int called = 0;
        notifier.Notify({QStringLiteral("Alarm"), QStringLiteral("x"), [&] { ++called; }, [&] { ++called; }});
        notifier.Close();
        notifier.Notify({QStringLiteral("Alarm"), QStringLiteral("y"), {}, {}});
        QCoreApplication::processEvents();
        EXPECT_EQ(called, 0);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

} // namespace
} // namespace tl
