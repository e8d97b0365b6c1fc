#include "platform/clock.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace tl {
namespace {

std::int64_t g_wallMs = 0;
std::int64_t FakeWall() {
    return g_wallMs;
}

// Sets TZ for one test and puts the old value back.
class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old) m_old = old;
        for (const char* zone : {"Europe/Berlin", "Asia/Tokyo"})
            if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/") + zone))
                GTEST_SKIP() << "the tzdata package is not installed";
    }
    void TearDown() override {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// Guards the clock keeping the zone it started in: after the system zone changes, the next second's reading shows
// the new zone's time (as `date` does), while readings within the same second cost no zone look-up.
TEST_F(ZoneTest, SystemClockFollowsAZoneChangeWithinASecond) {
    g_wallMs = 1782907200000; // 2026-07-01 12:00:00 UTC
    setenv("TZ", "Europe/Berlin", 1);
    const SystemClock clock(FakeWall);
    LocalMoment m = clock.Now();
    EXPECT_EQ(m.hour, 14); // summer time, UTC+2
    EXPECT_EQ(m.day, 1);

    setenv("TZ", "Asia/Tokyo", 1);
    g_wallMs += 400; // the same second: the zone is looked at once a second
    EXPECT_EQ(clock.Now().hour, 14);

    g_wallMs += 600;
    m = clock.Now();
    EXPECT_EQ(m.hour, 21); // UTC+9
    EXPECT_EQ(m.minute, 0);
    EXPECT_EQ(m.second, 1);
    EXPECT_EQ(m.dayOfWeek, 3); // Wednesday

    g_wallMs += 3 * 3600 * 1000; // past midnight in Tokyo: the date turns over in the new zone
    m = clock.Now();
    EXPECT_EQ(m.day, 2);
    EXPECT_EQ(m.hour, 0);
}

} // namespace
} // namespace tl
