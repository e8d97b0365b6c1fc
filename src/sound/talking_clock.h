#pragma once
// The hourly chime and the spoken time. Both read the clock as text, the way the display does; a text that does not
// read as a number simply matches nothing, and a missing word file is played like any other (the sound service then
// plays its default sound).

#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/events.h"
#include "platform/sound.h"

#include <QString>
#include <functional>

namespace tl {

// One reading of the clock in the given pattern; each call reads afresh.
using TimeReader = std::function<QString(DatePattern)>;

// Plays soundPath (synchronously, after letting waiting events run once) when the clock shows minute 0, second 0
// and the hourly chime is on. Every call that finds this true plays: the caller ticks ten times a second, so a
// chime shorter than a second plays again within that second.
void CheckHourly(const IClock& clock, IEventPump& pump, ISound& sound, bool hourlyPlay, const QString& soundPath);

// Says the time from the word files in programFolder's "wave" folder: "the time is", the hour on the 12-hour clock,
// the minutes, then AM or PM. Each word plays to its end before the clock is read for the next.
void SayTime(const IClock& clock, ISound& sound, const QString& programFolder);
void SayTime(const TimeReader& readTime, ISound& sound, const QString& programFolder);

} // namespace tl
