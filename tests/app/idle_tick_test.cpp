// The main window's tick armed for the next moment anything can change, with the fake clock: the schedule from a
// table of moments, and the replays within a hot second that the 100 ms poll gave.
#include "alarm/frm_custom.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "support/alarm_fields.h"
#include "support/recording_sound.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <functional>

namespace tl {
namespace {

class IdleTickTest : public ::testing::Test {
protected:
    IdleTickTest() {
        WireApp(t.app());
        main = &FrmMain::Touch(t.app());
        // Only the ticks run here may run.
        main->Timer1().SetEnabled(false);
        main->Timer2().SetEnabled(false);
        t.sound.target = &sound;
    }
    void ArmAlarm(int hour, int minute, int second, const char* ampm) {
        Settings& s = t.settings();
        test::SetAlarmMoment(s, hour, minute, second, ampm, "Wednesday", "December", "2026");
        s.MusicBolShake = false;
        s.AlarmPath = "/somewhere/alarm.wav";
        main->SetLightVisible(true);
    }
    // Runs Timer1 as the event loop would: a tick, then the clock moved on to the moment the schedule asks for.
    void RunTicksUntil(int hour, int minute, int second) {
        for (int guard = 0; guard < 1000; ++guard) {
            const LocalMoment n = t.clock.Now();
            if (std::tie(n.hour, n.minute, n.second) >= std::tie(hour, minute, second)) return;
            main->Timer1().Fire();
            t.clock.AdvanceMs(main->NextTimer1Delay());
        }
        FAIL() << "the schedule never reached the moment";
    }

    test::TestApp t;
    RecordingSound sound;
    FrmMain* main = nullptr;
};

// Guards the schedule: the next second (or the next minute when nothing shown or armed can change sooner) while
// idle, the 100 ms steps only through the alarm's and the chime's second and while the face is behind the clock,
// whatever the clock did since the last tick.
TEST_F(IdleTickTest, NextTickFromATableOfMoments) {
    struct Case {
        const char* what;
        std::function<void(test::TestApp&, FrmMain&)> setUp; // on the fake clock's Wednesday 9 December 2026
        int hour, minute, second, ms;                        // the moment the schedule is asked at
        int delay;
    };
    auto showSec = [](test::TestApp& t, FrmMain&) { t.settings().ShowSec = true; };
    const Case cases[] = {
        {"mid-second", showSec, 9, 5, 3, 500, 502},
        {"just before a second", showSec, 9, 5, 3, 999, 3},
        {"just after a second", showSec, 9, 5, 4, 2, 1000},
        {"seconds off, nothing armed: the next minute",
         [](test::TestApp& t, FrmMain&) { t.settings().ShowSec = false; }, 9, 5, 3, 500, 56502},
        {"seconds off, alarm armed: each second",
         [this](test::TestApp& t, FrmMain&) {
             t.settings().ShowSec = false;
             ArmAlarm(9, 5, 30, "AM");
         },
         9, 5, 3, 500, 502},
        {"armed alarm a second away", [this](test::TestApp&, FrmMain&) { ArmAlarm(9, 5, 4, "AM"); }, 9, 5, 3, 500, 502},
        {"inside the alarm's second", [this](test::TestApp&, FrmMain&) { ArmAlarm(9, 5, 4, "AM"); }, 9, 5, 4, 2, 100},
        {"the alarm's second in the other half of the day",
         [this](test::TestApp&, FrmMain&) { ArmAlarm(9, 5, 4, "PM"); }, 9, 5, 4, 2, 1000},
        {"the chime's second", [](test::TestApp& t, FrmMain&) { t.settings().HourlyPlay = true; }, 10, 0, 0, 250, 52},
        {"the second after the chime's",
         [](test::TestApp& t, FrmMain&) { t.settings().HourlyPlay = t.settings().ShowSec = true; }, 10, 0, 1, 2, 1000},
        {"chime off", showSec, 10, 0, 0, 250, 752},
        {"lamp put out, status line still to change",
         [](test::TestApp&, FrmMain& m) { m.SetStatusCaption("alarm set to: 7:5:0 PM   2026/December    Wednesday"); },
         9, 5, 3, 500, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.settings() = Settings{};
        main->SetLightVisible(false);
        main->SetStatusCaption("alarm did not set");
        c.setUp(t, *main);
        t.clock.Set(2026, 12, 9, c.hour, c.minute, c.second, c.ms);
        main->SetTime(); // the face shows this moment
        EXPECT_EQ(main->NextTimer1Delay(), c.delay);
    }
}

// Guards the clock stepping under the tick: behind after a late synchronous sound, stepped back an hour or forward a
// day, the face catches up at the next 100 ms step and then goes back to one tick a second.
TEST_F(IdleTickTest, FaceBehindTheClockCatchesUpAtOnce) {
    t.settings().ShowSec = true;
    const struct {
        const char* what;
        std::int64_t stepMs;
    } steps[] = {
        {"a sound that ended 3.25 s later", 3250}, {"back an hour", -3600 * 1000}, {"forward a day", 86400000}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        t.clock.Set(2026, 12, 9, 10, 0, 0, 2);
        main->SetTime();
        t.clock.AdvanceMs(s.stepMs);
        const int ms = t.clock.Now().millisecond;
        EXPECT_EQ(main->NextTimer1Delay(), NextTickDelayMs(ms, TickPace::HotStep));
        main->Timer1().Fire();
        EXPECT_EQ(main->NextTimer1Delay(), NextTickDelayMs(t.clock.Now().second * 1000 + ms, TickPace::Second));
    }
}

// Guards the replays of a hot second: a window alert whose sound lasts 0.3 s plays again within its second, as it
// did under the 100 ms poll, and never after it; the hourly chime likewise.
TEST_F(IdleTickTest, ShortSoundsReplayWithinTheirSecond) {
    sound.OnPlay([this](const QString&, unsigned flags) {
        if (flags & kSoundSync) t.clock.AdvanceMs(300);
    });
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* file;
        int startHour, startMinute, startSecond; // one second before the hot one
        int endHour, endMinute, endSecond;       // one second after it
    };
    const Case cases[] = {
        {"window alert", [this] { ArmAlarm(9, 5, 4, "AM"); }, "/somewhere/alarm.wav", 9, 5, 3, 9, 5, 5},
        {"hourly chime",
         [this] {
             t.settings().HourlyPlay = true;
             t.settings().SoundPath = "/somewhere/chime.wav";
         },
         "/somewhere/chime.wav", 9, 59, 59, 10, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.settings() = Settings{};
        main->SetLightVisible(false);
        c.setUp();
        t.clock.Set(2026, 12, 9, c.startHour, c.startMinute, c.startSecond, 2);
        sound.Clear();
        RunTicksUntil(c.endHour, c.endMinute, c.endSecond);
        // The poll played it 3 or 4 times in the second; the schedule's steps after each 0.3 s sound give 3.
        EXPECT_GE(sound.Files().count(c.file), 2) << sound.Files().join(", ").toStdString();
        EXPECT_LE(sound.Files().count(c.file), 4) << sound.Files().join(", ").toStdString();
        RunTicksUntil(c.endHour, c.endMinute, c.endSecond + 3);
        EXPECT_LE(sound.Files().count(c.file), 4) << "played again after its second";
    }
    if (FrmCustom* alert = t.app().registry.Find<FrmCustom>()) alert->hide();
}

} // namespace
} // namespace tl
