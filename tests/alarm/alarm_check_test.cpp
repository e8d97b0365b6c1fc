// The alarm's step of the tick: not armed, the window alert, the shake alert (moves, pauses, sounds), the late tick
// and fields that can never fire.
#include "alarm/alarm_check.h"
#include "alarm/alarm_rules.h"
#include "alarm/frm_custom.h"
#include "support/alarm_fields.h"
#include "support/fake_main_face.h"
#include "support/recording_sound.h"
#include "support/test_app.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tl {
namespace {

class AlarmCheckTest : public ::testing::Test {
protected:
    AlarmCheckTest() {
        t.app().mainFace = [this]() -> IMainFace& { return face; };
        t.sound.target = &sound;
        t.pump.onDoEvents = [this] { log.push_back("events"); };
        sound.OnPlay([this](const QString& file, unsigned flags) {
            log.push_back(QStringLiteral("play %1 %2").arg(file).arg(flags).toStdString());
        });
        t.pump.onHold = [this](int ms) {
            pauses.push_back(ms);
            flushesAtPause.push_back(face.flushes);
        };
        // Saturday 4 August 2001, 7:05:00 PM, armed with a window alert.
        t.clock.Set(2001, 8, 4, 19, 5, 0);
        Settings& s = t.settings();
        test::SetAlarmMoment(s, 7, 5, 0, "PM", "Saturday", "August", "2001");
        s.AlarmPath = "/x/alarm.wav";
        face.light = true;
        face.MoveToTwips(1500, 1500);
        face.moves.clear();
    }

    test::TestApp t;
    test::FakeMainFace face;
    RecordingSound sound;
    AlarmCheck check;
    std::vector<std::string> log;
    std::vector<int> pauses;
    std::vector<int> flushesAtPause;
};

// Guards the unarmed tick: the status line is rewritten every tick, nothing plays, nothing shows.
TEST_F(AlarmCheckTest, NotArmedWritesTheStatusLineEveryTick) {
    face.light = false;
    face.SetStatusCaption("alarm set to: 7:5:0 PM   2001/August    Saturday");
    check.CheckMusic(t.app(), face);
    check.CheckMusic(t.app(), face);
    EXPECT_EQ(face.captions,
              (std::vector<QString>{"alarm set to: 7:5:0 PM   2001/August    Saturday", kAlarmNotSet, kAlarmNotSet}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.app().registry.Find<FrmCustom>(), nullptr);
}

// Guards the window alert: the alert window shows, events run, then the sound plays synchronously; the alarm stays
// armed and a later tick of the same second alerts again, while the next second does not.
TEST_F(AlarmCheckTest, WindowAlertShowsTheWindowThenPlaysSynchronously) {
    check.CheckMusic(t.app(), face);
    FrmCustom* custom = t.app().registry.Find<FrmCustom>();
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"events", "play /x/alarm.wav 131072"}));
    EXPECT_TRUE(face.light);
    EXPECT_TRUE(face.captions.empty());
    t.clock.AdvanceMs(500);
    check.CheckMusic(t.app(), face);
    EXPECT_EQ(t.app().registry.Find<FrmCustom>(), custom);
    EXPECT_EQ(sound.Calls().size(), 2u);
    t.clock.AdvanceMs(500);
    check.CheckMusic(t.app(), face);
    EXPECT_EQ(sound.Calls().size(), 2u);
}

// Guards the shake: asynchronous sound, 100 moves through the five offsets, each flushed to the screen before its
// 10 ms pause, the window back exactly where it started, the alarm disarmed, then the synchronous sound.
TEST_F(AlarmCheckTest, ShakeVisitsTheFiveOffsetsAndEndsWhereItStarted) {
    t.settings().MusicBolShake = true;
    t.settings().ShakeSpeed = 5;
    check.CheckMusic(t.app(), face);
    ASSERT_EQ(face.moves.size(), 100u);
    const std::vector<std::pair<double, double>> cycle = {
        {1700, 1700}, {1300, 1700}, {1700, 1300}, {1300, 1300}, {1500, 1500}};
    for (size_t i = 0; i < face.moves.size(); ++i)
        EXPECT_EQ(face.moves[i], cycle[i % 5]) << i;
    EXPECT_EQ(pauses, std::vector<int>(100, 10));
    for (size_t i = 0; i < flushesAtPause.size(); ++i)
        EXPECT_EQ(flushesAtPause[i], static_cast<int>(i) + 1) << "move " << i << " not on screen before its pause";
    EXPECT_EQ(log, (std::vector<std::string>{"events", "play /x/alarm.wav 1", "events", "play /x/alarm.wav 131072"}));
    EXPECT_FALSE(face.light);
    EXPECT_EQ(face.StatusCaption(), kAlarmNotSet);
    // Later ticks of the same second find the lamp out.
    t.clock.AdvanceMs(300);
    check.CheckMusic(t.app(), face);
    EXPECT_EQ(sound.Calls().size(), 2u);
}

// Guards the shake's amplitude: 16-bit overflow of ShakeSpeed x 80 is avoided by clamping; 0 still pauses and plays.
TEST_F(AlarmCheckTest, ShakeSpeedIsClampedAndZeroStillAlerts) {
    struct Case {
        int speed;
        double firstOffset;
    };
    for (const Case c : {Case{1000, 409 * 40}, Case{-32768, -409 * 40}, Case{0, 0}}) {
        SCOPED_TRACE(c.speed);
        face.light = true;
        face.moves.clear();
        sound.Clear();
        pauses.clear();
        t.settings().MusicBolShake = true;
        t.settings().ShakeSpeed = static_cast<std::int16_t>(c.speed);
        AlarmCheck fresh;
        fresh.CheckMusic(t.app(), face);
        ASSERT_EQ(face.moves.size(), 100u);
        EXPECT_EQ(face.moves.front(), std::make_pair(1500 + c.firstOffset, 1500 + c.firstOffset));
        EXPECT_EQ(face.moves.back(), std::make_pair(1500.0, 1500.0));
        EXPECT_EQ(pauses.size(), 100u);
        EXPECT_EQ(sound.Calls().size(), 2u);
    }
}

// Guards the shake where a window cannot move itself: the face moves inside it by the same offsets and comes back.
TEST_F(AlarmCheckTest, ShakeShiftsTheFaceWhereTheWindowCannotMove) {
    face.canMove = false;
    t.settings().MusicBolShake = true;
    t.settings().ShakeSpeed = 3; // 120 twips, 8 pixels
    check.CheckMusic(t.app(), face);
    EXPECT_TRUE(face.moves.empty());
    ASSERT_EQ(face.offsets.size(), 100u);
    EXPECT_EQ(face.offsets[0], QPoint(8, 8));
    EXPECT_EQ(face.offsets[1], QPoint(-8, 8));
    EXPECT_EQ(face.offsets[2], QPoint(8, -8));
    EXPECT_EQ(face.offsets[3], QPoint(-8, -8));
    EXPECT_EQ(face.offsets.back(), QPoint(0, 0));
}

// Guards the late tick: a tick delayed past the alarm's second still alerts, but never the first tick after start.
TEST_F(AlarmCheckTest, LateTickStillFiresButNotTheFirstTick) {
    t.clock.Set(2001, 8, 4, 19, 4, 59, 900);
    check.CheckMusic(t.app(), face);
    t.clock.Set(2001, 8, 4, 19, 5, 4, 0); // a 4 s sound held the tick
    check.CheckMusic(t.app(), face);
    EXPECT_EQ(sound.Calls().size(), 1u);

    AlarmCheck afterStart;
    afterStart.CheckMusic(t.app(), face); // first tick, 4 s after the moment
    EXPECT_EQ(sound.Calls().size(), 1u);
}

// Guards the alert's first paint: the synchronous sound starts only once the alert window is on screen and painted
// (the pump's single DoEvents runs no Qt event here, as a window manager that has not mapped the window yet).
TEST_F(AlarmCheckTest, WindowAlertIsPaintedBeforeItsSound) {
    t.pump.windowEvents = true;
    bool paintedAtPlay = false;
    sound.OnPlay([&](const QString&, unsigned) {
        const FrmCustom* custom = t.app().registry.Find<FrmCustom>();
        paintedAtPlay = custom && custom->PaintedSinceShown();
    });
    check.CheckMusic(t.app(), face);
    EXPECT_EQ(sound.Calls().size(), 1u);
    EXPECT_TRUE(paintedAtPlay);
    EXPECT_EQ(t.pump.untilCount, 1);
}

// Guards the desktop's notification: each alert sends one with the alarm's message (or its status line), and its
// two actions do what the alert window's "5Min" and OK do.
TEST_F(AlarmCheckTest, RingingSendsANotificationWhoseActionsSnoozeAndEnd) {
    t.settings().MusicCustomBol = true;
    t.settings().MusicCustom = "Meet <John> at 5 & 6";
    check.CheckMusic(t.app(), face);
    ASSERT_EQ(t.notifier.shown.size(), 1u);
    const AlarmNotice& n = t.notifier.shown[0];
    EXPECT_EQ(n.summary, "Alarm");
    EXPECT_EQ(n.body, "Meet <John> at 5 & 6");
    ASSERT_TRUE(n.onSnooze && n.onOk);

    n.onSnooze();
    EXPECT_EQ(t.settings().MusicMin, 10);
    EXPECT_TRUE(face.light);
    EXPECT_FALSE(t.app().registry.Find<FrmCustom>()->isVisible());
    EXPECT_EQ(face.StatusCaption(), AlarmSnoozeStatusText(t.settings()));
    EXPECT_EQ(t.notifier.closed, 1); // the alert ended: its notification goes too

    t.clock.Set(2001, 8, 4, 19, 10, 0);
    t.settings().MusicCustomBol = false;
    check.CheckMusic(t.app(), face);
    ASSERT_EQ(t.notifier.shown.size(), 2u);
    EXPECT_EQ(t.notifier.shown[1].body, AlarmStatusText(t.settings())); // no message: the status line's text
    t.notifier.shown[1].onOk();
    EXPECT_FALSE(face.light);
    EXPECT_EQ(face.StatusCaption(), kAlarmNotSet);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.app().registry.Find<FrmCustom>(), nullptr);

    // The shake sends one too.
    face.light = true;
    t.settings().MusicBolShake = true;
    t.clock.Set(2001, 8, 4, 19, 10, 0, 500);
    AlarmCheck fresh;
    fresh.CheckMusic(t.app(), face);
    ASSERT_EQ(t.notifier.shown.size(), 3u);
    EXPECT_EQ(t.notifier.shown[2].summary, "Alarm");
}

struct JumpCase {
    const char* name;
    int secondsBefore; // the last tick before the jump, this long before the alarm
    int secondsAfter;  // where the clock lands, from the alarm moment (negative: before it)
    bool rings;
    bool missedNotice;
};

// Guards a suspend or a clock step over the alarm: rung when at most an hour late, reported as missed when later,
// nothing when the clock went back; exactly one ring or notice for the moment.
TEST_F(AlarmCheckTest, ClockJumpsOverTheAlarm) {
    const JumpCase cases[] = {
        {"61 s", 1, 60, true, false},
        {"lid closed 6:58, opened 7:30", 120, 30 * 60, true, false},
        {"59 min late", 60, 59 * 60, true, false},
        {"exactly an hour late", 60, 60 * 60, true, false},
        {"61 min late", 60, 61 * 60, false, true},
        {"a night asleep", 3600, 12 * 3600, false, true},
        {"backwards an hour", -30 * 60, -90 * 60, false, false},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        sound.Clear();
        t.notifier.shown.clear();
        face.light = true;
        AlarmCheck fresh;
        // 7:05:00 PM on Saturday 4 August 2001
        t.clock.Set(2001, 8, 4, 19, 5, 0);
        t.clock.AdvanceMs(-1000LL * c.secondsBefore);
        fresh.CheckMusic(t.app(), face);
        t.clock.Set(2001, 8, 4, 19, 5, 0);
        t.clock.AdvanceMs(1000LL * c.secondsAfter);
        fresh.CheckMusic(t.app(), face);
        t.clock.AdvanceMs(100);
        fresh.CheckMusic(t.app(), face);
        EXPECT_EQ(sound.Calls().size(), c.rings ? 1u : 0u);
        ASSERT_EQ(t.notifier.shown.size(), (c.rings || c.missedNotice) ? 1u : 0u);
        if (c.missedNotice) {
            EXPECT_EQ(t.notifier.shown[0].summary, "Missed alarm");
            EXPECT_TRUE(t.notifier.shown[0].body.contains("7:05:00 PM, Saturday 4 August 2001"))
                << t.notifier.shown[0].body.toStdString();
            EXPECT_FALSE(t.notifier.shown[0].onOk);
            EXPECT_TRUE(face.light); // still due on the next matching day
        }
        if (auto* custom = t.app().registry.Find<FrmCustom>()) custom->Unload();
    }
}

// Guards the clock going back and forth over the alarm (a time sync, the autumn hour): one ring, never two; and the
// spring gap that skips the alarm's hour still rings it.
TEST_F(AlarmCheckTest, ClockBackAndForthRingsOnceAndTheSpringGapRings) {
    t.clock.Set(2001, 8, 4, 19, 4, 59, 950);
    check.CheckMusic(t.app(), face);
    t.clock.Set(2001, 8, 4, 19, 5, 0, 50);
    check.CheckMusic(t.app(), face); // rings
    for (const int back : {-40, -3600}) {
        t.clock.Set(2001, 8, 4, 19, 5, 1);
        check.CheckMusic(t.app(), face);
        t.clock.AdvanceMs(1000LL * back);
        check.CheckMusic(t.app(), face);
        t.clock.Set(2001, 8, 4, 19, 5, 0, 20); // the alarm's second again, on the dot
        check.CheckMusic(t.app(), face);
        t.clock.Set(2001, 8, 4, 19, 6, 0); // and over it
        check.CheckMusic(t.app(), face);
    }
    EXPECT_EQ(sound.Calls().size(), 1u);
    EXPECT_EQ(t.notifier.shown.size(), 1u);

    // Sunday 29 March 2026, 2:30 AM: the wall clock goes from 01:59:59 to 03:00:00.
    test::SetAlarmMoment(t.settings(), 2, 30, 0, "AM", "Sunday", "March", "2026");
    AlarmCheck spring;
    t.clock.Set(2026, 3, 29, 1, 59, 59, 950);
    spring.CheckMusic(t.app(), face);
    t.clock.Set(2026, 3, 29, 3, 0, 0, 50);
    spring.CheckMusic(t.app(), face);
    EXPECT_EQ(sound.Calls().size(), 2u);
}

// Guards the default sound: while the default is chosen, the program folder's own alarm.wav plays, whatever older
// path the settings hold (the program moved); a chosen file plays as stored.
TEST_F(AlarmCheckTest, DefaultSoundFollowsTheProgramFolder) {
    t.settings().AlarmPath = "/usr/local/lib/tempolite/alarm.wav";
    t.settings().DefaultAlarm = true;
    check.CheckMusic(t.app(), face);
    ASSERT_EQ(sound.Calls().size(), 1u);
    EXPECT_EQ(sound.Calls()[0].fileName, t.ProgramFolder() + "/alarm.wav");
    t.settings().DefaultAlarm = false;
    t.clock.AdvanceMs(200);
    check.CheckMusic(t.app(), face);
    ASSERT_EQ(sound.Calls().size(), 2u);
    EXPECT_EQ(sound.Calls()[1].fileName, "/usr/local/lib/tempolite/alarm.wav");
}

// Guards stored fields that can name no moment: ticks across the moment never fire and never fail.
TEST_F(AlarmCheckTest, FieldsOutOfRangeOrWrongCaseNeverFire) {
    auto bad = [](auto change) {
        Settings s;
        s.MusicHour = 7;
        s.MusicMin = 5;
        s.MusicSec = 0;
        s.MusicAMPM = "PM";
        s.MusicDay = "Saturday";
        s.MusicMonth = "August";
        s.MusicYear = "2001";
        change(s);
        return s;
    };
    const Settings cases[] = {
        Settings{},
        bad([](Settings& s) { s.MusicHour = 19; }),
        bad([](Settings& s) { s.MusicHour = -32768; }),
        bad([](Settings& s) { s.MusicMin = 32767; }),
        bad([](Settings& s) { s.MusicAMPM = "pm"; }),
        bad([](Settings& s) { s.MusicDay = "saturday"; }),
        bad([](Settings& s) { s.MusicMonth = ""; }),
        bad([](Settings& s) { s.MusicYear = "01"; }),
    };
    for (const Settings& c : cases) {
        t.settings() = c;
        AlarmCheck fresh;
        t.clock.Set(2001, 8, 4, 19, 4, 58);
        for (int tick = 0; tick < 40; ++tick) {
            fresh.CheckMusic(t.app(), face);
            t.clock.AdvanceMs(100);
        }
    }
    EXPECT_TRUE(sound.Calls().empty());
    EXPECT_TRUE(face.light);
}

} // namespace
} // namespace tl
