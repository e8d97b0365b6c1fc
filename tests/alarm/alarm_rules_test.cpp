#include "alarm/alarm_rules.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

Settings Alarm(int hour, int minute, int second, const char* ampm, const char* day = "Wednesday",
               const char* month = "December", const char* year = "2026") {
    Settings s;
    s.MusicHour = static_cast<std::int16_t>(hour);
    s.MusicMin = static_cast<std::int16_t>(minute);
    s.MusicSec = static_cast<std::int16_t>(second);
    s.MusicAMPM = ampm;
    s.MusicDay = day;
    s.MusicMonth = month;
    s.MusicYear = year;
    return s;
}

// Guards the status line's exact text: unpadded numbers and the one, three and four blanks.
TEST(AlarmRulesTest, StatusTexts) {
    const Settings s = Alarm(7, 5, 0, "PM", "Saturday", "August", "2001");
    EXPECT_EQ(AlarmStatusText(s), "alarm set to: 7:5:0 PM   2001/August    Saturday");
    EXPECT_EQ(AlarmSnoozeStatusText(s), "alarm set to: 7:5:0   2001/August    Saturday");
    const Settings t = Alarm(12, 30, 59, "AM", "Sunday", "May", "2030");
    EXPECT_EQ(AlarmStatusText(t), "alarm set to: 12:30:59 AM   2030/May    Sunday");
    EXPECT_EQ(AlarmSnoozeStatusText(t), "alarm set to: 12:30:59   2030/May    Sunday");
    EXPECT_EQ(AlarmStatusText(Settings{}), "alarm set to: 0:0:0    /    ");
}

struct BeforeCase {
    const char* name;
    int nowHour, nowMinute, nowSecond;
    Settings alarm;
    bool want;
};

// Guards the alarm-past test: its four conditions in 12-hour terms (12 first in its half), on the alarm's own day
// only.
TEST(AlarmRulesTest, CheckIfBefore) {
    const BeforeCase cases[] = {
        {"earlier hour, same half", 9, 5, 3, Alarm(8, 59, 59, "AM"), true},
        {"earlier hour, other half", 21, 5, 3, Alarm(8, 0, 0, "AM"), false},
        {"earlier hour by number, other half", 9, 5, 3, Alarm(8, 0, 0, "PM"), false},
        {"later hour", 9, 5, 3, Alarm(10, 0, 0, "AM"), false},
        {"same hour, earlier minute", 9, 5, 3, Alarm(9, 4, 59, "AM"), true},
        {"same hour, later minute", 9, 5, 3, Alarm(9, 6, 0, "AM"), false},
        {"same minute, earlier second", 9, 5, 3, Alarm(9, 5, 2, "AM"), true},
        {"the very second", 9, 5, 3, Alarm(9, 5, 3, "AM"), false},
        {"same minute, later second", 9, 5, 3, Alarm(9, 5, 4, "AM"), false},
        {"same time, other half", 3, 0, 0, Alarm(3, 0, 0, "PM"), true},
        {"same time, other half, PM now", 15, 0, 0, Alarm(3, 0, 0, "AM"), true},
        {"just before noon, now just after", 12, 0, 1, Alarm(11, 59, 59, "AM"), false},
        // 12 o'clock is the first hour of its half: an alarm later that morning is still ahead, one at 12:30 AM is
        // gone at 1 AM, and 12 PM is gone by 1 PM.
        {"midnight hour before a morning alarm", 0, 30, 0, Alarm(11, 0, 0, "AM"), false},
        {"midnight alarm after 1 AM", 1, 0, 0, Alarm(12, 30, 0, "AM"), true},
        {"noon alarm after 1 PM", 13, 0, 0, Alarm(12, 0, 0, "PM"), true},
        {"1 PM alarm at 12:30 PM", 12, 30, 0, Alarm(1, 0, 0, "PM"), false},
        {"midnight alarm, earlier minute", 0, 45, 0, Alarm(12, 30, 0, "AM"), true},
        {"12-hour hour after noon", 13, 5, 0, Alarm(1, 4, 0, "PM"), true},
        {"gone, but another weekday", 9, 5, 3, Alarm(8, 0, 0, "AM", "Tuesday"), false},
        {"gone, but another month", 9, 5, 3, Alarm(8, 0, 0, "AM", "Wednesday", "November"), false},
        {"gone, but another year", 9, 5, 3, Alarm(8, 0, 0, "AM", "Wednesday", "December", "2025"), false},
        {"names compare exactly", 9, 5, 3, Alarm(8, 0, 0, "AM", "wednesday"), false},
        {"designator compares exactly", 9, 5, 3, Alarm(8, 0, 0, "am"), false},
        {"no alarm at all", 9, 5, 3, Settings{}, false},
    };
    for (const BeforeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeClock clock(2026, 12, 9, c.nowHour, c.nowMinute, c.nowSecond); // a Wednesday
        EXPECT_EQ(CheckIfBefore(c.alarm, clock), c.want);
    }
}

LocalMoment At(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    FakeClock c;
    c.Set(year, month, day, hour, minute, second, ms);
    return c.Now();
}

struct MatchCase {
    const char* name;
    Settings alarm;
    bool want;
};

// Guards the seven comparisons: numbers against two-digit texts, names exact and case-sensitive, and fields that
// can never name a moment (out of range, wrong case, empty) never matching.
TEST(AlarmRulesTest, MatchTest) {
    const LocalMoment now = At(2001, 8, 4, 19, 5, 0); // Saturday 4 August 2001, 7:05:00 PM
    const MatchCase cases[] = {
        {"every field equal", Alarm(7, 5, 0, "PM", "Saturday", "August", "2001"), true},
        {"hour 19 on the 24-hour clock", Alarm(19, 5, 0, "PM", "Saturday", "August", "2001"), false},
        {"other minute", Alarm(7, 6, 0, "PM", "Saturday", "August", "2001"), false},
        {"other second", Alarm(7, 5, 1, "PM", "Saturday", "August", "2001"), false},
        {"other designator", Alarm(7, 5, 0, "AM", "Saturday", "August", "2001"), false},
        {"weekday in lower case", Alarm(7, 5, 0, "PM", "saturday", "August", "2001"), false},
        {"other weekday", Alarm(7, 5, 0, "PM", "Sunday", "August", "2001"), false},
        {"other month", Alarm(7, 5, 0, "PM", "Saturday", "July", "2001"), false},
        {"other year", Alarm(7, 5, 0, "PM", "Saturday", "August", "2002"), false},
        {"designator in lower case", Alarm(7, 5, 0, "pm", "Saturday", "August", "2001"), false},
        {"empty fields", Settings{}, false},
        {"minute out of range", Alarm(7, 65, 0, "PM", "Saturday", "August", "2001"), false},
        {"negative hour", Alarm(-7, 5, 0, "PM", "Saturday", "August", "2001"), false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlarmMatches(c.alarm, now), c.want);
    }
    // "07" against 7 and "05" against 5, and 12 o'clock noon and midnight.
    EXPECT_TRUE(AlarmMatches(Alarm(12, 0, 9, "AM", "Sunday", "August", "2001"), At(2001, 8, 5, 0, 0, 9)));
    EXPECT_TRUE(AlarmMatches(Alarm(12, 30, 0, "PM", "Sunday", "August", "2001"), At(2001, 8, 5, 12, 30, 0)));
}

struct PassedCase {
    const char* name;
    LocalMoment previous, now;
    std::optional<LocalMoment> want;
};

// Guards the moments between two ticks: an alarm passed by a late tick, a suspend or a clock step is found (the latest
// one, on its own day), one seen by the previous reading or not yet due is not, and a clock set back passes nothing.
TEST(AlarmRulesTest, AlarmPassedBetweenTwoReadings) {
    const Settings alarm = Alarm(7, 5, 0, "PM", "Saturday", "August", "2001");
    const LocalMoment at = At(2001, 8, 4, 19, 5, 0);
    const PassedCase cases[] = {
        {"skipped by a 3 s sound", At(2001, 8, 4, 19, 4, 58, 900), At(2001, 8, 4, 19, 5, 2, 100), at},
        {"61 s", At(2001, 8, 4, 19, 4, 59), At(2001, 8, 4, 19, 6, 0), at},
        {"32 min asleep", At(2001, 8, 4, 19, 4, 0), At(2001, 8, 4, 19, 36, 0), at},
        {"a day asleep", At(2001, 8, 3, 19, 0, 0), At(2001, 8, 4, 20, 0, 0), at},
        {"a fortnight asleep: the latest Saturday", At(2001, 8, 4, 19, 0, 0), At(2001, 8, 18, 19, 10, 0),
         At(2001, 8, 18, 19, 5, 0)},
        {"landing exactly on the moment", At(2001, 8, 4, 19, 4, 59, 950), At(2001, 8, 4, 19, 5, 0), at},
        {"already seen by the previous tick", At(2001, 8, 4, 19, 5, 0, 50), At(2001, 8, 4, 19, 5, 3), std::nullopt},
        {"not yet", At(2001, 8, 4, 19, 4, 58), At(2001, 8, 4, 19, 4, 59, 900), std::nullopt},
        {"clock set back an hour", At(2001, 8, 4, 19, 30, 0), At(2001, 8, 4, 18, 30, 0), std::nullopt},
        {"clock set back over the moment", At(2001, 8, 4, 19, 6, 0), At(2001, 8, 4, 19, 5, 1), std::nullopt},
        {"a Sunday", At(2001, 8, 5, 19, 4, 58), At(2001, 8, 5, 19, 5, 5), std::nullopt},
        {"asleep from the last Saturday of August into September", At(2001, 8, 25, 20, 0, 0), At(2001, 9, 1, 20, 0, 0),
         std::nullopt},
    };
    for (const PassedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = AlarmPassedBetween(alarm, c.previous, c.now);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_EQ(WallMsBetween(*c.want, *got), 0);
        }
    }
    // Just before midnight, seen just after it: the alarm's day is yesterday.
    const Settings late = Alarm(11, 59, 59, "PM", "Friday", "August", "2001");
    EXPECT_TRUE(AlarmPassedBetween(late, At(2001, 8, 3, 23, 59, 58), At(2001, 8, 4, 0, 0, 20)));
    // Berlin's spring gap: the wall clock goes from 01:59:59 to 03:00:00, so a 2:30 AM alarm has no tick of its own.
    const Settings gap = Alarm(2, 30, 0, "AM", "Sunday", "March", "2026");
    EXPECT_TRUE(AlarmPassedBetween(gap, At(2026, 3, 29, 1, 59, 59, 900), At(2026, 3, 29, 3, 0, 0)));
    for (const Settings& bad :
         {Settings{}, Alarm(13, 5, 0, "PM", "Saturday", "August", "2001"),
          Alarm(7, 5, 0, "Pm", "Saturday", "August", "2001"), Alarm(7, 5, 0, "PM", "SATURDAY", "August", "2001")})
        EXPECT_FALSE(AlarmPassedBetween(bad, At(2001, 8, 4, 19, 4, 58), At(2001, 8, 4, 19, 5, 2)));
}

struct FastCase {
    const char* name;
    LocalMoment now;
    int entry;
    int hour, minute;
    bool pm, carry;
    const char *weekday, *month, *year;
};

// Guards fast select: each entry's moment from the present alone, the 12-hour clock across 11 and 12, and the day,
// month and year names moving on past midnight (once: the result never depends on an earlier entry).
TEST(AlarmRulesTest, FastSelect) {
    const LocalMoment wed = At(2026, 12, 9, 9, 10, 0); // Wednesday 9 December 2026
    auto on = [&](int hour, int minute) { return At(2026, 12, 9, hour, minute, 0); };
    const FastCase cases[] = {
        {"blank entry", wed, 0, 9, 10, false, false, "Wednesday", "December", "2026"},
        {"30 later, no carry", wed, 5, 9, 40, false, false, "Wednesday", "December", "2026"},
        {"entry out of range adds nothing", wed, 9, 9, 10, false, false, "Wednesday", "December", "2026"},
        {"10 later at 14:55", on(14, 55), 2, 3, 5, true, true, "Wednesday", "December", "2026"},
        {"carry in the forenoon", on(9, 50), 2, 10, 0, false, true, "Wednesday", "December", "2026"},
        {"carry after midnight", on(0, 58), 1, 1, 3, false, true, "Wednesday", "December", "2026"},
        {"5 later at 12:57", on(12, 57), 1, 1, 2, true, true, "Wednesday", "December", "2026"},
        {"11 AM to noon", on(11, 50), 3, 12, 5, true, true, "Wednesday", "December", "2026"},
        {"45 later at 22:30", on(22, 30), 6, 11, 15, true, true, "Wednesday", "December", "2026"},
        {"11 PM to midnight", on(23, 50), 4, 12, 10, false, true, "Thursday", "December", "2026"},
        {"blank at midnight is 12 AM", on(0, 0), 0, 12, 0, false, false, "Wednesday", "December", "2026"},
        {"into a new month", At(2026, 11, 30, 23, 58, 0), 1, 12, 3, false, true, "Tuesday", "December", "2026"},
        {"into a new year", At(2026, 12, 31, 23, 30, 0), 6, 12, 15, false, true, "Friday", "January", "2027"},
        {"23:59:59 on 31 December", At(2026, 12, 31, 23, 59, 59), 1, 12, 4, false, true, "Friday", "January", "2027"},
    };
    for (const FastCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FastSelectResult r = FastSelect(c.entry, c.now);
        EXPECT_EQ(r.hour, c.hour);
        EXPECT_EQ(r.minute, c.minute);
        EXPECT_EQ(r.pm, c.pm);
        EXPECT_EQ(r.carry, c.carry);
        EXPECT_EQ(r.weekday, c.weekday);
        EXPECT_EQ(r.month, c.month);
        EXPECT_EQ(r.year, c.year);
    }
}

struct PastCase {
    const char* name;
    const char *hour, *minute, *second;
    bool pm, today;
    bool want;
};

// Guards the dialog's past-time check: the entered moment against now to the second (one-digit hours and forenoon
// times in the afternoon included), and only for today.
TEST(AlarmRulesTest, EnteredTimeIsPast) {
    const LocalMoment now = At(2026, 12, 9, 15, 7, 9); // 3:07:09 PM
    const PastCase cases[] = {
        {"03:05:00 PM today", "03", "05", "00", true, true, true},
        {"03:05:00 PM on another day", "03", "05", "00", true, false, false},
        {"one-digit hour 2 PM", "2", "00", "00", true, true, true},
        {"forenoon time in the afternoon", "11", "00", "00", false, true, true},
        {"9 PM, later", "9", "0", "0", true, true, false},
        {"the very second", "3", "7", "9", true, true, false},
        {"one second earlier", "03", "07", "08", true, true, true},
        {"12 PM is noon", "12", "30", "00", true, true, true},
        {"12 AM is midnight", "12", "30", "00", false, true, true},
        {"hour 13 is left to the range check", "13", "00", "00", true, true, false},
        {"hour 0 is left to the range check", "0", "00", "00", true, true, false},
        {"letters", "ab", "00", "00", true, true, false},
        {"blank minute", "3", "", "00", true, true, false},
    };
    for (const PastCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EnteredTimeIsPast(c.hour, c.minute, c.second, c.pm, c.today, now), c.want);
    }
    // In the forenoon a "PM" time is never past, and an earlier forenoon time is.
    const LocalMoment morning = At(2026, 12, 9, 10, 20, 0);
    EXPECT_FALSE(EnteredTimeIsPast("09", "00", "00", true, true, morning));
    EXPECT_TRUE(EnteredTimeIsPast("09", "00", "00", false, true, morning));
}

struct CarriesCase {
    const char* name;
    LocalMoment today;
    const char *weekday, *month, *year;
    bool want;
};

// Guards the date names the set-up dialog accepts: a weekday, month and year that no day from today on carries
// (a weekday this month has no more of, a month already gone) would keep the lamp lit and never ring.
TEST(AlarmRulesTest, SomeDayFromTodayCarries) {
    const LocalMoment newYearsEve = At(2001, 12, 31, 15, 0, 0); // Monday 31 December 2001
    const LocalMoment midDecember = At(2001, 12, 12, 15, 0, 0); // Wednesday 12 December 2001
    const CarriesCase cases[] = {
        {"today's own names", newYearsEve, "Monday", "December", "2001", true},
        {"no Tuesday left this month", newYearsEve, "Tuesday", "December", "2001", false},
        {"a Monday later this month", midDecember, "Monday", "December", "2001", true},
        {"a Monday in the last days of the month", At(2001, 12, 25, 9, 0, 0), "Monday", "December", "2001", true},
        {"this month's only Tuesdays are gone", At(2001, 12, 26, 9, 0, 0), "Tuesday", "December", "2001", false},
        {"next year's names", newYearsEve, "Tuesday", "January", "2002", true},
        {"a month gone this year", midDecember, "Wednesday", "November", "2001", false},
        {"that month next year", midDecember, "Wednesday", "November", "2002", true},
        {"a year gone", midDecember, "Wednesday", "December", "2000", false},
        {"last of the year list", midDecember, "Friday", "December", "2021", true},
        {"weekday in the wrong case", midDecember, "monday", "December", "2001", false},
        {"unknown month", midDecember, "Monday", "Decembre", "2001", false},
        {"year with a blank", midDecember, "Monday", "December", " 2001", false},
        {"year that is no number", midDecember, "Monday", "December", "<This Year>", false},
        {"empty names", midDecember, "", "", "", false},
    };
    for (const CarriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SomeDayFromTodayCarries(c.weekday, c.month, c.year, c.today), c.want);
    }
}

struct SnoozeCase {
    const char* name;
    Settings alarm;
    int minutes;
    Settings want;
};

// Guards snooze: N added to the stored moment with the carry past 12 and past midnight (weekday, month and year), and
// nothing else changed without a carry.
TEST(AlarmRulesTest, Snooze) {
    const LocalMoment lastOfMonth = At(2026, 12, 31, 23, 55, 30); // a Thursday
    const SnoozeCase cases[] = {
        {"7:58 + 5", Alarm(7, 58, 0, "AM"), 5, Alarm(8, 3, 0, "AM")},
        {"7:30 + 15", Alarm(7, 30, 0, "PM"), 15, Alarm(7, 45, 0, "PM")},
        {"11:55 AM + 10", Alarm(11, 55, 0, "AM"), 10, Alarm(12, 5, 0, "PM")},
        {"12:58 PM + 2", Alarm(12, 58, 7, "PM"), 2, Alarm(1, 0, 7, "PM")},
        {"11:55 PM + 10 on the last day of the year", Alarm(11, 55, 0, "PM", "Thursday", "December", "2026"), 10,
         Alarm(12, 5, 0, "AM", "Friday", "January", "2027")},
        {"no carry leaves a bad hour alone", Alarm(13, 10, 0, "pm"), 5, Alarm(13, 15, 0, "pm")},
        {"bad fields keep the old arithmetic", Alarm(12, 58, 0, "pm"), 5, Alarm(13, 3, 0, "pm")},
    };
    for (const SnoozeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = c.alarm;
        SnoozeAlarm(s, c.minutes, lastOfMonth);
        EXPECT_EQ(AlarmStatusText(s), AlarmStatusText(c.want));
    }
    // The last day of a month other than December, seen the next morning.
    Settings s = Alarm(11, 55, 0, "PM", "Monday", "November", "2026");
    SnoozeAlarm(s, 10, At(2026, 12, 1, 0, 1, 0));
    EXPECT_EQ(AlarmStatusText(s), "alarm set to: 12:5:0 AM   2026/December    Tuesday");
}

} // namespace
} // namespace tl
