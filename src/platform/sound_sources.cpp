#include "platform/sound_sources.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

namespace tl {

namespace {

constexpr int kToneRate = 22050;
constexpr int kToneMs = 250;
constexpr double kToneHz = 880.0;
constexpr double kToneLevel = 0.3;

// Rates and channel counts outside these come from broken headers, not from sounds.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 64;

// MPEG audio. libsndfile hands a file to libmpg123 when its audio (after any ID3v2 tags) starts with the sync bits of
// an MPEG frame, or when it is a WAV that says it holds MPEG audio; libmpg123 then writes its complaints about a file
// that is no such thing to standard error ("Giving up searching valid MPEG header", "Illegal Audio-MPEG-Header"), and
// no call of libsndfile's reaches its handle to quiet it. So such a file is opened only when its audio starts with a
// frame that the next frame (or the file's end, or an ID3v1 tag) follows, which any encoder writes; anything else is
// refused here, as libsndfile would refuse it after the noise.
struct MpegFrame {
    int version; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer;   // 1, 2 or 3
    int rate;
    int length; // in bytes, the header included
};

std::optional<MpegFrame> ParseMpegFrame(const unsigned char* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version = (h[1] >> 3) & 3;
    const int layer = 4 - ((h[1] >> 1) & 3);
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Reserved values, and the free bit rate, whose frames have no length of their own to check.
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
    static constexpr int kKbps[2][3][15] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                             {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                             {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                            {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = kKbps[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
    const int padding = (h[2] >> 1) & 1;
    int length = 0;
    if (layer == 1)
        length = (12 * bitrate / rate + padding) * 4;
    else if (layer == 3 && !mpeg1)
        length = 72 * bitrate / rate + padding;
    else
        length = 144 * bitrate / rate + padding;
    return MpegFrame{version, layer, rate, length};
}

bool ReadAt(int fd, std::int64_t offset, unsigned char* out, size_t n) {
    return ::pread(fd, out, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
}

// Where the audio starts after the ID3v2 tags at `offset`; nullopt for a tag libmpg123 would complain about.
std::optional<std::int64_t> SkipId3v2(int fd, std::int64_t offset) {
    for (int tags = 0; tags < 16; ++tags) {
        unsigned char h[10];
        if (!ReadAt(fd, offset, h, sizeof h) || std::memcmp(h, "ID3", 3) != 0) return offset;
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80) return std::nullopt;
        const std::int64_t size = (std::int64_t{h[6]} << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
        if (size == 0) return std::nullopt;             // "unrealistic small tag"
        offset += 10 + size + ((h[5] & 0x10) ? 10 : 0); // a footer
    }
    return std::nullopt;
}

// Where a WAV's data starts when its format is MPEG (0x50, 0x55); -1 when the file is no such WAV, nullopt when it
// says MPEG but has no data chunk.
std::optional<std::int64_t> WavMpegData(int fd, std::int64_t offset) {
    unsigned char h[12];
    if (!ReadAt(fd, offset, h, sizeof h) || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0)
        return -1;
    bool mpeg = false;
    std::int64_t at = offset + 12;
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char c[10];
        if (!ReadAt(fd, at, c, 8)) break;
        const std::int64_t size = c[4] | (c[5] << 8) | (c[6] << 16) | (std::int64_t{c[7]} << 24);
        if (std::memcmp(c, "fmt ", 4) == 0 && ReadAt(fd, at + 8, c + 8, 2)) {
            const int tag = c[8] | (c[9] << 8);
            mpeg = tag == 0x50 || tag == 0x55;
        } else if (std::memcmp(c, "data", 4) == 0) {
            return mpeg ? at + 8 : -1;
        }
        at += 8 + size + (size & 1);
    }
    if (mpeg) return std::nullopt;
    return -1;
}

// False when libsndfile would hand the file to libmpg123 and the audio does not start with two frames in a row.
bool MpegStartsWell(int fd, std::int64_t fileSize) {
    const std::optional<std::int64_t> audio = SkipId3v2(fd, 0);
    if (!audio) return false;
    std::int64_t at = *audio;
    unsigned char h[4];
    if (!ReadAt(fd, at, h, sizeof h)) return true; // too short for anything MPEG: libsndfile's to refuse
    if (!(h[0] == 0xFF && (h[1] & 0xE0) == 0xE0)) {
        const std::optional<std::int64_t> data = WavMpegData(fd, at);
        if (!data) return false;
        if (*data < 0) return true; // no MPEG in sight
        at = *data;
        if (!ReadAt(fd, at, h, sizeof h)) return false;
    }
    const std::optional<MpegFrame> first = ParseMpegFrame(h);
    if (!first) return false;
    const std::int64_t next = at + first->length;
    if (next == fileSize) return true;
    if (!ReadAt(fd, next, h, sizeof h)) return false;
    if (std::memcmp(h, "TAG", 3) == 0) return true;
    const std::optional<MpegFrame> second = ParseMpegFrame(h);
    return second && second->version == first->version && second->layer == first->layer && second->rate == first->rate;
}

float Clean(float s) {
    if (!(s == s)) return 0.0f; // NaN
    return std::clamp(s, -1.0f, 1.0f);
}

class ToneSource final : public SoundSource {
public:
    ToneSource() {
        m_rate = kToneRate;
        m_channels = 1;
        m_frames = static_cast<std::int64_t>(kToneRate) * kToneMs / 1000;
        m_samples.resize(static_cast<size_t>(m_frames));
        const double fadeIn = 0.010 * kToneRate;
        const double fadeOut = 0.080 * kToneRate;
        for (std::int64_t i = 0; i < m_frames; ++i) {
            const double t = static_cast<double>(i) / kToneRate;
            double gain = 1.0;
            if (i < fadeIn) gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fadeIn);
            const double left = static_cast<double>(m_frames - 1 - i);
            if (left < fadeOut) gain = std::min(gain, 0.5 - 0.5 * std::cos(std::numbers::pi * left / fadeOut));
            m_samples[static_cast<size_t>(i)] =
                static_cast<float>(kToneLevel * gain * std::sin(2.0 * std::numbers::pi * kToneHz * t));
        }
    }
    int Read(float* out, int frames) override {
        const auto n = static_cast<int>(std::min<std::int64_t>(frames, m_frames - m_pos));
        std::memcpy(out, m_samples.data() + m_pos, sizeof(float) * static_cast<size_t>(n));
        m_pos += n;
        return n;
    }

private:
    std::vector<float> m_samples;
    std::int64_t m_pos = 0;
};

// Streams from libsndfile so a huge file costs no memory; the first block is decoded before the device opens, so a
// file whose header looks fine but holds no sound still falls back to the default sound.
class FileSource final : public SoundSource {
public:
    static std::unique_ptr<FileSource> Open(const SndfileApi& sndfile, const QString& path,
                                            std::chrono::milliseconds maxLength) {
        // A NUL ends the name for the system, which would open another file (the name cut there); Qt's file calls
        // call such a name broken, on standard error.
        if (path.isEmpty() || path.contains(QChar(u'\0'))) return nullptr;
        SF_INFO info{};
        // Opened without waiting and looked at before anything reads it: opening a pipe with no writer would block
        // the window's thread for good, and the name may have become a pipe since anyone last looked.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0 ||
            !MpegStartsWell(fd, st.st_size)) {
            ::close(fd);
            return nullptr;
        }
        SNDFILE* file = sndfile.openFd(fd, SFM_READ, &info, SF_FALSE);
        if (!file) {
            ::close(fd);
            return nullptr;
        }
        std::unique_ptr<FileSource> source(new FileSource(sndfile, file, fd, info));
        if (info.frames <= 0 || info.samplerate < kMinRate || info.samplerate > kMaxRate || info.channels < 1 ||
            info.channels > kMaxChannels)
            return nullptr;
        const std::int64_t cap = static_cast<std::int64_t>(info.samplerate) * maxLength.count() / 1000;
        source->m_frames = std::min<std::int64_t>(info.frames, std::max<std::int64_t>(cap, 1));
        if (!source->Prefetch()) return nullptr;
        return source;
    }

    ~FileSource() override {
        m_sndfile.close(m_file);
        ::close(m_fd);
    }

    int Read(float* out, int frames) override {
        int done = 0;
        while (done < frames && m_delivered < m_frames) {
            if (m_bufPos == m_bufFrames && !Fill()) break;
            const auto n = static_cast<int>(std::min<std::int64_t>(
                {static_cast<std::int64_t>(frames - done), m_bufFrames - m_bufPos, m_frames - m_delivered}));
            const float* src = m_buffer.data() + m_bufPos * m_fileChannels;
            float* dst = out + static_cast<std::ptrdiff_t>(done) * m_channels;
            for (int i = 0; i < n; ++i) {
                // Beyond two channels only the front pair plays: a clock has no use for surround.
                for (int c = 0; c < m_channels; ++c)
                    dst[i * m_channels + c] = Clean(src[i * m_fileChannels + c]);
            }
            m_bufPos += n;
            m_delivered += n;
            done += n;
        }
        return done;
    }

private:
    static constexpr std::int64_t kBlockFrames = 4096;

    FileSource(const SndfileApi& sndfile, SNDFILE* file, int fd, const SF_INFO& info)
        : m_sndfile(sndfile), m_file(file), m_fd(fd), m_fileChannels(info.channels) {
        m_rate = info.samplerate;
        m_channels = std::min(info.channels, 2);
    }
    bool Prefetch() {
        m_buffer.resize(static_cast<size_t>(kBlockFrames * m_fileChannels));
        return Fill();
    }
    // The next block into the buffer; false at the end of what can be decoded.
    bool Fill() {
        const sf_count_t got = m_sndfile.readfFloat(m_file, m_buffer.data(), kBlockFrames);
        m_bufFrames = got > 0 ? got : 0;
        m_bufPos = 0;
        return m_bufFrames > 0;
    }

    const SndfileApi& m_sndfile;
    SNDFILE* m_file;
    int m_fd; // ours to close after the decoder (opened with SF_FALSE: it does not close it)
    int m_fileChannels;
    std::vector<float> m_buffer;
    std::int64_t m_bufFrames = 0;
    std::int64_t m_bufPos = 0;
    std::int64_t m_delivered = 0;
};

} // namespace

std::unique_ptr<SoundSource> OpenSoundFile(const SndfileApi& sndfile, const QString& path,
                                           std::chrono::milliseconds maxLength) {
    return FileSource::Open(sndfile, path, maxLength);
}

std::unique_ptr<SoundSource> MakeDefaultTone() {
    return std::make_unique<ToneSource>();
}

std::chrono::milliseconds DefaultToneLength() {
    return std::chrono::milliseconds(kToneMs);
}

} // namespace tl
