#include "alarm/alarm_rules.h"

#include "platform/convert.h"
#include "platform/date_text.h"

#include <QDate>
#include <algorithm>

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

namespace {

bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Milliseconds since an arbitrary epoch, for ordering readings of the local clock.
std::int64_t MsOf(const LocalMoment& m) {
    const std::int64_t day = QDate(m.year, m.month, m.day).toJulianDay();
    return ((day * 24 + m.hour) * 60 + m.minute) * 60000LL + m.second * 1000LL + m.millisecond;
}

bool DayNamesMatch(const Settings& s, const QDate& d) {
    return d.isValid() && s.MusicDay == QLatin1String(EnglishWeekdayName(d.dayOfWeek() % 7)) &&
           s.MusicMonth == QLatin1String(EnglishMonthName(d.month())) &&
           s.MusicYear == QString::number(d.year()).rightJustified(4, u'0');
}

LocalMoment MomentOf(const QDate& d, int hour, int minute, int second) {
    LocalMoment m;
    m.year = d.year();
    m.month = d.month();
    m.day = d.day();
    m.hour = hour;
    m.minute = minute;
    m.second = second;
    m.dayOfWeek = d.dayOfWeek() % 7;
    return m;
}

// The stored time as hour 0..23, or nullopt when a field is out of range or the designator is not "AM"/"PM".
std::optional<int> Hour24(const Settings& s) {
    if (!InRange(s.MusicHour, 1, 12) || !InRange(s.MusicMin, 0, 59) || !InRange(s.MusicSec, 0, 59)) return {};
    if (s.MusicAMPM == QLatin1String("AM")) return s.MusicHour % 12;
    if (s.MusicAMPM == QLatin1String("PM")) return s.MusicHour % 12 + 12;
    return {};
}

} // namespace

bool AlarmMatches(const Settings& s, const LocalMoment& now) {
    return TextEqualsNumber(FormatMoment(now, DatePattern::hhAMPM).left(2), s.MusicHour).value_or(false) &&
           TextEqualsNumber(FormatMoment(now, DatePattern::nn), s.MusicMin).value_or(false) &&
           TextEqualsNumber(FormatMoment(now, DatePattern::ss), s.MusicSec).value_or(false) &&
           FormatMoment(now, DatePattern::dddd) == s.MusicDay && FormatMoment(now, DatePattern::mmmm) == s.MusicMonth &&
           FormatMoment(now, DatePattern::yyyy) == s.MusicYear && FormatMoment(now, DatePattern::AMPM) == s.MusicAMPM;
}

std::optional<LocalMoment> AlarmMomentOn(const Settings& s, int year, int month, int day) {
    const QDate d(year, month, day);
    const auto h = Hour24(s);
    if (!h || !DayNamesMatch(s, d)) return {};
    return MomentOf(d, *h, s.MusicMin, s.MusicSec);
}

std::int64_t WallMsBetween(const LocalMoment& from, const LocalMoment& to) {
    return MsOf(to) - MsOf(from);
}

std::optional<LocalMoment> AlarmPassedBetween(const Settings& s, const LocalMoment& previous, const LocalMoment& now) {
    const std::int64_t prevMs = MsOf(previous);
    const std::int64_t nowMs = MsOf(now);
    if (nowMs <= prevMs) return std::nullopt; // the clock stood still or was set back
    if (!Hour24(s)) return std::nullopt;
    // Newest day first: the latest moment is the one that counts (a fortnight asleep passes two Saturdays).
    const QDate today(now.year, now.month, now.day);
    const QDate first = std::max(QDate(previous.year, previous.month, previous.day), today.addDays(-366));
    for (QDate d = today; d.isValid() && d >= first; d = d.addDays(-1)) {
        const auto at = AlarmMomentOn(s, d.year(), d.month(), d.day());
        if (!at) continue;
        const std::int64_t alarmMs = MsOf(*at);
        if (alarmMs > prevMs && alarmMs <= nowMs) return at;
        if (alarmMs <= prevMs) break; // every earlier day's moment is earlier still
    }
    return std::nullopt;
}

FastSelectResult FastSelect(int entry, const LocalMoment& now) {
    static const int kMinutes[] = {0, 5, 10, 15, 20, 30, 45};
    const int n = InRange(entry, 0, 6) ? kMinutes[entry] : 0;
    FastSelectResult r;
    r.carry = now.minute + n > 59;
    const int total = now.hour * 60 + now.minute + n;
    const int dayMinutes = total % (24 * 60);
    const int h24 = dayMinutes / 60;
    r.minute = dayMinutes % 60;
    r.hour = h24 % 12 == 0 ? 12 : h24 % 12;
    r.pm = h24 >= 12;
    const QDate day = QDate(now.year, now.month, now.day).addDays(total >= 24 * 60 ? 1 : 0);
    if (day.isValid()) {
        r.weekday = QLatin1String(EnglishWeekdayName(day.dayOfWeek() % 7));
        r.month = QLatin1String(EnglishMonthName(day.month()));
        r.year = QString::number(day.year()).rightJustified(4, u'0');
    }
    return r;
}

bool EnteredTimeIsPast(const QString& hour, const QString& minute, const QString& second, bool pm, bool today,
                       const LocalMoment& now) {
    if (!today) return false;
    const auto h = TextToInt16(hour);
    const auto m = TextToInt16(minute);
    const auto sec = TextToInt16(second);
    if (!h || !m || !sec || !InRange(*h, 1, 12) || !InRange(*m, 0, 59) || !InRange(*sec, 0, 59)) return false;
    const int entered = ((*h % 12 + (pm ? 12 : 0)) * 60 + *m) * 60 + *sec;
    const int present = (now.hour * 60 + now.minute) * 60 + now.second;
    return entered < present;
}

bool SomeDayFromTodayCarries(const QString& weekday, const QString& month, const QString& year,
                             const LocalMoment& today) {
    int dayOfWeek = -1;
    for (int i = 0; i < 7; ++i)
        if (weekday == QLatin1String(EnglishWeekdayName(i))) dayOfWeek = i;
    int monthNumber = -1;
    for (int i = 1; i <= 12; ++i)
        if (month == QLatin1String(EnglishMonthName(i))) monthNumber = i;
    bool ok = false;
    const int yearNumber = year.toInt(&ok);
    // Only the year's own text: " 2002" or "+2002" is no year a day carries.
    if (dayOfWeek < 0 || monthNumber < 0 || !ok || QString::number(yearNumber).rightJustified(4, u'0') != year)
        return false;
    if (yearNumber < today.year || (yearNumber == today.year && monthNumber < today.month)) return false;
    const bool thisMonth = yearNumber == today.year && monthNumber == today.month;
    // The named month's days from today's (or its first) to its end.
    for (QDate d(yearNumber, monthNumber, thisMonth ? today.day : 1); d.isValid() && d.month() == monthNumber;
         d = d.addDays(1))
        if (d.dayOfWeek() % 7 == dayOfWeek) return true;
    return false;
}

void SnoozeAlarm(Settings& s, int minutes, const LocalMoment& today) {
    const int total = s.MusicMin + minutes;
    if (total <= 59) {
        s.MusicMin = static_cast<std::int16_t>(std::clamp(total, -32768, 32767));
        return;
    }
    const auto h = Hour24(s);
    if (!h) {
        // Fields that name no moment: the old arithmetic, which can never make them fire.
        s.MusicMin = static_cast<std::int16_t>(std::clamp(total - 60, -32768, 32767));
        s.MusicHour = static_cast<std::int16_t>(std::clamp(s.MusicHour + 1, -32768, 32767));
        return;
    }
    int dayMinutes = *h * 60 + total;
    const bool pastMidnight = dayMinutes >= 24 * 60;
    dayMinutes %= 24 * 60;
    const int h24 = dayMinutes / 60;
    s.MusicMin = static_cast<std::int16_t>(dayMinutes % 60);
    s.MusicHour = static_cast<std::int16_t>(h24 % 12 == 0 ? 12 : h24 % 12);
    s.MusicAMPM = h24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    if (!pastMidnight) return;
    // The alarm's own day: the latest day up to today that carries its names.
    const QDate base(today.year, today.month, today.day);
    for (int back = 0; back < 7; ++back) {
        const QDate d = base.addDays(-back);
        if (!DayNamesMatch(s, d)) continue;
        const QDate next = d.addDays(1);
        s.MusicDay = QLatin1String(EnglishWeekdayName(next.dayOfWeek() % 7));
        s.MusicMonth = QLatin1String(EnglishMonthName(next.month()));
        s.MusicYear = QString::number(next.year()).rightJustified(4, u'0');
        return;
    }
    // No day of the last week carries its names: at least the weekday moves on.
    for (int i = 0; i < 7; ++i)
        if (s.MusicDay == QLatin1String(EnglishWeekdayName(i))) {
            s.MusicDay = QLatin1String(EnglishWeekdayName(i + 1));
            break;
        }
}

} // namespace tl
