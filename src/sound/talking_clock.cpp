#include "sound/talking_clock.h"

#include "platform/convert.h"
#include "platform/paths.h"

namespace tl {

namespace {

void PlayWord(ISound& sound, const QString& programFolder, const QString& word) {
    sound.Play(JoinPath(programFolder, QStringLiteral("\\wave\\") + word + QStringLiteral(".WAV")), kSoundSync);
}

void PlayNumber(ISound& sound, const QString& programFolder, int number) {
    PlayWord(sound, programFolder, QString::number(number));
}

bool ReadsAs(const QString& text, double number) {
    return TextEqualsNumber(text, number).value_or(false);
}

} // namespace

void CheckHourly(const IClock& clock, IEventPump& pump, ISound& sound, bool hourlyPlay, const QString& soundPath) {
    // Reading the clock has no effect of its own, so the switch is tested first: an idle tick stays cheap.
    if (!hourlyPlay || !IsChimeSecond(clock.Now())) return;
    pump.DoEvents();
    sound.Play(soundPath, kSoundSync);
}

void SayTime(const IClock& clock, ISound& sound, const QString& programFolder) {
    SayTime([&clock](DatePattern pattern) { return FormatNow(clock, pattern); }, sound, programFolder);
}

void SayTime(const TimeReader& readTime, ISound& sound, const QString& programFolder) {
    PlayWord(sound, programFolder, QStringLiteral("time"));

    // "9 PM" -> "9 ", "12 AM" -> "12": the hour as the 12-hour display shows it.
    const QString hour = readTime(DatePattern::hAMPM).left(2);
    for (int h = 1; h <= 12; ++h) {
        if (ReadsAs(hour, h)) {
            PlayNumber(sound, programFolder, h);
            break;
        }
    }

    // Read again: the hour's words took time, and the minute may have moved on.
    const std::optional<double> read = TextToNumber(readTime(DatePattern::n));
    const int minute = read && *read >= 0 && *read < 60 ? static_cast<int>(*read) : 0;
    if (minute >= 1 && minute <= 20) {
        PlayNumber(sound, programFolder, minute);
    } else if (minute > 20 && minute < 60) {
        const int tens = minute / 10 * 10;
        PlayNumber(sound, programFolder, tens);
        if (minute > tens) PlayNumber(sound, programFolder, minute - tens);
    }

    const QString designator = readTime(DatePattern::AMPM);
    if (designator == QLatin1String("AM")) {
        PlayWord(sound, programFolder, QStringLiteral("AM"));
    } else if (designator == QLatin1String("PM")) {
        PlayWord(sound, programFolder, QStringLiteral("pm"));
    }
}

} // namespace tl
