#pragma once
// Date and time texts by pattern. Names and designators are always English ("Wednesday", "Dec", "PM"), whatever
// the user's locale: the skins carry English weekday pictures and the alarm offers English names.

#include "platform/clock.h"

#include <QString>
#include <string_view>

namespace tl {

enum class DatePattern {
    hh,        // "21"
    hhAMPM,    // "09 PM"
    hAMPM,     // "9 PM"
    n,         // "5"
    nn,        // "05"
    ss,        // "03"
    hhColonMm, // "21:05"
    mm,        // month "12"
    dd,        // "09"
    ddd,       // "Wed"
    dddd,      // "Wednesday"
    mmmm,      // "December"
    yyyy,      // "2026"
    AMPM,      // "PM"
};

// Small text without allocation, for the display's 10 Hz path.
struct ShortText {
    char chars[16] = {};
    int size = 0;
    std::string_view View() const { return {chars, static_cast<size_t>(size)}; }
    char At(int i) const { return i < size ? chars[i] : '\0'; }
};

ShortText FormatShort(const LocalMoment& m, DatePattern p);
QString FormatMoment(const LocalMoment& m, DatePattern p);
// Reads the clock afresh for every call, as each text of the program is a reading of its own.
QString FormatNow(const IClock& clock, DatePattern p);

const char* EnglishWeekdayName(int dayOfWeek); // 0 = "Sunday"
const char* EnglishMonthName(int month);       // 1 = "January"

} // namespace tl
