#include "platform/sdl_sound.h"

#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#include <windows.h>
#endif
#include <SDL.h>
#include <sndfile.h>
#ifdef __linux__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

namespace tl {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kToneRate = 22050;
constexpr int kToneMs = 250;
constexpr double kToneHz = 880.0;
constexpr double kToneLevel = 0.3;
constexpr const char* kThemeBell = "/usr/share/sounds/freedesktop/stereo/bell.oga";

// Rates and channel counts outside these come from broken headers, not from sounds.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 64;

// After the last sample has been handed over, the device still holds it in its own buffer (and a sound server in
// its): the device has asked for this many buffers of silence by the time the last sample has been heard.
constexpr int kTailCallbacks = 2;

// Slack beyond a sound's own length before a synchronous caller gives up on a device that stopped asking for data.
constexpr auto kStallSlack = std::chrono::seconds(3);

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count();
}

// About 23 ms per callback at any rate: short enough to start at once, long enough not to underrun.
Uint16 BufferFrames(int rate) {
    int frames = 64;
    while (frames * 2 <= rate / 40 && frames < 8192) frames *= 2;
    return static_cast<Uint16>(frames);
}

float Clean(float s) {
    if (!(s == s)) return 0.0f; // NaN
    return std::clamp(s, -1.0f, 1.0f);
}

// Interleaved float frames, one or two channels, pulled in pieces by the audio thread.
class Source {
public:
    virtual ~Source() = default;
    // Fills up to `frames` frames; fewer means the sound has ended.
    virtual int Read(float* out, int frames) = 0;
    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }
    // Frames it will deliver at most.
    std::int64_t Frames() const { return m_frames; }

protected:
    int m_rate = 0;
    int m_channels = 0;
    std::int64_t m_frames = 0;
};

class ToneSource final : public Source {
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
class FileSource final : public Source {
public:
    static std::unique_ptr<FileSource> Open(const QString& path, std::chrono::milliseconds maxLength) {
        if (path.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
        SF_INFO info{};
#ifdef _WIN32
        SNDFILE* file = sf_wchar_open(reinterpret_cast<LPCWSTR>(path.utf16()), SFM_READ, &info);
#else
        SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
#endif
        if (!file) return nullptr;
        std::unique_ptr<FileSource> source(new FileSource(file, info));
        if (info.frames <= 0 || info.samplerate < kMinRate || info.samplerate > kMaxRate || info.channels < 1 ||
            info.channels > kMaxChannels)
            return nullptr;
        const std::int64_t cap = static_cast<std::int64_t>(info.samplerate) * maxLength.count() / 1000;
        source->m_frames = std::min<std::int64_t>(info.frames, std::max<std::int64_t>(cap, 1));
        if (!source->Prefetch()) return nullptr;
        return source;
    }

    ~FileSource() override { sf_close(m_file); }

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
                for (int c = 0; c < m_channels; ++c) dst[i * m_channels + c] = Clean(src[i * m_fileChannels + c]);
            }
            m_bufPos += n;
            m_delivered += n;
            done += n;
        }
        return done;
    }

private:
    static constexpr std::int64_t kBlockFrames = 4096;

    FileSource(SNDFILE* file, const SF_INFO& info) : m_file(file), m_fileChannels(info.channels) {
        m_rate = info.samplerate;
        m_channels = std::min(info.channels, 2);
    }
    bool Prefetch() {
        m_buffer.resize(static_cast<size_t>(kBlockFrames * m_fileChannels));
        return Fill();
    }
    // The next block into the buffer; false at the end of what can be decoded.
    bool Fill() {
        const sf_count_t got = sf_readf_float(m_file, m_buffer.data(), kBlockFrames);
        m_bufFrames = got > 0 ? got : 0;
        m_bufPos = 0;
        return m_bufFrames > 0;
    }

    SNDFILE* m_file;
    int m_fileChannels;
    std::vector<float> m_buffer;
    std::int64_t m_bufFrames = 0;
    std::int64_t m_bufPos = 0;
    std::int64_t m_delivered = 0;
};

void SDLCALL DiscardLog(void*, int, SDL_LogPriority, const char*) {}

#ifdef __linux__
extern "C" void DiscardAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// alsa-lib writes its complaints (no card, no default device) straight to stderr; a headless machine would show
// them on every retry. SDL opens the same library by its soname, so a handler set here applies to SDL's use too.
void SilenceAlsa() {
#ifdef __linux__
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL); // kept loaded for the handler's sake
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&DiscardAlsaError);
        return true;
    }();
    (void)done;
#endif
}

// SDL's audio is started for each sound and shut down after it: between sounds no SDL thread exists at all (some
// drivers keep a device-watching thread that wakes ten times a second while the subsystem is up).
bool StartAudio() {
    SilenceAlsa();
    // SDL may not print, catch signals or announce itself under its own name.
    SDL_LogSetOutputFunction(&DiscardLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Tempolite");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Clock sounds");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void StopAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

} // namespace

class SdlVoice {
public:
    SdlVoice(std::unique_ptr<Source> source, std::int64_t playCalledNs)
        : m_source(std::move(source)), m_playCalledNs(playCalledNs) {}

    // On the voice's own thread. Waits for the previous voice's thread to finish with SDL (closing a device blocks
    // for a few buffers, which the caller of Play should not wait for), then opens a device, plays, and closes it
    // once the sound has been heard, was stopped, or the device stalled. `opened` hears whether a device opened.
    void Run(std::thread previous, const std::function<void(bool)>& opened) {
        if (previous.joinable()) previous.join();
        if (!Stopped()) {
            const SDL_AudioDeviceID device = Open();
            opened(device != 0);
            if (device != 0) {
                m_started.store(true, std::memory_order_release);
                SDL_PauseAudioDevice(device, 0);
                const auto length = std::chrono::milliseconds(m_source->Frames() * 1000 / m_source->Rate());
                {
                    std::unique_lock lock(m_mutex);
                    m_cv.wait_for(lock, length + kStallSlack, [this] { return m_heard || m_stop; });
                }
                SDL_CloseAudioDevice(device);
                StopAudio();
            }
        }
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_cv.notify_all();
    }

    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
    }
    // Until the last sample has been heard, or the voice ended otherwise (stopped, no device, stalled).
    void WaitOver() {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_heard || m_closed; });
    }
    bool WaitClosed(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [this] { return m_closed; });
    }
    bool Playing() const {
        std::lock_guard lock(m_mutex);
        return !m_heard && !m_closed && !m_stop;
    }
    bool Started() const { return m_started.load(std::memory_order_acquire); }
    std::optional<std::chrono::nanoseconds> StartLatency() const {
        const std::int64_t first = m_firstSamplesNs.load(std::memory_order_acquire);
        if (first < 0) return std::nullopt;
        return std::chrono::nanoseconds(first - m_playCalledNs);
    }
    const Source& GetSource() const { return *m_source; }

private:
    bool Stopped() const {
        std::lock_guard lock(m_mutex);
        return m_stop;
    }

    SDL_AudioDeviceID Open() {
        if (!StartAudio()) return 0;
        SDL_AudioSpec want{};
        want.freq = m_source->Rate();
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(m_source->Channels());
        want.samples = BufferFrames(m_source->Rate());
        want.callback = &SdlVoice::Callback;
        want.userdata = this;
        // No allowed changes: SDL converts to whatever the hardware takes, so the file plays at its own speed.
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device == 0) StopAudio();
        return device;
    }

    static void SDLCALL Callback(void* user, Uint8* stream, int len) { static_cast<SdlVoice*>(user)->Fill(stream, len); }

    // On SDL's audio thread.
    void Fill(Uint8* stream, int len) {
        std::memset(stream, 0, static_cast<size_t>(len));
        if (m_ended) {
            if (++m_silentCallbacks == kTailCallbacks) {
                {
                    std::lock_guard lock(m_mutex);
                    m_heard = true;
                }
                m_cv.notify_all();
            }
            return;
        }
        if (Stopped()) return; // cut off: silence until the device closes
        const int frames = len / static_cast<int>(sizeof(float)) / m_source->Channels();
        const int got = m_source->Read(reinterpret_cast<float*>(stream), frames);
        if (got > 0 && m_firstSamplesNs.load(std::memory_order_relaxed) < 0)
            m_firstSamplesNs.store(NowNs(), std::memory_order_release);
        if (got < frames) m_ended = true;
    }

    std::unique_ptr<Source> m_source;
    const std::int64_t m_playCalledNs;
    std::atomic<std::int64_t> m_firstSamplesNs{-1};
    std::atomic<bool> m_started{false};
    bool m_ended = false; // audio thread only
    int m_silentCallbacks = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_heard = false;
    bool m_stop = false;
    bool m_closed = false;
};

SdlSound::SdlSound(SdlSoundOptions options) : m_options(options) {}

SdlSound::~SdlSound() {
    std::lock_guard lock(m_playMutex);
    StopCurrent();
    if (m_watcher.joinable()) m_watcher.join();
}

std::chrono::milliseconds SdlSound::DefaultToneLength() { return std::chrono::milliseconds(kToneMs); }

void SdlSound::StopCurrent() {
    std::lock_guard state(m_stateMutex);
    if (m_voice) m_voice->Stop();
}

void SdlSound::Play(const QString& fileName, unsigned flags) {
    const std::int64_t calledNs = NowNs();
    std::lock_guard lock(m_playMutex);
    StopCurrent();
    {
        std::lock_guard state(m_stateMutex);
        m_last = {};
        // No device a moment ago: do not try again on every tick.
        if (m_failedAt && SteadyClock::now() - *m_failedAt < m_options.retryAfter) return;
    }

    std::unique_ptr<Source> source = FileSource::Open(fileName, m_options.maxLength);
    const bool usedDefault = !source;
    if (!source && m_options.useThemeBell) source = FileSource::Open(QString::fromLatin1(kThemeBell), m_options.maxLength);
    if (!source) source = std::make_unique<ToneSource>();

    auto voice = std::make_shared<SdlVoice>(std::move(source), calledNs);
    {
        std::lock_guard state(m_stateMutex);
        m_voice = voice;
        m_last.usedDefault = usedDefault;
        m_last.rate = voice->GetSource().Rate();
        m_last.channels = voice->GetSource().Channels();
    }
    const auto opened = [this](bool ok) {
        std::lock_guard state(m_stateMutex);
        if (ok) {
            m_failedAt.reset();
        } else {
            m_failedAt = SteadyClock::now();
        }
    };
    m_watcher = std::thread([voice, opened, previous = std::move(m_watcher)]() mutable {
        voice->Run(std::move(previous), opened);
    });
    if (flags & kSoundSync) voice->WaitOver();
}

bool SdlSound::WaitIdle(std::chrono::milliseconds timeout) {
    std::lock_guard lock(m_playMutex);
    std::shared_ptr<SdlVoice> voice;
    {
        std::lock_guard state(m_stateMutex);
        voice = m_voice;
    }
    if (voice && !voice->WaitClosed(timeout)) return false;
    if (m_watcher.joinable()) m_watcher.join();
    return true;
}

bool SdlSound::IsPlaying() const {
    std::lock_guard state(m_stateMutex);
    return m_voice && m_voice->Playing();
}

SdlSound::LastPlay SdlSound::Last() const {
    std::lock_guard state(m_stateMutex);
    LastPlay last = m_last;
    if (m_voice) {
        last.started = m_voice->Started();
        last.startLatency = m_voice->StartLatency();
    }
    return last;
}

std::unique_ptr<ISound> MakeSystemSound() { return std::make_unique<SdlSound>(); }

} // namespace tl
