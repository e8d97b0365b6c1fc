#pragma once
// Sets the alarm's moment in a settings record as the set-up dialog stores it: the hour on the 12-hour clock, the
// minute, the second, "AM" or "PM", and the weekday, month and year names.

#include "model/settings.h"

#include <cstdint>

namespace tl::test {

inline void SetAlarmMoment(Settings& s, int hour, int minute, int second, const char* ampm, const char* day,
                           const char* month, const char* year) {
    s.MusicHour = static_cast<std::int16_t>(hour);
    s.MusicMin = static_cast<std::int16_t>(minute);
    s.MusicSec = static_cast<std::int16_t>(second);
    s.MusicAMPM = QString::fromLatin1(ampm);
    s.MusicDay = QString::fromLatin1(day);
    s.MusicMonth = QString::fromLatin1(month);
    s.MusicYear = QString::fromLatin1(year);
}

} // namespace tl::test
