#pragma once
// The hourly chime and the spoken time. The chime tests one reading of the clock; the spoken time reads the clock as
// text, the way the display does, afresh for each word: a text that does not read as a number simply matches
// nothing, and a missing word file is played like any other (the sound service then plays its default sound).

#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/events.h"
#include "platform/sound.h"

#include <QString>
#include <functional>

namespace tl {

// One reading of the clock in the given pattern; each call reads afresh.
using TimeReader = std::function<QString(DatePattern)>;

// The chime's second: second 0 of minute 0, of any hour.
inline bool IsChimeSecond(const LocalMoment& now) {
    return now.minute == 0 && now.second == 0;
}

// Plays soundPath (synchronously, after letting waiting events run once) in the chime's second, when the hourly
// chime is on. Every call that finds this true plays: the caller ticks ten times a second through that second, so a
// chime shorter than a second plays again within it.
void CheckHourly(const IClock& clock, IEventPump& pump, ISound& sound, bool hourlyPlay, const QString& soundPath);

// Says the time from the word files in programFolder's "wave" folder: "the time is", the hour on the 12-hour clock,
// the minutes, then AM or PM. Each word plays to its end before the clock is read for the next.
void SayTime(const IClock& clock, ISound& sound, const QString& programFolder);
void SayTime(const TimeReader& readTime, ISound& sound, const QString& programFolder);

} // namespace tl
