#include "platform/sound_sources.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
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
        if (path.isEmpty()) return nullptr;
        SF_INFO info{};
        // Opened without waiting and looked at before anything reads it: opening a pipe with no writer would block
        // the window's thread for good, and the name may have become a pipe since anyone last looked.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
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
