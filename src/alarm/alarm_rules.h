#pragma once
// The alarm's rules over plain fields: the status-line texts, the alarm-past tests, the match test, fast select and
// snooze. Any field values are accepted: fields out of range, in the wrong case or empty never match and never fail.

#include "model/settings.h"
#include "platform/clock.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tl {

// "alarm set to: 7:5:0 PM   2001/August    Saturday"
QString AlarmStatusText(const Settings& s);
// The same without the designator, as a snooze writes it.
QString AlarmSnoozeStatusText(const Settings& s);

// True when the stored alarm moment lies before the present moment on the alarm's own day. Each condition takes
// its own readings of the clock.
bool CheckIfBefore(const Settings& s, const IClock& clock);

// The seven comparisons of the match test against one reading of the clock: hour (12-hour clock), minute and
// second as numbers, weekday, month, year and designator as exact, case-sensitive texts.
bool AlarmMatches(const Settings& s, const LocalMoment& now);

// The stored alarm as one calendar moment on a given day, or nullopt when the fields name no moment of that day
// (another weekday, month or year, a field out of range, a name in the wrong case).
std::optional<LocalMoment> AlarmMomentOn(const Settings& s, int year, int month, int day);

// The latest alarm moment that lies after the previous tick's reading and at or before now, or nullopt. Between two
// ticks the clock may have passed the alarm's second without a tick inside it: a long synchronous sound, a suspended
// machine, a clock set forward, a daylight-saving gap that skips the alarm's hour. Readings are compared as local
// wall-clock times; a clock that stood still or went back passes nothing. Looks back at most a year.
std::optional<LocalMoment> AlarmPassedBetween(const Settings& s, const LocalMoment& previous, const LocalMoment& now);

// Milliseconds from one local reading to another on the wall clock (negative when `to` is earlier).
std::int64_t WallMsBetween(const LocalMoment& from, const LocalMoment& to);

// An alarm passed by at most this much still rings; later, a ring would only startle (a laptop opened at noon does
// not want its 7:00 alarm), so it is reported as missed instead.
inline constexpr std::int64_t kLateRingLimitMs = 60 * 60 * 1000;

// A fast-select entry's time: the present moment (to the minute) plus the entry's minutes, on the 12-hour clock, with
// the names of the day it falls on. It depends on the entry and the present moment alone, so choosing entries in any
// order, any number of times, gives each one the same result.
struct FastSelectResult {
    int hour = 12;      // 1..12
    int minute = 0;     // 0..59
    bool pm = false;    // the designator
    bool carry = false; // the minutes ran into the next hour
    QString weekday;    // "Tuesday": the names of the day the time falls on, today's or, past midnight, tomorrow's
    QString month;      // "January"
    QString year;       // "2002"
};
// Entry 0 is the blank one (adds nothing); entries 1..6 add 5, 10, 15, 20, 30, 45 minutes; any other entry adds
// nothing.
FastSelectResult FastSelect(int entry, const LocalMoment& now);

// The set-up dialog's past-time check: the entered time on today's date against now, to the second. Only an entry
// on today's date can be past; texts that do not read as a time in range are not past (OK reports them itself).
bool EnteredTimeIsPast(const QString& hour, const QString& minute, const QString& second, bool pm, bool today,
                       const LocalMoment& now);

// True when some day from today on (today included) carries all three names: weekday ("Tuesday"), month ("January")
// and year ("2002", as the year list writes it). An alarm whose names no such day carries would never ring. Names in
// the wrong case, unknown names and years that do not read as a number carry no day.
bool SomeDayFromTodayCarries(const QString& weekday, const QString& month, const QString& year,
                             const LocalMoment& today);

// Moves the stored alarm N minutes on from its own moment. A carry keeps the hour in 1..12, flips the designator
// between 11 and 12 and, past midnight, moves the weekday (and month and year) to the next day. `today` finds the
// alarm's own calendar day: the latest day up to today whose names the alarm carries.
void SnoozeAlarm(Settings& s, int minutes, const LocalMoment& today);

} // namespace tl
