// The sound service never prints, whatever it is asked to play: tl_play plays each input in a process of its own and
// its standard error is checked. The MP3 files are real ones, written here with libsndfile.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace tl {
namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Half a second of 440 Hz as MPEG layer III, as an encoder writes it (an Info frame, then the sound's frames).
bool WriteMp3(const QString& path) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / 44100));
    const bool ok = sf_writef_float(f, samples.data(), 22050) == 22050;
    sf_close(f);
    return ok;
}

// Bytes that are no sound, the same on every run.
QByteArray Noise(int size) {
    QByteArray bytes(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

// An ID3v2 tag of `padding` zero bytes and no frames.
QByteArray Id3Tag(char padding, char version = 3) {
    QByteArray tag("ID3", 3);
    tag.append(version);
    tag.append(QByteArray(5, '\0'));
    tag.append(padding);
    tag.append(QByteArray(padding, '\0'));
    return tag;
}

// A WAV header declaring MPEG layer III audio (format 0x55), its data chunk `data`.
QByteArray WavOfMpeg(const QByteArray& data) {
    QByteArray fmt;
    auto le = [](QByteArray& b, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    le(fmt, 0x55, 2);
    le(fmt, 1, 2);
    le(fmt, 44100, 4);
    le(fmt, 16000, 4);
    le(fmt, 1, 2);
    le(fmt, 0, 2);
    le(fmt, 12, 2);
    fmt.append(QByteArray(12, '\0'));
    QByteArray body("WAVEfmt ");
    le(body, static_cast<std::uint32_t>(fmt.size()), 4);
    body += fmt;
    body += "data";
    le(body, static_cast<std::uint32_t>(data.size()), 4);
    body += data;
    QByteArray wav("RIFF");
    le(wav, static_cast<std::uint32_t>(body.size()), 4);
    return wav + body;
}

struct QuietCase {
    const char* what;
    QByteArray bytes;  // the file's content
    const char* name;  // percent-encoded, relative to the folder; the file is written as `file`
    bool playsDefault; // the default sound stands in for it
};

// Guards the promise of silence on inputs that made libmpg123 or Qt print ("Giving up searching valid MPEG header",
// "Note: Illegal Audio-MPEG-Header", "ID3v2: unrealistic small tag", "Broken filename passed to function"), and real
// MP3s still playing: each input plays (its own sound or the default) and nothing reaches standard error.
TEST(SoundQuietTest, NothingReachesStandardErrorWhateverIsPlayed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mp3Path = dir.filePath(QStringLiteral("real.mp3"));
    ASSERT_TRUE(WriteMp3(mp3Path));
    const QByteArray mp3 = ReadBytes(mp3Path);
    ASSERT_TRUE(mp3.startsWith("\xff\xfb"));
    const QByteArray sync("\xff\xfb\x90\x00", 4); // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: a frame of 417 bytes

    const std::vector<QuietCase> cases = {
        {"an MPEG frame's sync, then zeros", sync + QByteArray(200000, '\0'), "file", true},
        {"one MPEG frame header, then noise", sync + Noise(3000), "file", true},
        {"an ID3 tag, an MPEG frame's sync, then zeros", Id3Tag(10) + sync + QByteArray(100000, '\0'), "file", true},
        {"a WAV declaring MPEG audio, zeros as its data", WavOfMpeg(QByteArray(100000, '\0')), "file", true},
        {"an empty ID3v2.4 tag before a real MP3", Id3Tag(0, 4) + mp3, "file", true},
        {"a real MP3", mp3, "file", false},
        {"a real MP3 after an ID3 tag", Id3Tag(10) + mp3, "file", false},
        {"a real MP3 in a WAV", WavOfMpeg(mp3), "file", false},
        {"a real MP3, its name cut by a NUL", mp3, "file%00.txt", true},
        {"a real MP3, a NUL after its name", mp3, "file%00", true},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("file"));
        ASSERT_TRUE(WriteBytes(file, c.bytes));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        QProcess player;
        player.setProcessEnvironment(env);
        const QByteArray name = QFile::encodeName(dir.path()).toPercentEncoding("/") + "/" + c.name;
        player.start(QStringLiteral(TL_PLAY), {QStringLiteral("--percent"), QString::fromLatin1(name)});
        ASSERT_TRUE(player.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(player.readAllStandardOutput());
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(player.readAllStandardError().toStdString(), std::string());
        EXPECT_EQ(player.exitCode(), 0); // something played
        EXPECT_TRUE(out.contains(c.playsDefault ? QStringLiteral(" default=1 ") : QStringLiteral(" default=0 ")));
        EXPECT_TRUE(out.contains(QStringLiteral(" heard=1 ")));
    }
}

} // namespace
} // namespace tl
