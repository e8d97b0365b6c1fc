#include "platform/clock.h"
#include "platform/date_text.h"
#include "support/scoped_time_zone.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace tl {
namespace {

LocalMoment At(int y, int mo, int d, int h, int mi, int s) {
    return FakeClock(y, mo, d, h, mi, s).Now();
}

struct PatternCase {
    LocalMoment moment;
    DatePattern pattern;
    const char* want;
};

// Guards every date text: padding, 12-hour hours at midnight and noon, and English names whatever the locale.
TEST(DateTextTest, EachPatternGivesItsText) {
    const LocalMoment evening = At(2026, 12, 9, 21, 5, 3); // a Wednesday
    const LocalMoment halfPastMidnight = At(2026, 12, 9, 0, 30, 0);
    const LocalMoment noon = At(2026, 12, 9, 12, 0, 0);
    const LocalMoment may = At(2026, 5, 31, 9, 45, 59); // a Sunday
    const PatternCase cases[] = {
        {evening, DatePattern::hhAMPM, "09 PM"},
        {evening, DatePattern::hAMPM, "9 PM"},
        {evening, DatePattern::hh, "21"},
        {evening, DatePattern::n, "5"},
        {evening, DatePattern::nn, "05"},
        {evening, DatePattern::ss, "03"},
        {evening, DatePattern::hhColonMm, "21:05"},
        {evening, DatePattern::ddd, "Wed"},
        {evening, DatePattern::dddd, "Wednesday"},
        {evening, DatePattern::mmmm, "December"},
        {evening, DatePattern::mm, "12"},
        {evening, DatePattern::dd, "09"},
        {evening, DatePattern::yyyy, "2026"},
        {evening, DatePattern::AMPM, "PM"},
        {halfPastMidnight, DatePattern::hAMPM, "12 AM"},
        {halfPastMidnight, DatePattern::hhAMPM, "12 AM"},
        {halfPastMidnight, DatePattern::hh, "00"},
        {halfPastMidnight, DatePattern::n, "30"},
        {noon, DatePattern::hhAMPM, "12 PM"},
        {noon, DatePattern::hAMPM, "12 PM"},
        {noon, DatePattern::AMPM, "PM"},
        {may, DatePattern::mm, "05"},
        {may, DatePattern::ddd, "Sun"},
        {may, DatePattern::dddd, "Sunday"},
        {may, DatePattern::mmmm, "May"},
        {may, DatePattern::hhAMPM, "09 AM"},
        {may, DatePattern::ss, "59"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(FormatMoment(c.moment, c.pattern), QString::fromLatin1(c.want));
        EXPECT_EQ(FormatShort(c.moment, c.pattern).View(), c.want);
    }
}

// A clock that moves one second on every reading, to see how often it is read.
class TickingClock final : public IClock {
public:
    LocalMoment Now() const override {
        ++reads;
        const LocalMoment m = m_clock.Now();
        m_clock.AdvanceSeconds(1);
        return m;
    }
    mutable int reads = 0;

private:
    mutable FakeClock m_clock{2026, 12, 9, 9, 5, 58};
};

// Guards FormatNow against caching a reading: each text must be a reading of its own.
TEST(DateTextTest, FormatNowReadsTheClockEveryCall) {
    TickingClock clock;
    EXPECT_EQ(FormatNow(clock, DatePattern::ss), "58");
    EXPECT_EQ(FormatNow(clock, DatePattern::ss), "59");
    EXPECT_EQ(FormatNow(clock, DatePattern::n), "6");
    EXPECT_EQ(clock.reads, 3);
}

void ExpectSame(const LocalMoment& m, const QDateTime& want) {
    EXPECT_EQ(m.year, want.date().year());
    EXPECT_EQ(m.month, want.date().month());
    EXPECT_EQ(m.day, want.date().day());
    EXPECT_EQ(m.hour, want.time().hour());
    EXPECT_EQ(m.minute, want.time().minute());
    EXPECT_EQ(m.second, want.time().second());
    EXPECT_EQ(m.millisecond, want.time().msec());
    EXPECT_EQ(m.dayOfWeek, want.date().dayOfWeek() % 7); // Qt: Monday 1 .. Sunday 7
}

struct AdvanceCase {
    int y, mo, d, h, mi, s;
    std::int64_t ms;
    int wantY, wantMo, wantD, wantDow;
};

// Guards AdvanceMs carries across midnight, month and year ends, leap days and backwards moves, weekday included.
TEST(FakeClockTest, AdvanceCarriesAcrossCalendarBoundaries) {
    const AdvanceCase cases[] = {
        {2026, 12, 9, 23, 59, 59, 1000, 2026, 12, 10, 4},        // midnight: Wednesday -> Thursday
        {2026, 4, 30, 12, 0, 0, 86400000, 2026, 5, 1, 5},        // month end
        {2026, 12, 31, 23, 59, 59, 1500, 2027, 1, 1, 5},         // year end, Friday
        {2028, 2, 28, 23, 59, 59, 1000, 2028, 2, 29, 2},         // leap day, Tuesday
        {2028, 2, 29, 0, 0, 0, 86400000, 2028, 3, 1, 3},         // after the leap day
        {2027, 2, 28, 8, 0, 0, 86400000, 2027, 3, 1, 1},         // no leap day in 2027
        {2100, 2, 28, 8, 0, 0, 86400000, 2100, 3, 1, 1},         // nor in 2100
        {2000, 2, 28, 8, 0, 0, 86400000, 2000, 2, 29, 2},        // but in 2000
        {2027, 1, 1, 0, 0, 0, -1, 2026, 12, 31, 4},              // backwards over the year end
        {2026, 3, 1, 0, 0, 0, -86400000LL * 365, 2025, 3, 1, 6}, // a year back
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " + " << c.ms);
        FakeClock clock(c.y, c.mo, c.d, c.h, c.mi, c.s);
        clock.AdvanceMs(c.ms);
        const LocalMoment m = clock.Now();
        EXPECT_EQ(m.year, c.wantY);
        EXPECT_EQ(m.month, c.wantMo);
        EXPECT_EQ(m.day, c.wantD);
        EXPECT_EQ(m.dayOfWeek, c.wantDow);
    }
}

// Guards AdvanceMs against drift over many random steps, with Qt's calendar as the reference.
TEST(FakeClockTest, RandomAdvancesAgreeWithQtCalendar) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937_64 rng(seed);
        std::uniform_int_distribution<std::int64_t> step(-40LL * 86400000, 400LL * 86400000);
        FakeClock clock(2026, 12, 9, 9, 5, 3);
        QDateTime ref(QDate(2026, 12, 9), QTime(9, 5, 3), Qt::UTC);
        for (int i = 0; i < 200; ++i) {
            const std::int64_t ms = step(rng);
            clock.AdvanceMs(ms);
            ref = ref.addMSecs(ms);
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << i);
            ExpectSame(clock.Now(), ref);
        }
    }
}

// Guards the zone-following fake clock: UTC advances evenly while the local reading jumps an hour at both of
// Berlin's daylight-saving changes, and Set() returns it to plain local time.
TEST(FakeClockTest, SetUtcReadsThroughTheTimeZone) {
    test::ScopedTimeZone berlin("Europe/Berlin");
    auto hms = [](const LocalMoment& m) { return m.hour * 10000 + m.minute * 100 + m.second; };
    FakeClock clock;
    clock.SetUtc(1774746000LL * 1000 - 100); // 2026-03-29 00:59:59.900 UTC
    EXPECT_EQ(hms(clock.Now()), 15959);
    EXPECT_EQ(clock.Now().millisecond, 900);
    clock.AdvanceMs(100);
    EXPECT_EQ(hms(clock.Now()), 30000); // 02:00 CET is 03:00 CEST
    EXPECT_EQ(clock.Now().dayOfWeek, 0);

    clock.SetUtc(1792890000LL * 1000 - 100); // 2026-10-25 00:59:59.900 UTC
    EXPECT_EQ(hms(clock.Now()), 25959);
    clock.AdvanceMs(100);
    EXPECT_EQ(hms(clock.Now()), 20000); // 03:00 CEST is 02:00 CET
    EXPECT_EQ(clock.Now().day, 25);

    clock.Set(2026, 10, 25, 2, 59, 59, 900);
    clock.AdvanceMs(100);
    EXPECT_EQ(hms(clock.Now()), 30000);

    clock.SetUtc(-1); // just before 1970 in UTC: the millisecond stays in 0..999
    EXPECT_EQ(clock.Now().millisecond, 999);
    EXPECT_EQ(clock.Now().year, 1970); // 00:59:59.999 in Berlin
    EXPECT_EQ(hms(clock.Now()), 5959);
}

} // namespace
} // namespace tl
