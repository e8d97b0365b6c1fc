#include "face/tick_schedule.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Guards the wake-up moments: the next second (with its lead) when idle, the next 100 ms step while a rule is hot,
// the next minute without seconds, the blink's half seconds; never zero, never more than one period away, whatever
// millisecond the tick ran at.
TEST(TickScheduleTest, NextTickFromAMoment) {
    const struct {
        int msOfMinute;
        TickPace pace;
        int delay;
    } cases[] = {
        {2, TickPace::Second, 1000},     // on time: the next second
        {3, TickPace::Second, 999},      // a little late: still the next second's edge
        {30500, TickPace::Second, 502},  // mid-second
        {30999, TickPace::Second, 3},    // just before a second
        {31000, TickPace::Second, 2},    // on the edge itself: wait for the lead
        {2, TickPace::HotStep, 100},     // hot: the 100 ms steps of the poll
        {150, TickPace::HotStep, 52},    // hot, mid-step
        {901, TickPace::HotStep, 1},     // hot, just before a step
        {2, TickPace::Minute, 60000},    // on time: the next minute
        {59000, TickPace::Minute, 1002}, // the minute's last second
        {59999, TickPace::Minute, 3},    // just before the minute
        {0, TickPace::Minute, 2},        // on the minute's edge
        {61500, TickPace::Second, 502},  // out of range: modulo the minute
        {-1, TickPace::Second, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextTickDelayMs(c.msOfMinute, c.pace), c.delay) << c.msOfMinute << " " << static_cast<int>(c.pace);
    for (int ms = 0; ms < 60000; ms += 7) {
        for (int period : {100, 500, 1000, 60000}) {
            const int d = NextEdgeDelayMs(ms, period);
            EXPECT_GT(d, 0);
            EXPECT_LE(d, period);
            EXPECT_EQ((ms + d) % period, kTickLeadMs) << ms << " " << period;
        }
    }
}

// Guards the main tick's pace: any hot fact steps every 100 ms whatever else holds, and the minute pace only when
// neither seconds nor a lit lamp can change the face sooner.
TEST(TickScheduleTest, MainTickPaceFromFacts) {
    const struct {
        const char* what;
        TickFacts facts;
        TickPace pace;
    } cases[] = {
        {"idle with seconds", {.showSeconds = true}, TickPace::Second},
        {"idle, lamp lit", {.lampLit = true}, TickPace::Second},
        {"idle, no seconds, lamp out", {}, TickPace::Minute},
        {"face behind, even at the minute pace", {.faceBehind = true}, TickPace::HotStep},
        {"alarm's second", {.alarmSecond = true, .lampLit = true}, TickPace::HotStep},
        {"chime's second", {.chimeSecond = true, .showSeconds = true}, TickPace::HotStep},
        {"status line due", {.statusDue = true}, TickPace::HotStep},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainTickPace(c.facts), c.pace) << c.what;
}

} // namespace
} // namespace tl
