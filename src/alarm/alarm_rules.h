#pragma once
// The alarm's rules over plain fields: the status-line texts, the alarm-past tests, the match test, fast select and
// snooze. Any field values are accepted: fields out of range, in the wrong case or empty never match and never fail.

#include "model/settings.h"
#include "platform/clock.h"

#include <QString>
#include <optional>

namespace tl {

inline const QString kAlarmNotSet = QStringLiteral("alarm did not set");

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

// A tick that came late (a long synchronous sound, a busy machine) must not skip the alarm's second: true when the
// alarm moment lies after the previous tick's reading and at most 60 s before now.
bool AlarmMissedSince(const Settings& s, const LocalMoment& previous, const LocalMoment& now);

// What a fast-select entry does to the set-up dialog: the minutes box always, the hour box and the designator on a
// carry into the next hour, the date lists when midnight is passed.
struct FastSelectResult {
    int minute = 0;
    std::optional<int> hour; // 1..12, on a carry
    std::optional<bool> pm;  // the designator to select, when it changes
    bool nextDay = false;    // midnight passed
    bool nextMonth = false;  // ...into the next month
    bool nextYear = false;   // ...into the next year
};
// Entry 0 is the blank one (adds nothing); entries 1..6 add 5, 10, 15, 20, 30, 45 minutes to now.
FastSelectResult FastSelect(int entry, const LocalMoment& now);

// The set-up dialog's past-time check: the entered time on today's date against now, to the second. Only an entry
// on today's date can be past; texts that do not read as a time in range are not past (OK reports them itself).
bool EnteredTimeIsPast(const QString& hour, const QString& minute, const QString& second, bool pm, bool today,
                       const LocalMoment& now);

// Moves the stored alarm N minutes on from its own moment. A carry keeps the hour in 1..12, flips the designator
// between 11 and 12 and, past midnight, moves the weekday (and month and year) to the next day. `today` finds the
// alarm's own calendar day: the latest day up to today whose names the alarm carries.
void SnoozeAlarm(Settings& s, int minutes, const LocalMoment& today);

} // namespace tl
