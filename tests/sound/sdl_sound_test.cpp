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
#ifdef __linux__
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace tl {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Only a hang reaches it: every wait below ends in a few seconds at most when the service works.
constexpr Ms kHang = 60s;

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

// A canonical 44-byte header of 16-bit mono PCM claiming `dataBytes` of samples.
QByteArray WavHeader(std::uint32_t dataBytes, std::uint32_t rate = 44100) {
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
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    h.append("data");
    u32(dataBytes);
    return h;
}

// A header and `dataBytes` of zeros that take no disk space: a sound as long as the header says, all silence.
bool WriteSparseWav(const QString& path, std::uint32_t dataBytes, std::uint32_t rate = 44100) {
    if (!WriteBytes(path, WavHeader(dataBytes, rate))) return false;
    std::filesystem::resize_file(QFile::encodeName(path).toStdString(), 44ull + dataBytes);
    return true;
}

// Every frame libsndfile can decode from the file, whatever its header claims.
std::int64_t DecodableFrames(const QString& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f) return -1;
    std::vector<float> block(static_cast<size_t>(4096 * info.channels));
    std::int64_t frames = 0;
    for (sf_count_t got; (got = sf_readf_float(f, block.data(), 4096)) > 0;)
        frames += got;
    sf_close(f);
    return frames;
}

// Frames of the tone of our own, at the rate it was played at.
std::int64_t ToneFrames(const SdlSound::LastPlay& last) {
    return static_cast<std::int64_t>(last.rate) * SdlSound::DefaultToneLength().count() / 1000;
}

// Waits for the last play's sound to be handed more than `than` frames; false only on a hang.
bool AwaitFramesBeyond(const SdlSound& sound, std::int64_t than) {
    const auto giveUp = SteadyClock::now() + kHang;
    while (sound.Last().framesDelivered <= than) {
        if (SteadyClock::now() > giveUp) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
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

// A value from /proc/self/status (kB) or /proc/self/io (bytes); 0 when absent.
long long ProcValue(const char* file, const std::string& wanted) {
    std::ifstream in(file);
    std::string key;
    while (in >> key) {
        if (key == wanted) {
            long long value = 0;
            in >> value;
            return value;
        }
        in.ignore(4096, '\n');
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
        m_tenMinutes = Path("ten_minutes.wav");
        ASSERT_TRUE(WriteSparseWav(m_tenMinutes, 600u * 44100u * 2u));
    }
    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // The tone of our own, so what plays does not depend on the desktop's bell.
    static SdlSoundOptions ToneOnly() {
        SdlSoundOptions o;
        o.useThemeBell = false;
        return o;
    }

    QTemporaryDir m_dir;
    QString m_tone;       // 0.6 s, 44.1 kHz mono
    QString m_tenMinutes; // silence; outlasts any test, so it is surely still playing when a test looks
};

struct FormatCase {
    const char* name;
    int rate;
    int channels;
    int format;
};

// Guards playing at the file's own speed whatever its rate and sample format (a wrong conversion plays too fast or
// too slow), returning only once the last sample has been consumed, every frame handed over once and no more.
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
        EXPECT_GE(Since(start), 600ms);
        const SdlSound::LastPlay last = sound.Last();
        EXPECT_TRUE(last.started);
        EXPECT_FALSE(last.usedDefault);
        EXPECT_EQ(last.rate, c.rate);
        EXPECT_EQ(last.channels, std::min(c.channels, 2));
        EXPECT_TRUE(last.startLatency.has_value());
        EXPECT_EQ(last.frames, static_cast<std::int64_t>(0.6 * c.rate));
        EXPECT_EQ(last.framesDelivered, last.frames);
        EXPECT_TRUE(last.heard); // ended by being played out, not by giving up on a stalled device
        EXPECT_FALSE(sound.IsPlaying());
    }
}

// Guards async returning before its sound has played, yet still playing a sound to its very end, and closing the
// device once done.
TEST_F(SdlSoundTest, AsyncReturnsAtOnceAndPlaysToTheEnd) {
    SdlSound sound;
    sound.Play(m_tenMinutes, kSoundAsync);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_LT(sound.Last().framesDelivered, sound.Last().frames);

    const auto start = SteadyClock::now();
    sound.Play(m_tone, kSoundAsync);
    ASSERT_TRUE(sound.WaitIdle(kHang));
    EXPECT_GE(Since(start), 600ms);
    const SdlSound::LastPlay last = sound.Last();
    EXPECT_TRUE(last.heard);
    EXPECT_EQ(last.frames, 26460);
    EXPECT_EQ(last.framesDelivered, last.frames);
    EXPECT_FALSE(sound.IsPlaying());
}

// Guards a new play cutting off the one still playing rather than waiting for it or playing over it: the ten-minute
// sound's device would keep the service busy long after the new sound.
TEST_F(SdlSoundTest, NewPlayCutsOffThePreviousOne) {
    for (const unsigned flags : {kSoundSync, kSoundAsync}) {
        SCOPED_TRACE(flags == kSoundSync ? "sync" : "async");
        SdlSound sound;
        sound.Play(m_tenMinutes, kSoundAsync);
        const std::int64_t longFrames = sound.Last().frames;
        ASSERT_TRUE(AwaitFramesBeyond(sound, 0));
        sound.Play(m_tone, flags);
        if (flags == kSoundSync) {
            EXPECT_FALSE(sound.IsPlaying());
        }
        ASSERT_TRUE(sound.WaitIdle(kHang));
        EXPECT_TRUE(sound.Last().heard);
        EXPECT_EQ(sound.Last().framesDelivered, sound.Last().frames);
        EXPECT_LT(sound.FramesDelivered() - sound.Last().frames, longFrames);
    }
}

// Guards every kind of unplayable file: each plays the default tone, all of it and once (no hang, no crash, no
// silence); a pipe with no writer must not block the opening.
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

    std::vector<QString> files = {
        QString(),        Path("missing.wav"), Path("empty.wav"), Path("header_cut.wav"), Path("no_samples.wav"),
        Path("text.wav"), Path("folder.wav"),
    };
#ifdef __linux__
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.wav")).constData(), 0600), 0);
    files.push_back(Path("pipe.wav"));
#endif
    SdlSound sound(ToneOnly());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto start = SteadyClock::now();
        sound.Play(file, kSoundSync);
        EXPECT_GE(Since(start), SdlSound::DefaultToneLength());
        const SdlSound::LastPlay last = sound.Last();
        EXPECT_TRUE(last.started);
        EXPECT_TRUE(last.usedDefault);
        EXPECT_TRUE(last.heard);
        EXPECT_EQ(last.frames, ToneFrames(last));
        EXPECT_EQ(last.framesDelivered, last.frames);
    }
}

// Guards a file whose samples end early: it plays what is there and stops, without waiting for the length its
// header claims.
TEST_F(SdlSoundTest, TruncatedSamplesPlayWhatIsThere) {
    QFile f(m_tone);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    const QString cut = Path("cut.wav");
    ASSERT_TRUE(WriteBytes(cut, bytes.left(bytes.size() / 2)));
    const std::int64_t there = DecodableFrames(cut);
    ASSERT_GT(there, 0);
    SdlSound sound(ToneOnly());
    const auto start = SteadyClock::now();
    sound.Play(cut, kSoundSync);
    EXPECT_GE(Since(start), 300ms);
    const SdlSound::LastPlay last = sound.Last();
    EXPECT_FALSE(last.usedDefault);
    EXPECT_TRUE(last.heard);
    EXPECT_EQ(last.framesDelivered, there);
    EXPECT_LT(last.framesDelivered, 26460);
}

// Guards huge files: nothing reads 2 GB from disk or into memory, a header claiming hours ends at the length cap,
// and 2 GB of zeros is no sound at all.
TEST_F(SdlSoundTest, HugeFilesNeitherHangNorFillMemory) {
    constexpr std::uint32_t kData = 2'000'000'000u; // 6 hours
    const QString huge = Path("huge.wav");
    ASSERT_TRUE(WriteSparseWav(huge, kData));
    const QString zeros = Path("zeros.wav");
    ASSERT_TRUE(WriteBytes(zeros, {}));
    std::filesystem::resize_file(QFile::encodeName(zeros).toStdString(), 2ull << 30);

    const long long rssBefore = ProcValue("/proc/self/status", "VmRSS:");
    const long long readBefore = ProcValue("/proc/self/io", "rchar:");
    {
        SdlSound sound;
        sound.Play(huge, kSoundAsync);
        EXPECT_FALSE(sound.Last().usedDefault);
        EXPECT_EQ(sound.Last().frames, 15 * 60 * 44100);
    }
    EXPECT_LT(ProcValue("/proc/self/io", "rchar:") - readBefore, 64ll << 20);

    SdlSoundOptions capped = ToneOnly();
    capped.maxLength = 1000ms;
    SdlSound sound(capped);
    const auto start = SteadyClock::now();
    sound.Play(huge, kSoundSync);
    EXPECT_GE(Since(start), 1000ms);
    SdlSound::LastPlay last = sound.Last();
    EXPECT_TRUE(last.heard);
    EXPECT_EQ(last.frames, 44100);
    EXPECT_EQ(last.framesDelivered, 44100);

    sound.Play(zeros, kSoundSync);
    last = sound.Last();
    EXPECT_TRUE(last.usedDefault);
    EXPECT_TRUE(last.heard);
    EXPECT_EQ(last.framesDelivered, ToneFrames(last));
    EXPECT_LT(ProcValue("/proc/self/status", "VmRSS:") - rssBefore, 64 * 1024);
}

// Guards the headless machine: with no audio driver a synchronous play of a ten-minute sound returns without
// playing anything (waiting for it would outlast the test), and the failure is remembered until the retry delay
// has passed.
TEST_F(SdlSoundTest, NoAudioDeviceReturnsAtOnce) {
    qputenv("SDL_AUDIODRIVER", "no_such_driver");
    SdlSoundOptions remember;
    remember.retryAfter = std::chrono::hours(1);
    remember.syncWaitLimit = std::chrono::minutes(20);
    SdlSound remembering(remember);
    SdlSoundOptions eager = remember;
    eager.retryAfter = 0ms;
    SdlSound retrying(eager);
    for (SdlSound* sound : {&remembering, &retrying}) {
        for (int i = 0; i < 2; ++i) {
            sound->Play(m_tenMinutes, kSoundSync);
            EXPECT_FALSE(sound->Last().started);
            EXPECT_FALSE(sound->IsPlaying());
        }
        EXPECT_EQ(sound->FramesDelivered(), 0);
    }

    // The device is back: only the one allowed to retry at once tries again.
    qputenv("SDL_AUDIODRIVER", "dummy");
    remembering.Play(m_tone, kSoundSync);
    EXPECT_FALSE(remembering.Last().started);
    EXPECT_EQ(remembering.FramesDelivered(), 0);
    const auto start = SteadyClock::now();
    retrying.Play(m_tone, kSoundSync);
    EXPECT_GE(Since(start), 600ms);
    EXPECT_TRUE(retrying.Last().started);
    EXPECT_TRUE(retrying.Last().heard);
}

enum class Ending { ByItself, ByNextPlay, ByStop };

struct LongCase {
    const char* name;
    std::uint32_t dataBytes; // 16-bit mono
    std::uint32_t rate;
    Ending ending;
};

// Guards the window's thread against long sounds: a synchronous play returns after the wait limit, not before it,
// while the sound goes on playing; the rest is then heard to its end, or cut off by the next play or by Stop like
// any asynchronous sound.
TEST_F(SdlSoundTest, SyncPlayOfALongSoundReturnsAndPlaysOn) {
    const std::vector<LongCase> cases = {
        {"2 s, heard to the end", 2u * 44100u * 2u, 44100, Ending::ByItself},
        {"10 minutes, cut by the next play", 600u * 44100u * 2u, 44100, Ending::ByNextPlay},
        {"header claiming 37 hours, cut by Stop", 37u * 3600u * 8000u * 2u, 8000, Ending::ByStop},
    };
    SdlSoundOptions options = ToneOnly();
    options.syncWaitLimit = 300ms;
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Path(c.name);
        ASSERT_TRUE(WriteSparseWav(file, c.dataBytes, c.rate));
        SdlSound sound(options);
        const auto start = SteadyClock::now();
        sound.Play(file, kSoundSync);
        EXPECT_GE(Since(start), 300ms);
        EXPECT_TRUE(sound.IsPlaying());
        const SdlSound::LastPlay atReturn = sound.Last();
        EXPECT_FALSE(atReturn.usedDefault);
        // Capped at the longest a file plays.
        EXPECT_EQ(atReturn.frames, std::min<std::int64_t>(c.dataBytes / 2, 15ll * 60 * c.rate));
        EXPECT_TRUE(AwaitFramesBeyond(sound, atReturn.framesDelivered));

        switch (c.ending) {
        case Ending::ByItself: {
            ASSERT_TRUE(sound.WaitIdle(kHang));
            const SdlSound::LastPlay last = sound.Last();
            EXPECT_TRUE(last.heard);
            EXPECT_EQ(last.framesDelivered, last.frames);
            break;
        }
        case Ending::ByNextPlay:
            // Async: the 0.6 s tone outlasts this service's wait limit.
            sound.Play(m_tone, kSoundAsync);
            ASSERT_TRUE(sound.WaitIdle(kHang)); // the long sound's device is gone too
            EXPECT_TRUE(sound.Last().heard);
            EXPECT_LT(sound.FramesDelivered() - sound.Last().framesDelivered, atReturn.frames);
            break;
        case Ending::ByStop:
            sound.Stop();
            EXPECT_FALSE(sound.IsPlaying());
            ASSERT_TRUE(sound.WaitIdle(kHang));
            EXPECT_FALSE(sound.Last().heard);
            EXPECT_LT(sound.Last().framesDelivered, atReturn.frames);
            break;
        }
    }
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
// Guards the idle clock waking for audio: once the sounds have ended, no audio thread is left running.
TEST_F(SdlSoundTest, NoThreadIsLeftBetweenSounds) {
    const long before = ThreadCount();
    SdlSound sound;
    sound.Play(m_tenMinutes, kSoundAsync);
    EXPECT_GT(ThreadCount(), before);
    sound.Play(m_tone, kSoundSync);
    ASSERT_TRUE(sound.WaitIdle(kHang));
    EXPECT_EQ(ThreadCount(), before);
}
#endif

} // namespace
} // namespace tl
