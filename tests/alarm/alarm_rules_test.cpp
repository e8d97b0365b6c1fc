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

} // namespace
} // namespace tl
