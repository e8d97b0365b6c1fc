// The real sound service on SDL's dummy driver, which consumes samples in real time without a device; the files are
// real WAVs written here with libsndfile.
#include "platform/sdl_sound.h"

#include "platform/paths.h"
#include "sound/talking_clock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace tl {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

Ms Since(SteadyClock::time_point start) {
    return std::chrono::duration_cast<Ms>(SteadyClock::now() - start);
}

// A sine at half scale, `format` being one of libsndfile's WAV subtypes.
bool WriteWav(const QString& path, double seconds, int rate, int channels, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<float> data(static_cast<size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i * channels + c)] =
                static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate));
    }
    const bool ok = sf_writef_float(f, data.data(), frames) == frames;
    sf_close(f);
    return ok;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A canonical 44-byte header of 16-bit mono 44.1 kHz PCM claiming `dataBytes` of samples.
QByteArray WavHeader(std::uint32_t dataBytes) {
    QByteArray h;
    auto u32 = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&h](std::uint16_t v) {
        h.append(static_cast<char>(v & 0xff));
        h.append(static_cast<char>(v >> 8));
    };
    h.append("RIFF");
    u32(dataBytes + 36);
    h.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    h.append("data");
    u32(dataBytes);
    return h;
}

long ThreadCount() {
#ifdef __linux__
    long n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
#else
    return 0;
#endif
}

long RssKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

class SdlSoundTest : public testing::Test {
protected:
    void SetUp() override {
        qputenv("SDL_AUDIODRIVER", "dummy");
        ASSERT_TRUE(m_dir.isValid());
        m_tone = Path("tone.wav");
        ASSERT_TRUE(WriteWav(m_tone, 0.6, 44100, 1, SF_FORMAT_PCM_16));
    }
    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // The tone of our own, so bounds do not depend on the desktop's bell.
    static SdlSoundOptions ToneOnly() {
        SdlSoundOptions o;
        o.useThemeBell = false;
        return o;
    }

    QTemporaryDir m_dir;
    QString m_tone;
};

struct FormatCase {
    const char* name;
    int rate;
    int channels;
    int format;
};

// Guards playing at the file's own speed whatever its rate and sample format (a wrong conversion plays too fast or
// too slow), returning only once the last sample has been consumed, and not long after.
TEST_F(SdlSoundTest, SyncPlayLastsTheFilesLength) {
    const std::vector<FormatCase> cases = {
        {"44k mono 16-bit", 44100, 1, SF_FORMAT_PCM_16},
        {"8k stereo 8-bit", 8000, 2, SF_FORMAT_PCM_U8},
        {"48k stereo float", 48000, 2, SF_FORMAT_FLOAT},
        {"22k 4-channel 24-bit", 22050, 4, SF_FORMAT_PCM_24},
    };
    SdlSound sound;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Path(c.name);
        ASSERT_TRUE(WriteWav(file, 0.6, c.rate, c.channels, c.format));
        const auto start = SteadyClock::now();
        sound.Play(file, kSoundSync);
        const Ms took = Since(start);
        EXPECT_GE(took, 600ms);
        EXPECT_LE(took, 840ms);
        const SdlSound::LastPlay last = sound.Last();
        EXPECT_TRUE(last.started);
        EXPECT_FALSE(last.usedDefault);
        EXPECT_EQ(last.rate, c.rate);
        EXPECT_EQ(last.channels, std::min(c.channels, 2));
        EXPECT_TRUE(last.startLatency.has_value());
        EXPECT_FALSE(sound.IsPlaying());
    }
}

// Guards async returning at once (the median of a few calls, so one scheduling hiccup on a busy machine does not
// count) yet still playing the whole sound, and closing the device once done.
TEST_F(SdlSoundTest, AsyncReturnsAtOnceAndPlaysToTheEnd) {
    SdlSound sound;
    std::vector<Ms> calls;
    SteadyClock::time_point lastStart;
    for (int i = 0; i < 5; ++i) {
        lastStart = SteadyClock::now();
        sound.Play(m_tone, kSoundAsync);
        calls.push_back(Since(lastStart));
        EXPECT_TRUE(sound.IsPlaying());
    }
    std::sort(calls.begin(), calls.end());
    EXPECT_LT(calls[2], 50ms);
    EXPECT_LT(calls.back(), 300ms);
    ASSERT_TRUE(sound.WaitIdle(3000ms));
    EXPECT_GE(Since(lastStart), 600ms);
    EXPECT_FALSE(sound.IsPlaying());
}

// Guards a new play cutting off the one still playing rather than waiting for it or playing over it.
TEST_F(SdlSoundTest, NewPlayCutsOffThePreviousOne) {
    const QString longFile = Path("long.wav");
    ASSERT_TRUE(WriteWav(longFile, 3.0, 44100, 1, SF_FORMAT_PCM_16));
    SdlSound sound;
    const auto start = SteadyClock::now();
    sound.Play(longFile, kSoundAsync);
    sound.Play(m_tone, kSoundSync);
    EXPECT_LT(Since(start), 1000ms);
    EXPECT_FALSE(sound.IsPlaying());

    sound.Play(longFile, kSoundAsync);
    sound.Play(m_tone, kSoundAsync);
    ASSERT_TRUE(sound.WaitIdle(3000ms));
    EXPECT_LT(Since(start), 2000ms);
}

// Guards every kind of unplayable file: each plays the default tone (no hang, no crash, no silence) and returns
// within the tone's length plus a margin.
TEST_F(SdlSoundTest, UnplayableFilesPlayTheDefaultTone) {
    QByteArray valid;
    {
        QFile f(m_tone);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        valid = f.readAll();
    }
    ASSERT_TRUE(WriteBytes(Path("empty.wav"), {}));
    ASSERT_TRUE(WriteBytes(Path("header_cut.wav"), valid.left(20)));
    ASSERT_TRUE(WriteBytes(Path("no_samples.wav"), WavHeader(0)));
    ASSERT_TRUE(WriteBytes(Path("text.wav"), "This is not a sound.\nJust some text renamed.\n"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.wav")));

    const std::vector<QString> files = {
        QString(),        Path("missing.wav"), Path("empty.wav"), Path("header_cut.wav"), Path("no_samples.wav"),
        Path("text.wav"), Path("folder.wav"),
    };
    const Ms tone = SdlSound::DefaultToneLength();
    SdlSound sound(ToneOnly());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto start = SteadyClock::now();
        sound.Play(file, kSoundSync);
        const Ms took = Since(start);
        EXPECT_GE(took, tone);
        EXPECT_LE(took, tone + 300ms);
        EXPECT_TRUE(sound.Last().started);
        EXPECT_TRUE(sound.Last().usedDefault);
    }
}

// Guards a file whose samples end early: it plays what is there and stops, without waiting for the length its
// header claims.
TEST_F(SdlSoundTest, TruncatedSamplesPlayWhatIsThere) {
    QFile f(m_tone);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    ASSERT_TRUE(WriteBytes(Path("cut.wav"), bytes.left(bytes.size() / 2)));
    SdlSound sound(ToneOnly());
    const auto start = SteadyClock::now();
    sound.Play(Path("cut.wav"), kSoundSync);
    const Ms took = Since(start);
    EXPECT_GE(took, 300ms);
    EXPECT_LE(took, 500ms);
    EXPECT_FALSE(sound.Last().usedDefault);
}

// Guards huge files: nothing reads 2 GB into memory, a header claiming hours ends at the length cap, and 2 GB of
// zeros is no sound at all.
TEST_F(SdlSoundTest, HugeFilesNeitherHangNorFillMemory) {
    constexpr std::uint32_t kData = 2'000'000'000u;
    const QString huge = Path("huge.wav");
    ASSERT_TRUE(WriteBytes(huge, WavHeader(kData)));
    std::filesystem::resize_file(QFile::encodeName(huge).toStdString(), 44ull + kData);
    const QString zeros = Path("zeros.wav");
    ASSERT_TRUE(WriteBytes(zeros, {}));
    std::filesystem::resize_file(QFile::encodeName(zeros).toStdString(), 2ull << 30);

    const long rssBefore = RssKb();
    {
        SdlSound sound;
        const auto start = SteadyClock::now();
        sound.Play(huge, kSoundAsync);
        EXPECT_LT(Since(start), 300ms); // reading 2 GB would take seconds
        EXPECT_FALSE(sound.Last().usedDefault);
    }
    SdlSoundOptions capped = ToneOnly();
    capped.maxLength = 1000ms;
    SdlSound sound(capped);
    auto start = SteadyClock::now();
    sound.Play(huge, kSoundSync);
    Ms took = Since(start);
    EXPECT_GE(took, 1000ms);
    EXPECT_LE(took, 1300ms);

    start = SteadyClock::now();
    sound.Play(zeros, kSoundSync);
    took = Since(start);
    EXPECT_TRUE(sound.Last().usedDefault);
    EXPECT_LE(took, SdlSound::DefaultToneLength() + 300ms);
    EXPECT_LT(RssKb() - rssBefore, 64 * 1024);
}

// Guards the headless machine: with no audio driver every call returns at once, and the failure is remembered
// until the retry delay has passed.
TEST_F(SdlSoundTest, NoAudioDeviceReturnsAtOnce) {
    qputenv("SDL_AUDIODRIVER", "no_such_driver");
    SdlSound remembering;
    SdlSoundOptions eager;
    eager.retryAfter = 0ms;
    SdlSound retrying(eager);
    for (SdlSound* sound : {&remembering, &retrying}) {
        const auto start = SteadyClock::now();
        sound->Play(m_tone, kSoundSync);
        sound->Play(m_tone, kSoundSync);
        EXPECT_LT(Since(start), 50ms);
        EXPECT_FALSE(sound->Last().started);
    }

    // The device is back: only the one allowed to retry at once tries again.
    qputenv("SDL_AUDIODRIVER", "dummy");
    auto start = SteadyClock::now();
    remembering.Play(m_tone, kSoundSync);
    EXPECT_LT(Since(start), 50ms);
    EXPECT_FALSE(remembering.Last().started);
    start = SteadyClock::now();
    retrying.Play(m_tone, kSoundSync);
    EXPECT_GE(Since(start), 600ms);
    EXPECT_TRUE(retrying.Last().started);
}

// Guards the shipped sound files: every name the talking clock asks for exists in exactly that case beside the
// program, is a short mono 22050 Hz sound, and the alarm is about 3 s long.
TEST(ShippedSoundsTest, WordFilesAndAlarmAreThereAndShort) {
    QStringList names = {QStringLiteral("time"), QStringLiteral("30"), QStringLiteral("40"),
                         QStringLiteral("50"),   QStringLiteral("AM"), QStringLiteral("pm")};
    for (int n = 1; n <= 20; ++n)
        names << QString::number(n);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        SF_INFO info{};
        const QString path = JoinPath(QStringLiteral(TL_BUILD_DIR), "\\wave\\" + name + ".WAV");
        SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        sf_close(f);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.samplerate, 22050);
        EXPECT_GT(info.frames, 22050 / 10);
        EXPECT_LT(info.frames, 22050 * 3 / 2);
    }
    EXPECT_EQ(QDir(QStringLiteral(TL_BUILD_DIR "/wave")).entryList(QDir::Files).size(), names.size());
    SF_INFO alarm{};
    SNDFILE* f = sf_open(TL_BUILD_DIR "/alarm.wav", SFM_READ, &alarm);
    ASSERT_NE(f, nullptr);
    sf_close(f);
    EXPECT_NEAR(static_cast<double>(alarm.frames) / alarm.samplerate, 3.0, 0.5);
}

// Forwards to the real service and notes, for each word, whether its file played or the default sound stood in.
class NotingSound final : public ISound {
public:
    explicit NotingSound(SdlSound& real) : m_real(real) {}
    void Play(const QString& fileName, unsigned flags) override {
        m_real.Play(fileName, flags);
        m_played << (m_real.Last().usedDefault ? QStringLiteral("default") : QFileInfo(fileName).fileName());
    }
    QStringList m_played;

private:
    SdlSound& m_real;
};

// Guards the talking clock against the real files and service: every word of an announcement is a file that plays.
TEST_F(SdlSoundTest, TalkingClockSpeaksFromTheShippedFiles) {
    SdlSound real(ToneOnly());
    NotingSound sound(real);
    FakeClock clock(2026, 3, 14, 22, 45, 0);
    SayTime(clock, sound, QStringLiteral(TL_BUILD_DIR));
    EXPECT_EQ(sound.m_played, (QStringList{"time.WAV", "10.WAV", "40.WAV", "5.WAV", "pm.WAV"}));
}

#ifdef __linux__
// Guards the idle clock waking for audio: once a sound has ended, no audio thread is left running.
TEST_F(SdlSoundTest, NoThreadIsLeftBetweenSounds) {
    const long before = ThreadCount();
    SdlSound sound;
    sound.Play(m_tone, kSoundAsync);
    EXPECT_GT(ThreadCount(), before);
    ASSERT_TRUE(sound.WaitIdle(3000ms));
    EXPECT_EQ(ThreadCount(), before);
}
#endif

} // namespace
} // namespace tl
