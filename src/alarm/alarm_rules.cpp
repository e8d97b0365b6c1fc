#include "alarm/alarm_rules.h"

#include "platform/convert.h"
#include "platform/date_text.h"

namespace tl {

namespace {

QString TimePart(const Settings& s) {
    return QString::number(s.MusicHour) + u':' + QString::number(s.MusicMin) + u':' + QString::number(s.MusicSec);
}

QString DatePart(const Settings& s) {
    return QStringLiteral("   ") + s.MusicYear + u'/' + s.MusicMonth + QStringLiteral("    ") + s.MusicDay;
}

// The present moment's texts as the alarm compares them.
struct Present {
    QString hour;   // first two characters of "hh AMPM"
    QString minute; // "n"
    QString second; // "ss"
    QString designator, weekday, month, year;
};

Present Read(const IClock& clock) {
    const LocalMoment m = clock.Now();
    return {FormatMoment(m, DatePattern::hhAMPM).left(2),
            FormatMoment(m, DatePattern::n),
            FormatMoment(m, DatePattern::ss),
            FormatMoment(m, DatePattern::AMPM),
            FormatMoment(m, DatePattern::dddd),
            FormatMoment(m, DatePattern::mmmm),
            FormatMoment(m, DatePattern::yyyy)};
}

bool SameDay(const Settings& s, const Present& p) {
    return p.weekday == s.MusicDay && p.month == s.MusicMonth && p.year == s.MusicYear;
}

// Stored number against a present text: -1, 0, 1 as stored < = > present; nullopt when the text is no number.
std::optional<int> Cmp(int stored, const QString& present) {
    const auto c = CompareTextToNumber(present, stored);
    if (!c) return std::nullopt;
    return -*c;
}

// Hours on the 12-hour clock, where 12 comes before 1: 12 AM is the first hour of the day and 12 PM the first of
// the afternoon. Compared as 12, an 11:00 AM alarm would count as past at 00:30 and be dropped at start-up.
std::optional<int> CmpHour(int stored, const QString& present) {
    const auto p = TextToNumber(present);
    if (!p) return std::nullopt;
    const double s12 = stored == 12 ? 0 : stored;
    const double p12 = *p == 12 ? 0 : *p;
    return s12 < p12 ? -1 : (s12 > p12 ? 1 : 0);
}

bool Is(std::optional<int> c, int want) {
    return c && *c == want;
}

} // namespace

QString AlarmStatusText(const Settings& s) {
    return QStringLiteral("alarm set to: ") + TimePart(s) + u' ' + s.MusicAMPM + DatePart(s);
}

QString AlarmSnoozeStatusText(const Settings& s) {
    return QStringLiteral("alarm set to: ") + TimePart(s) + DatePart(s);
}

bool CheckIfBefore(const Settings& s, const IClock& clock) {
    {
        const Present p = Read(clock);
        if (SameDay(s, p) && Is(CmpHour(s.MusicHour, p.hour), -1) && s.MusicAMPM == p.designator) return true;
    }
    {
        const Present p = Read(clock);
        if (SameDay(s, p) && Is(CmpHour(s.MusicHour, p.hour), 0) && s.MusicAMPM == p.designator &&
            Is(Cmp(s.MusicMin, p.minute), -1))
            return true;
    }
    {
        const Present p = Read(clock);
        if (SameDay(s, p) && Is(CmpHour(s.MusicHour, p.hour), 0) && s.MusicAMPM == p.designator &&
            Is(Cmp(s.MusicMin, p.minute), 0) && Is(Cmp(s.MusicSec, p.second), -1))
            return true;
    }
    {
        const Present p = Read(clock);
        if (SameDay(s, p) && Is(CmpHour(s.MusicHour, p.hour), 0) && Is(Cmp(s.MusicMin, p.minute), 0) &&
            Is(Cmp(s.MusicSec, p.second), 0) && s.MusicAMPM != p.designator)
            return true;
    }
    return false;
}

} // namespace tl
