// The clock left running: a fake clock drives Timer1's tick (display, alarm, hourly chime) every 100 ms through a
// whole week, and through clock steps and daylight-saving changes, with sounds that take their time.
//
// How time passes: the tick runs on a 100 ms grid. A synchronous sound moves the clock on by its length while the
// tick runs (the thread is blocked meanwhile); the ticks that fell due are not made up, one follows as soon as the
// thread is free and the grid takes over again. The shake's pauses move the clock on by their length too. Every tick
// of the grid runs: nothing is sampled (only a sanitizer build widens the week's grid to a second, see WeekGridMs).
#include "alarm/alarm_rules.h"
#include "alarm/frm_custom.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "face/lcd_composer.h"
#include "support/alarm_fields.h"
#include "support/recording_sound.h"
#include "support/scoped_time_zone.h"
#include "support/test_app.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace tl {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

const QString kChime = QStringLiteral("/sounds/chime.wav");
const QString kAlarm = QStringLiteral("/sounds/alarm.wav");
constexpr std::int64_t kChimeMs = 1850; // longer than a second: one chime an hour
constexpr std::int64_t kAlarmMs = 3250;

// Resident memory of this process, in bytes.
long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

std::string Describe(const LocalMoment& m) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", m.year, m.month, m.day, m.hour, m.minute,
                  m.second, m.millisecond);
    return text;
}

// What a played sound was and when it started, by the clock.
struct Played {
    QString file;
    unsigned flags;
    std::string at;
};

// Drives the main window's Timer1 on the grid, lets sounds and the shake take their time, and checks the display
// after every tick against digits worked out from the clock reading that tick showed.
class TickDriver {
public:
    // `gridMs`: the tick's period; the week under a sanitizer uses a longer one (see WeekGridMs).
    TickDriver(test::TestApp& t, FrmMain& main, int gridMs = 100) : m_t(t), m_main(main), m_grid(gridMs) {
        // Only this driver ticks: the real timers never get to run.
        main.Timer1().SetEnabled(false);
        main.Timer2().SetEnabled(false);
        t.sound.target = &m_sound;
        m_sound.OnPlay([this](const QString& file, unsigned flags) {
            plays.push_back({file, flags, Describe(m_t.clock.Now())});
            if (flags == kSoundSync) Block(file == kChime ? kChimeMs : file == kAlarm ? kAlarmMs : 0);
        });
        t.pump.onHold = [this](int ms) { Block(ms); };
        for (const CellDef& cell : DisplayCells())
            m_cells[cell.name] = &cell;
        for (const char* day : {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"})
            m_weekday.push_back(Ctl(std::string("imgDD_") + day));
        m_am = Ctl("imgAM");
        m_pm = Ctl("imgPM");
    }

    // Runs the ticks due in the next `ms` of real time.
    void RunFor(std::int64_t ms) {
        const std::int64_t end = m_elapsed + ms;
        while (m_nextTick < end) {
            Block(m_nextTick - m_elapsed);
            const std::int64_t start = m_elapsed;
            Tick();
            const std::int64_t gridNext = (start / m_grid + 1) * m_grid;
            m_nextTick = m_elapsed < gridNext ? gridNext : m_elapsed; // one late tick, then the grid again
        }
        Block(end - m_elapsed);
    }
    // Runs until `ms` of real time have passed since the driver began.
    void RunUntil(std::int64_t ms) { RunFor(ms - m_elapsed); }

    // The clock is set by hand (or by time synchronisation) while real time goes on.
    void StepClock(std::int64_t ms) { m_t.clock.AdvanceMs(ms); }

    std::vector<std::string> PlaysOf(const QString& file, unsigned flags) const {
        std::vector<std::string> at;
        for (const Played& p : plays)
            if (p.file == file && p.flags == flags) at.push_back(p.at);
        return at;
    }

    std::vector<Played> plays;
    long ticks = 0;
    long staleTicks = 0;
    std::string firstStale;

private:
    // Real time passes with the thread busy (or idle between ticks): the clock moves on by as much.
    void Block(std::int64_t ms) {
        if (ms <= 0) return;
        m_t.clock.AdvanceMs(ms);
        m_elapsed += ms;
    }

    void Tick() {
        const LocalMoment shown = m_t.clock.Now(); // what SetTime reads; a sound later in the tick moves the clock
        m_main.Timer1().Fire();
        ++ticks;
        if (const char* fault = StaleCell(shown)) {
            if (staleTicks++ == 0) firstStale = Describe(shown) + ": " + fault;
        }
    }

    // The first cell that does not show `m`, or nullptr. The expected characters come from the reading itself; the
    // composer's table only names the members.
    const char* StaleCell(const LocalMoment& m) const {
        const Settings& s = m_t.settings();
        const int hour = s.Hours24 ? m.hour : (m.hour % 12 == 0 ? 12 : m.hour % 12);
        const struct {
            const char* cell;
            int value;
            int place; // 1 for units, 10 for tens...
        } digits[] = {{"imgDS2", m.second, 1},  {"imgDS1", m.second, 10}, {"imgDM2", m.minute, 1},
                      {"imgDM1", m.minute, 10}, {"imgDH2", hour, 1},      {"imgDH1", hour, 10},
                      {"imgDY1", m.year, 1000}, {"imgDY2", m.year, 100},  {"imgDY3", m.year, 10},
                      {"imgDY4", m.year, 1},    {"imgDDT2", m.day, 1},    {"imgDDT1", m.day, 10},
                      {"imgDMT2", m.month, 1},  {"imgDMT1", m.month, 10}};
        const Visibility& v = m_main.VisibleControls();
        for (const auto& d : digits) {
            const CellDef& cell = *m_cells.at(d.cell);
            const int digit = d.value / d.place % 10;
            const int want = digit == 0 && cell.blank >= 0 ? cell.blank : cell.digit[static_cast<size_t>(digit)];
            for (int member : cell.members)
                if (v.test(static_cast<size_t>(member)) != (member == want)) return d.cell;
        }
        for (int day = 0; day < 7; ++day)
            if (v.test(static_cast<size_t>(m_weekday[static_cast<size_t>(day)])) != (day == m.dayOfWeek))
                return "weekday";
        const bool pm = !s.Hours24 && m.hour >= 12, am = !s.Hours24 && m.hour < 12;
        if (v.test(static_cast<size_t>(m_am)) != am || v.test(static_cast<size_t>(m_pm)) != pm) return "AM/PM";
        // And everything the composer sets, as it would compose this moment afresh.
        DisplayPlan fresh;
        ComposeDisplay(m, s.ShowSec, s.Hours24, {s.ShowYear, s.ShowDay, s.ShowDate, s.ShowMonth}, fresh);
        if (((v ^ fresh.value) & fresh.mask).any()) return "composition";
        return nullptr;
    }

    test::TestApp& m_t;
    FrmMain& m_main;
    RecordingSound m_sound;
    std::int64_t m_elapsed = 0;
    std::int64_t m_nextTick = 0;
    std::int64_t m_grid;
    std::map<std::string, const CellDef*> m_cells;
    std::vector<int> m_weekday;
    int m_am = -1, m_pm = -1;
};

// A clock with its main window as a user would have it: seconds on, 12-hour display, every date part, the chime on.
struct Rig {
    Rig() {
        WireApp(t.app());
        main = &FrmMain::Touch(t.app());
        Settings& s = t.settings();
        s.ShowSec = true;
        s.Hours24 = false;
        s.ShowYear = s.ShowDay = s.ShowDate = s.ShowMonth = true;
        s.HourlyPlay = true;
        s.SoundPath = kChime;
        s.AlarmPath = kAlarm;
    }
    // Arms the alarm as the set-up dialog's OK leaves it.
    void Arm(int hour, int minute, int second, const char* ampm, const char* day, const char* month, const char* year,
             bool shake) {
        Settings& s = t.settings();
        test::SetAlarmMoment(s, hour, minute, second, ampm, day, month, year);
        s.MusicBolShake = shake;
        s.ShakeSpeed = 3;
        main->SetLightVisible(true);
        main->SetStatusCaption(AlarmStatusText(s));
    }
    // The user answers the alert window with a snooze: the button opens the menu, a click picks the entry.
    void Snooze(QAction* FrmCustom::*entry) {
        FrmCustom& alert = FrmCustom::Touch(t.app());
        EXPECT_TRUE(alert.isVisible());
        alert.cmdSnooz->click();
        (alert.*entry)->trigger();
        alert.mnuSnooz->close();
    }
    FrmCustom* Alert() { return t.app().registry.Find<FrmCustom>(); }
    // What the event loop does between the user's actions: windows closed meanwhile are deleted.
    static void Idle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    test::TestApp t;
    FrmMain* main = nullptr;
};

class WeekSimTest : public ::testing::Test, protected Rig {};

constexpr std::int64_t kNoZone = 0;

struct StepCase {
    const char* name;
    const char* zone;        // a real TZ zone, whose clock keeps UTC; nullptr: a plain local clock
    std::int64_t startUtcMs; // with a zone
    int start[6];            // without a zone: year, month, day, hour, minute, second (at .020)
    int alarm[3];            // hour, minute, second of a window alert left unanswered
    const char* alarmAmpm;
    const char* alarmDay;
    const char* alarmMonth;
    std::int64_t runBefore; // real time before the step, which falls between two ticks of one second
    std::int64_t step;      // the clock set by this much (0: none, the zone makes its own change)
    std::int64_t runAfter;  // real time after it
    std::vector<std::string> chimes;
    std::vector<std::string> alarms;
};

// Guards the tick across clock changes: a clock set back an hour or on a day, and both of Berlin's daylight-saving
// changes read through the real zone. The alarm rings once for its moment (not again when an hour comes round
// again), never at the change itself; every top of the hour the clock shows chimes, skipped ones do not; the display
// shows the new reading from the first tick on.
TEST(ClockChangeTest, StepsAndDaylightSavingChanges) {
    const StepCase cases[] = {
        {"back an hour",
         nullptr,
         kNoZone,
         {2026, 12, 29, 9, 59, 50},
         {10, 15, 0},
         "AM",
         "Tuesday",
         "December",
         30 * kMinute + 10 * kSecond + 50,
         -kHour,
         kHour + 30 * kMinute + 30 * kSecond,
         {"2026-12-29 10:00:00.020", "2026-12-29 10:00:00.020", "2026-12-29 11:00:00.020"},
         {"2026-12-29 10:15:00.020"}},
        {"forward a day",
         nullptr,
         kNoZone,
         {2026, 12, 29, 10, 29, 50},
         {10, 45, 0},
         "AM",
         "Wednesday",
         "December",
         10 * kSecond + 50,
         kDay,
         30 * kMinute + 30 * kSecond,
         {"2026-12-30 11:00:00.020"},
         {"2026-12-30 10:45:00.020"}},
        // 02:00 CET becomes 03:00 CEST at 01:00 UTC.
        {"Berlin, spring forward",
         "Europe/Berlin",
         1774746000LL * 1000 - 70 * kSecond + 20,
         {},
         {3, 0, 30},
         "AM",
         "Sunday",
         "March",
         3 * kMinute,
         0,
         0,
         {"2026-03-29 03:00:00.020"},
         {"2026-03-29 03:00:30.020"}},
        // 03:00 CEST becomes 02:00 CET at 01:00 UTC: the hour from 2:00 comes twice.
        {"Berlin, fall back",
         "Europe/Berlin",
         1792890000LL * 1000 - 70 * kSecond + 20,
         {},
         {2, 59, 30},
         "AM",
         "Sunday",
         "October",
         kHour + 3 * kMinute,
         0,
         0,
         {"2026-10-25 02:00:00.020", "2026-10-25 03:00:00.020"},
         {"2026-10-25 02:59:30.020"}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<test::ScopedTimeZone> zone;
        if (c.zone) zone.emplace(c.zone);
        Rig rig;
        if (c.zone)
            rig.t.clock.SetUtc(c.startUtcMs);
        else
            rig.t.clock.Set(c.start[0], c.start[1], c.start[2], c.start[3], c.start[4], c.start[5], 20);
        TickDriver sim(rig.t, *rig.main);
        rig.Arm(c.alarm[0], c.alarm[1], c.alarm[2], c.alarmAmpm, c.alarmDay, c.alarmMonth, "2026", false);
        sim.RunFor(c.runBefore);
        sim.StepClock(c.step);
        sim.RunFor(c.runAfter);

        EXPECT_EQ(sim.staleTicks, 0) << "first stale: " << sim.firstStale;
        EXPECT_EQ(sim.PlaysOf(kChime, kSoundSync), c.chimes);
        EXPECT_EQ(sim.PlaysOf(kAlarm, kSoundSync), c.alarms);
        EXPECT_EQ(sim.plays.size(), c.chimes.size() + c.alarms.size());
        EXPECT_TRUE(rig.main->LightVisible());
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The week's tick period: 100 ms, the window's own. A sanitizer makes each tick some ten times dearer, so there the
// week ticks once a second (at .020, like the window's first tick of each second): every second's display, every
// alarm second and every top of the hour is still seen, with the same expected plays. TL_WEEK_TICK_MS overrides.
int WeekGridMs() {
    if (const char* ms = std::getenv("TL_WEEK_TICK_MS")) return std::max(1, std::atoi(ms));
    return kSanitized ? 1000 : 100;
}

// Guards the clock over a week of ticks: the alarm fires exactly at its moments (a window alert snoozed across noon,
// closed and left armed on other weekdays, one over the year's end snoozed across the hour and ended with OK, a
// shake alert), the chime once an hour, no display cell ever stale, memory flat from day 1 to day 7.
TEST_F(WeekSimTest, SevenDaysOfTicks) {
    // Monday 28 December 2026, 00:00:00.020 (the tick runs just after each wall-clock second) to the next Monday:
    // over a month's and a year's end.
    t.clock.Set(2026, 12, 28, 0, 0, 0, 20);
    TickDriver sim(t, *main, WeekGridMs());
    auto at = [](int day, int h, int m, int s) { return day * kDay + h * kHour + m * kMinute + s * kSecond; };
    Arm(11, 55, 0, "AM", "Monday", "December", "2026", false);
    const auto started = std::chrono::steady_clock::now();

    sim.RunUntil(at(0, 11, 55, 20));
    Snooze(&FrmCustom::mnuSnooz10); // into the afternoon: 12:05:00 PM
    EXPECT_EQ(t.settings().MusicHour, 12);
    EXPECT_EQ(t.settings().MusicAMPM, "PM");
    EXPECT_FALSE(Alert()->isVisible());
    sim.RunUntil(at(0, 12, 5, 10));
    Snooze(&FrmCustom::mnuSnooz2);
    sim.RunUntil(at(0, 12, 7, 5));
    Snooze(&FrmCustom::mnuSnooz1);
    sim.RunUntil(at(0, 12, 8, 40));
    Alert()->close(); // closed, not answered: the alarm stays armed, due only on Mondays of December
    Idle();
    sim.RunUntil(at(1, 0, 0, 0));
    const long rssDay1 = ResidentBytes();

    sim.RunUntil(at(2, 12, 34, 56) + 550);
    t.settings().Hours24 = true; // the options dialog's OK: the display follows at the next tick
    sim.RunUntil(at(3, 12, 0, 30));
    EXPECT_TRUE(main->LightVisible());
    Arm(7, 58, 0, "AM", "Saturday", "January", "2027", false);
    sim.RunUntil(at(5, 7, 58, 30));
    Snooze(&FrmCustom::mnuSnooz5); // over the hour: 8:03:00
    sim.RunUntil(at(5, 8, 3, 10));
    Alert()->cmdOk->click();
    Idle();
    EXPECT_FALSE(main->LightVisible());
    sim.RunUntil(at(5, 14, 0, 30));
    Arm(6, 30, 0, "PM", "Saturday", "January", "2027", true);
    sim.RunUntil(at(7, 0, 0, 0));
    const long rssDay7 = ResidentBytes();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_EQ(sim.staleTicks, 0) << "first stale: " << sim.firstStale;
    const std::vector<std::string> played = {
        "2026-12-28 11:55:00.020", "2026-12-28 12:05:00.020", "2026-12-28 12:07:00.020", "2026-12-28 12:08:00.020",
        "2027-01-02 07:58:00.020", "2027-01-02 08:03:00.020", "2027-01-02 18:30:01.020"};
    EXPECT_EQ(sim.PlaysOf(kAlarm, kSoundSync), played);
    EXPECT_EQ(sim.PlaysOf(kAlarm, kSoundAsync), std::vector<std::string>{"2027-01-02 18:30:00.020"});
    EXPECT_FALSE(main->LightVisible()); // the shake disarms
    EXPECT_EQ(main->StatusCaption(), kAlarmNotSet);

    std::vector<std::string> hours;
    FakeClock hour;
    hour.Set(2026, 12, 28, 0, 0, 0, 20);
    for (int h = 0; h < 7 * 24; ++h, hour.AdvanceMs(kHour))
        hours.push_back(Describe(hour.Now()));
    const std::vector<std::string> chimes = sim.PlaysOf(kChime, kSoundSync);
    EXPECT_EQ(chimes.size(), 168u);
    EXPECT_EQ(chimes, hours);
    EXPECT_EQ(sim.plays.size(), chimes.size() + 8); // nothing else played

    // Day 1 already showed the alert window and its menu; the rest of the week adds nothing that stays. (Under
    // AddressSanitizer freed memory sits in its quarantine, up to 256 MB, so there only its leak check counts.)
    if (!kSanitized) {
        EXPECT_LE(rssDay7 - rssDay1, 256 * 1024) << rssDay1 << " -> " << rssDay7;
    }
    std::printf("week: %ld ticks, 7 alarm firings (8 plays), 4 snoozes, %zu chimes, RSS after day 1 %ld KB, after "
                "day 7 %ld KB, %.1f s\n",
                sim.ticks, chimes.size(), rssDay1 / 1024, rssDay7 / 1024, seconds);
}

} // namespace
} // namespace tl
