#include "face/tick_schedule.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Guards the wake-up moments: the next second (with its lead) when idle, the next 100 ms step while a rule is hot,
// the blink's half seconds; never zero, never more than one period away, whatever millisecond the tick ran at.
TEST(TickScheduleTest, NextTickFromAMoment) {
    const struct {
        int ms;
        bool hot;
        int delay;
    } cases[] = {
        {2, false, 1000},                   // on time: the next second
        {3, false, 999},                    // a little late: still the next second's edge
        {500, false, 502},                  // mid-second
        {999, false, 3},                    // just before a second
        {0, false, 2},                      // on the edge itself: wait for the lead
        {1, false, 1},      {2, true, 100}, // hot: the 100 ms steps of the poll
        {150, true, 52},                    // hot, mid-step
        {901, true, 1},                     // hot, just before a step
        {1500, false, 502},                 // out of range: modulo the second
        {-1, false, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextTickDelayMs(c.ms, c.hot), c.delay) << c.ms << (c.hot ? " hot" : "");
    for (int ms = 0; ms < 1000; ++ms) {
        EXPECT_GT(NextTickDelayMs(ms, false), 0);
        EXPECT_LE(NextTickDelayMs(ms, false), 1000);
        EXPECT_EQ((ms + NextTickDelayMs(ms, false)) % 1000, kTickLeadMs) << ms;
        EXPECT_EQ((ms + NextTickDelayMs(ms, true)) % 100, kTickLeadMs) << ms;
        EXPECT_EQ((ms + NextEdgeDelayMs(ms, 500)) % 500, kTickLeadMs) << ms;
    }
}

} // namespace
} // namespace tl
