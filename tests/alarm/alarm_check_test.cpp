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
        check.pause = [this](int ms) {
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
        fresh.pause = check.pause;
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
