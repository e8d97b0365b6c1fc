/*
 * Formats a LocalMoment into short English texts by DatePattern without allocating: FormatShort
 * writes characters into a fixed ShortText, and FormatMoment and FormatNow turn that into a
 * QString, the latter from a fresh clock reading.
 */
#include "platform/date_text.h"

#include <cstring>

namespace tl {

namespace {

constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

void Put(ShortText& t, char c) {
    // Stops one short of the buffer so the zero-filled last byte stays; characters beyond 15 are
    // dropped without notice.
    if (t.size < static_cast<int>(sizeof t.chars) - 1) t.chars[t.size++] = c;
}
void PutStr(ShortText& t, const char* s, int max = 64) {
    for (int i = 0; s[i] && i < max; ++i)
        Put(t, s[i]);
}
// Writes exactly the last two digits with a leading zero: 5 gives "05", 123 gives "23".
void Put2(ShortText& t, int v) {
    Put(t, static_cast<char>('0' + (v / 10) % 10));
    Put(t, static_cast<char>('0' + v % 10));
}
// Writes one digit below 10 and two from 10 on, so 5 gives "5" and 12 gives "12".
void PutN(ShortText& t, int v) {
    if (v >= 10) Put(t, static_cast<char>('0' + (v / 10) % 10));
    Put(t, static_cast<char>('0' + v % 10));
}
// Midnight and noon map to 12: hour 0 gives 12, hour 13 gives 1.
int Hour12(int h) {
    const int r = h % 12;
    return r == 0 ? 12 : r;
}
const char* Designator(int h) {
    return h < 12 ? "AM" : "PM";
}

} // namespace

const char* EnglishWeekdayName(int dayOfWeek) {
    // Out-of-range values wrap instead of indexing outside the table: -1 gives Saturday, 7 gives
    // Sunday.
    return kWeekdays[((dayOfWeek % 7) + 7) % 7];
}
const char* EnglishMonthName(int month) {
    // Month 0 wraps to December and 13 to January.
    return kMonths[((month - 1) % 12 + 12) % 12];
}

ShortText FormatShort(const LocalMoment& m, DatePattern p) {
    ShortText t;
    switch (p) {
    case DatePattern::hh:
        Put2(t, m.hour);
        break;
    case DatePattern::hhAMPM:
        Put2(t, Hour12(m.hour));
        Put(t, ' ');
        PutStr(t, Designator(m.hour));
        break;
    case DatePattern::hAMPM:
        PutN(t, Hour12(m.hour));
        Put(t, ' ');
        PutStr(t, Designator(m.hour));
        break;
    case DatePattern::n:
        PutN(t, m.minute);
        break;
    case DatePattern::nn:
        Put2(t, m.minute);
        break;
    case DatePattern::ss:
        Put2(t, m.second);
        break;
    case DatePattern::hhColonMm:
        Put2(t, m.hour);
        Put(t, ':');
        Put2(t, m.minute);
        break;
    case DatePattern::mm:
        Put2(t, m.month);
        break;
    case DatePattern::dd:
        Put2(t, m.day);
        break;
    case DatePattern::ddd:
        // The limit of 3 cuts the full name to its first three letters.
        PutStr(t, EnglishWeekdayName(m.dayOfWeek), 3);
        break;
    case DatePattern::dddd:
        PutStr(t, EnglishWeekdayName(m.dayOfWeek));
        break;
    case DatePattern::mmmm:
        PutStr(t, EnglishMonthName(m.month));
        break;
    case DatePattern::yyyy:
        // Century, then year within it, so year 2026 gives "2026" and year 5 gives "0005".
        Put2(t, (m.year / 100) % 100);
        Put2(t, m.year % 100);
        break;
    case DatePattern::AMPM:
        PutStr(t, Designator(m.hour));
        break;
    }
    return t;
}

QString FormatMoment(const LocalMoment& m, DatePattern p) {
    const ShortText t = FormatShort(m, p);
    return QString::fromLatin1(t.chars, t.size);
}

QString FormatNow(const IClock& clock, DatePattern p) {
    return FormatMoment(clock.Now(), p);
}

} // namespace tl
