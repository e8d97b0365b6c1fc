#pragma once
// The local date and time as plain fields, from the system clock or from a clock that tests set.

#include <climits>
#include <cstdint>
#include <optional>

namespace tl {

// One reading of the local clock, already broken into calendar fields.
struct LocalMoment {
    int year = 2000;
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0;      // 0..23
    int minute = 0;    // 0..59
    int second = 0;    // 0..59
    int dayOfWeek = 6; // 0 = Sunday .. 6 = Saturday
    int millisecond = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual LocalMoment Now() const = 0;
};

// The system's local time. A change of the system time zone (/etc/localtime replaced, or TZ changed) shows within a
// second, as a newly started `date` would show it: the zone is looked at again at most once per second of the
// reading. `wallMs` gives milliseconds since 1970 (the real clock by default; tests pass their own reading).
class SystemClock final : public IClock {
public:
    using WallReading = std::int64_t (*)();
    explicit SystemClock(WallReading wallMs = nullptr) : m_wallMs(wallMs) {}
    LocalMoment Now() const override;

private:
    WallReading m_wallMs;
    mutable std::int64_t m_zoneCheckedSecond = INT64_MIN;
};

// The local reading of a moment given in milliseconds since 1970-01-01 UTC, through the process's time zone.
LocalMoment LocalMomentAt(std::int64_t epochMs);

// A clock that stays where it is put; tests and benchmarks advance it by hand. Set() puts it at a local time that
// advances without any daylight-saving change; SetUtc() makes it keep UTC and read it through the time zone, as the
// system clock does, until the next Set().
class FakeClock final : public IClock {
public:
    FakeClock() = default;
    FakeClock(int year, int month, int day, int hour, int minute, int second) {
        Set(year, month, day, hour, minute, second);
    }
    LocalMoment Now() const override { return m_now; }
    void Set(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
    void SetUtc(std::int64_t epochMs);
    void AdvanceMs(std::int64_t ms);
    void AdvanceSeconds(std::int64_t s) { AdvanceMs(s * 1000); }

private:
    void SetLocal(int year, int month, int day, int hour, int minute, int second, int millisecond);
    LocalMoment m_now;
    std::optional<std::int64_t> m_utcMs; // kept while the clock follows the time zone
};

// Weekday (0 = Sunday) of a proleptic Gregorian date.
int DayOfWeek(int year, int month, int day);

} // namespace tl
