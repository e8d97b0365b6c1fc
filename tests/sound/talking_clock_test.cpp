// The hourly chime and the spoken time against a fake clock and a recording sound service.
#include "sound/talking_clock.h"

#include "platform/paths.h"
#include "support/recording_sound.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace tl {
namespace {

const QString kFolder = QStringLiteral("/opt/tl");

QString Wave(const char* name) {
    return kFolder + QStringLiteral("/wave/") + QLatin1String(name) + QStringLiteral(".WAV");
}

QStringList Waves(const std::vector<const char*>& names) {
    QStringList files;
    for (const char* n : names)
        files << Wave(n);
    return files;
}

void ExpectAllSync(const RecordingSound& sound) {
    for (const auto& call : sound.Calls())
        EXPECT_EQ(call.flags, kSoundSync) << call.fileName.toStdString();
}

struct SayCase {
    int hour;
    int minute;
    std::vector<const char*> words;
};

// Guards the hour on the 12-hour clock, every minute band (1..20, tens with and without units) and the file names'
// exact case, "pm" included.
TEST(TalkingClockTest, SaysEachTimeWithTheRightFiles) {
    const std::vector<SayCase> cases = {
        {22, 5, {"time", "10", "5", "pm"}},
        {7, 45, {"time", "7", "40", "5", "AM"}},
        {15, 17, {"time", "3", "17", "pm"}},
        {15, 30, {"time", "3", "30", "pm"}},
        {0, 0, {"time", "12", "AM"}},
        {12, 0, {"time", "12", "pm"}},
        {13, 0, {"time", "1", "pm"}},
        {9, 1, {"time", "9", "1", "AM"}},
        {9, 9, {"time", "9", "9", "AM"}},
        {9, 20, {"time", "9", "20", "AM"}},
        {9, 21, {"time", "9", "20", "1", "AM"}},
        {9, 29, {"time", "9", "20", "9", "AM"}},
        {23, 40, {"time", "11", "40", "pm"}},
        {11, 59, {"time", "11", "50", "9", "AM"}},
    };
    for (const SayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        FakeClock clock(2026, 3, 14, c.hour, c.minute, 30);
        RecordingSound sound;
        SayTime(clock, sound, kFolder);
        EXPECT_EQ(sound.Files(), Waves(c.words));
        ExpectAllSync(sound);
    }
}

struct RolloverCase {
    int hour;
    std::vector<const char*> words;
};

// Guards reading the clock once per step, after the words before it have played: the hour said is the one before
// the turn, the minutes and designator those after it.
TEST(TalkingClockTest, ReadsTheClockAfreshAfterEachWord) {
    const std::vector<RolloverCase> cases = {
        {10, {"time", "10", "AM"}}, // ends at 11:00 AM: no minute word
        {11, {"time", "11", "pm"}}, // ends at 12:00 PM
        {23, {"time", "11", "AM"}}, // ends at midnight, the next day
    };
    for (const RolloverCase& c : cases) {
        SCOPED_TRACE(c.hour);
        FakeClock clock;
        clock.Set(2026, 3, 14, c.hour, 59, 58, 500);
        RecordingSound sound;
        sound.OnPlay([&clock](const QString&, unsigned) { clock.AdvanceSeconds(1); });
        SayTime(clock, sound, kFolder);
        EXPECT_EQ(sound.Files(), Waves(c.words));
    }
}

struct ReaderCase {
    const char* hour;
    const char* minute;
    const char* designator;
    std::vector<const char*> words;
};

// Guards texts the clock cannot produce: an unknown designator (or one in the wrong case) says nothing after the
// minutes, and an hour or minute that is not a number is skipped without ending the announcement.
TEST(TalkingClockTest, SaysOnlyWhatTheTextsMatch) {
    const std::vector<ReaderCase> cases = {
        {"3 XM", "17", "XM", {"time", "3", "17"}},   {"3 PM", "5", "pm", {"time", "3", "5"}},
        {"ab", "x", "AM", {"time", "AM"}},           {"0 AM", "60", "PM", {"time", "pm"}},
        {"12", "45", "", {"time", "12", "40", "5"}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.hour);
        const TimeReader reader = [&c](DatePattern p) {
            switch (p) {
            case DatePattern::hAMPM:
                return QString::fromLatin1(c.hour);
            case DatePattern::n:
                return QString::fromLatin1(c.minute);
            case DatePattern::AMPM:
                return QString::fromLatin1(c.designator);
            default:
                ADD_FAILURE() << "unexpected pattern " << static_cast<int>(p);
                return QString();
            }
        };
        RecordingSound sound;
        SayTime(reader, sound, kFolder);
        EXPECT_EQ(sound.Files(), Waves(c.words));
        ExpectAllSync(sound);
    }
}

// Records yields and plays into one log, so the order between them shows.
class LoggingPump final : public IEventPump {
public:
    explicit LoggingPump(QStringList& log) : m_log(log) {}
    void DoEvents() override { m_log << QStringLiteral("events"); }

private:
    QStringList& m_log;
};

struct HourlyCase {
    int minute;
    int second;
    bool hourlyPlay;
    bool plays;
};

// Guards the chime's condition (minute 0 and second 0 and the option on) and that it yields once before a
// synchronous play of the chosen file, and does nothing at all otherwise.
TEST(CheckHourlyTest, ChimesOnlyOnTheHourWhenOn) {
    const QString chime = QStringLiteral("/home/u/chime.wav");
    const std::vector<HourlyCase> cases = {
        {0, 0, true, true}, {0, 1, true, false}, {1, 0, true, false}, {0, 0, false, false}, {30, 0, true, false},
    };
    for (const HourlyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minute << ":" << c.second << " on=" << c.hourlyPlay);
        FakeClock clock(2026, 3, 14, 15, c.minute, c.second);
        QStringList log;
        LoggingPump pump(log);
        RecordingSound sound;
        sound.OnPlay([&log](const QString& file, unsigned flags) {
            log << QStringLiteral("play %1 %2").arg(file).arg(flags == kSoundSync ? "sync" : "other");
        });
        CheckHourly(clock, pump, sound, c.hourlyPlay, chime);
        const QStringList expected =
            c.plays ? QStringList{QStringLiteral("events"), QStringLiteral("play /home/u/chime.wav sync")}
                    : QStringList{};
        EXPECT_EQ(log, expected);
    }
}

// Guards against a "played already this hour" memory: the caller decides how often to ask.
TEST(CheckHourlyTest, ChimesOnEveryCallWhileTheConditionHolds) {
    FakeClock clock(2026, 3, 14, 0, 0, 0);
    QStringList log;
    LoggingPump pump(log);
    RecordingSound sound;
    for (int i = 0; i < 3; ++i)
        CheckHourly(clock, pump, sound, true, QStringLiteral("/c.wav"));
    EXPECT_EQ(sound.Calls().size(), 3u);
    EXPECT_EQ(log.size(), 3);
}

} // namespace
} // namespace tl
