/*
 * Turns wall-clock milliseconds into local calendar fields for the system clock, and gives tests a
 * fake clock that holds either a local time or a UTC instant and can step it forward.
 * DaysFromCivil and CivilFromDays convert between a Gregorian date and a count of days from
 * 1970-01-01. DayOfWeek and FakeClock::AdvanceMs use them for date arithmetic without the time
 * zone.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace tl {

namespace {

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last. For example, 2000-02-29 becomes year 1999, day-of-year (1683+2)/5+28 = 365.
    y -= m <= 2;
    // Rounds toward minus infinity, so a negative year falls into the right 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

} // namespace

int DayOfWeek(int year, int month, int day) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The +7 keeps the remainder of a pre-1970 day count non-negative. For example, 1969-12-31 is
    // day -1 and gives (-1+7+4)%7 = 3.
    return static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
}

LocalMoment SystemClock::Now() const {
    std::int64_t ms = 0;
    if (m_wallMs) {
        ms = m_wallMs();
    } else {
        const auto now = std::chrono::system_clock::now();
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    }
    // Floor division: ms = -1 gives second -1, not 0.
    const std::int64_t second = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    // localtime_r keeps the zone it first loaded; tzset() looks at TZ and, when TZ is unset, re-reads /etc/localtime
    // only if the file changed (one stat), so once a second costs next to nothing.
    if (second != m_zoneCheckedSecond) {
        m_zoneCheckedSecond = second;
#ifndef _WIN32
        tzset();
#endif
    }
    return LocalMomentAt(ms);
}

LocalMoment LocalMomentAt(std::int64_t ms) {
    // Whole seconds rounded down, so a moment before 1970 keeps a millisecond part in 0..999.
    std::int64_t secs64 = ms / 1000;
    // For example, ms = -1500 gives -1 with remainder -500, so secs64 becomes -2 and millisecond
    // becomes -1500+2000 = 500.
    if (ms % 1000 < 0) --secs64;
    const std::time_t secs = static_cast<std::time_t>(secs64);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &secs);
#else
    localtime_r(&secs, &tm);
#endif
    LocalMoment m;
    m.year = tm.tm_year + 1900;
    m.month = tm.tm_mon + 1;
    m.day = tm.tm_mday;
    m.hour = tm.tm_hour;
    m.minute = tm.tm_min;
    m.second = tm.tm_sec > 59 ? 59 : tm.tm_sec; // a leap second shows as :59
    m.dayOfWeek = tm.tm_wday;
    m.millisecond = static_cast<int>(ms - secs64 * 1000);
    return m;
}

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Without a UTC instant, AdvanceMs steps the local fields by plain calendar arithmetic, with
    // no time zone involved.
    m_utcMs.reset();
    SetLocal(year, month, day, hour, minute, second, millisecond);
}

void FakeClock::SetUtc(std::int64_t epochMs) {
    m_utcMs = epochMs;
    // A clock set in UTC converts through the process's time zone, so stepping it across a
    // daylight-saving change moves the local hour as the system clock would.
    m_now = LocalMomentAt(epochMs);
}

void FakeClock::SetLocal(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    m_now.year = year;
    m_now.month = month;
    m_now.day = day;
    m_now.hour = hour;
    m_now.minute = minute;
    m_now.second = second;
    m_now.millisecond = millisecond;
    m_now.dayOfWeek = DayOfWeek(year, month, day);
}

void FakeClock::AdvanceMs(std::int64_t deltaMs) {
    if (m_utcMs) {
        SetUtc(*m_utcMs + deltaMs);
        return;
    }
    std::int64_t days = DaysFromCivil(m_now.year, static_cast<unsigned>(m_now.month), static_cast<unsigned>(m_now.day));
    std::int64_t msOfDay =
        ((static_cast<std::int64_t>(m_now.hour) * 60 + m_now.minute) * 60 + m_now.second) * 1000 + m_now.millisecond;
    msOfDay += deltaMs;
    constexpr std::int64_t kDay = 86400000;
    // For example, 23:59:59.500 plus 1000 ms gives 86400500, which is carry 1 and 500 ms into the
    // next day. A negative total borrows a day instead.
    std::int64_t carry = msOfDay / kDay;
    msOfDay %= kDay;
    if (msOfDay < 0) {
        msOfDay += kDay;
        --carry;
    }
    days += carry;
    int y, mo, d;
    CivilFromDays(days, y, mo, d);
    SetLocal(y, mo, d, static_cast<int>(msOfDay / 3600000), static_cast<int>(msOfDay / 60000 % 60),
             static_cast<int>(msOfDay / 1000 % 60), static_cast<int>(msOfDay % 1000));
}

} // namespace tl
