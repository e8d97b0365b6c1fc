#include "platform/sdl_sound.h"

#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#define NOMINMAX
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
#include <numbers>
#include <utility>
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

// Slack beyond a sound's own length before giving up on a device that stopped asking for data.
constexpr auto kStallSlack = std::chrono::seconds(3);

// How long a device stays open after its sound ended, for the next sound (the next word) to take over without the
// few buffers' wait that SDL needs to close a device before another opens.
constexpr auto kLinger = std::chrono::milliseconds(150);

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count();
}

// About 23 ms per callback at any rate: short enough to start at once, long enough not to underrun.
Uint16 BufferFrames(int rate) {
    int frames = 64;
    while (frames * 2 <= rate / 40 && frames < 8192)
        frames *= 2;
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

    ~FileSource() override {
        sf_close(m_file);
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

// SDL's audio is up only while sounds play: between sounds no SDL thread exists at all (some drivers keep a
// device-watching thread that wakes ten times a second while the subsystem is up).
bool StartAudio() {
    SilenceAlsa();
    // SDL may not print, catch signals or announce itself under its own name.
    SDL_LogSetOutputFunction(&DiscardLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Tempolite");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Clock sounds");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void StopAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

// One sound: its decoder and how far it got. The flags are guarded by the owning SdlSound's mutex, whose condition
// variable hears of every change.
class SdlVoice {
public:
    SdlVoice(std::unique_ptr<Source> source, std::int64_t playCalledNs, std::mutex& mutex,
             std::condition_variable& changed)
        : m_source(std::move(source)), m_playCalledNs(playCalledNs), m_mutex(mutex), m_changed(changed) {}

    // Opens a device that pulls from this voice, paused; 0 when none opens.
    SDL_AudioDeviceID OpenDevice() {
        SDL_AudioSpec want{};
        want.freq = m_source->Rate();
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(m_source->Channels());
        want.samples = BufferFrames(m_source->Rate());
        want.callback = &SdlVoice::Callback;
        want.userdata = this;
        // No allowed changes: SDL converts to whatever the hardware takes, so the file plays at its own speed.
        return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }

    std::chrono::milliseconds Length() const {
        return std::chrono::milliseconds(m_source->Frames() * 1000 / m_source->Rate());
    }
    std::optional<std::chrono::nanoseconds> StartLatency() const {
        const std::int64_t first = m_firstSamplesNs.load(std::memory_order_acquire);
        if (first < 0) return std::nullopt;
        return std::chrono::nanoseconds(first - m_playCalledNs);
    }
    const Source& GetSource() const { return *m_source; }

    std::atomic<bool> stop{false};    // cut off: the device plays silence until it is closed
    std::atomic<bool> started{false}; // a device is pulling from it
    bool heard = false;               // the last sample has been played
    bool closed = false;              // its device is closed, or none was ever opened

private:
    static void SDLCALL Callback(void* user, Uint8* stream, int len) {
        static_cast<SdlVoice*>(user)->Fill(stream, len);
    }

    // On SDL's audio thread.
    void Fill(Uint8* stream, int len) {
        std::memset(stream, 0, static_cast<size_t>(len));
        if (m_ended) {
            if (++m_silentCallbacks == kTailCallbacks) {
                {
                    std::lock_guard lock(m_mutex);
                    heard = true;
                }
                m_changed.notify_all();
            }
            return;
        }
        if (stop.load(std::memory_order_relaxed)) return;
        const int frames = len / static_cast<int>(sizeof(float)) / m_source->Channels();
        const int got = m_source->Read(reinterpret_cast<float*>(stream), frames);
        if (got > 0 && m_firstSamplesNs.load(std::memory_order_relaxed) < 0)
            m_firstSamplesNs.store(NowNs(), std::memory_order_release);
        if (got < frames) m_ended = true;
    }

    std::unique_ptr<Source> m_source;
    const std::int64_t m_playCalledNs;
    std::atomic<std::int64_t> m_firstSamplesNs{-1};
    bool m_ended = false; // audio thread only
    int m_silentCallbacks = 0;
    std::mutex& m_mutex;
    std::condition_variable& m_changed;
};

SdlSound::SdlSound(SdlSoundOptions options) : m_options(options) {}

SdlSound::~SdlSound() {
    std::lock_guard play(m_playMutex);
    {
        std::lock_guard lock(m_mutex);
        m_shutdown = true;
        SupersedeLocked();
    }
    m_cv.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

std::chrono::milliseconds SdlSound::DefaultToneLength() {
    return std::chrono::milliseconds(kToneMs);
}

void SdlSound::SupersedeLocked() {
    if (m_voice) m_voice->stop = true;
    if (m_pending) {
        m_pending->closed = true;
        m_pending.reset();
    }
}

void SdlSound::Play(const QString& fileName, unsigned flags) {
    const std::int64_t calledNs = NowNs();
    std::lock_guard play(m_playMutex);
    {
        std::lock_guard lock(m_mutex);
        SupersedeLocked();
        m_last = {};
        // No device a moment ago: do not try again on every tick.
        if (m_failedAt && SteadyClock::now() - *m_failedAt < m_options.retryAfter) {
            m_cv.notify_all();
            return;
        }
    }

    std::unique_ptr<Source> source = FileSource::Open(fileName, m_options.maxLength);
    const bool usedDefault = !source;
    if (!source && m_options.useThemeBell)
        source = FileSource::Open(QString::fromLatin1(kThemeBell), m_options.maxLength);
    if (!source) source = std::make_unique<ToneSource>();

    std::unique_lock lock(m_mutex);
    auto voice = std::make_shared<SdlVoice>(std::move(source), calledNs, m_mutex, m_cv);
    m_voice = voice;
    m_pending = voice;
    m_last.usedDefault = usedDefault;
    m_last.rate = voice->GetSource().Rate();
    m_last.channels = voice->GetSource().Channels();
    if (!m_workerRunning) {
        m_workerRunning = true;
        m_worker = std::thread(&SdlSound::RunWorker, this, std::move(m_worker));
    }
    m_cv.notify_all();
    if (flags & kSoundSync) m_cv.wait(lock, [&voice] { return voice->heard || voice->closed; });
}

void SdlSound::RunWorker(std::thread previous) {
    // The worker before this one may still be closing its device or shutting SDL down.
    if (previous.joinable()) previous.join();
    const bool audioUp = StartAudio();
    std::shared_ptr<SdlVoice> current;
    SDL_AudioDeviceID device = 0;
    SteadyClock::time_point giveUpAt;
    SteadyClock::time_point closeAt;
    bool closing = false; // the current sound is over; its device closes at closeAt

    std::unique_lock lock(m_mutex);
    if (!audioUp) m_failedAt = SteadyClock::now();
    for (;;) {
        if (m_pending && (!audioUp || m_shutdown)) {
            m_pending->closed = true;
            m_pending.reset();
            m_cv.notify_all();
        }
        if (m_pending) {
            const std::shared_ptr<SdlVoice> next = std::exchange(m_pending, nullptr);
            lock.unlock();
            // The new device first, the old one closed after: SDL takes a few buffers to close a device, and the
            // cut-off sound is silent already. Drivers with a single device open one only once the old is closed.
            const auto start = [&next]() -> SDL_AudioDeviceID {
                const SDL_AudioDeviceID opened = next->stop ? 0 : next->OpenDevice();
                if (opened != 0) {
                    next->started = true;
                    SDL_PauseAudioDevice(opened, 0);
                }
                return opened;
            };
            SDL_AudioDeviceID nextDevice = start();
            if (device != 0) SDL_CloseAudioDevice(device);
            if (nextDevice == 0 && device != 0) nextDevice = start();
            lock.lock();
            if (current) current->closed = true;
            current.reset();
            device = nextDevice;
            if (nextDevice != 0) {
                m_failedAt.reset();
                current = next;
                giveUpAt = SteadyClock::now() + next->Length() + kStallSlack;
                closing = false;
            } else {
                if (!next->stop) m_failedAt = SteadyClock::now();
                next->closed = true;
            }
            m_cv.notify_all();
            continue;
        }
        if (!current) break;

        const auto now = SteadyClock::now();
        if (current->heard || current->stop || m_shutdown || now >= giveUpAt) {
            // A sound that ended keeps its device a moment, so the next word of a sentence starts at once.
            if (!closing) {
                closing = true;
                closeAt = current->heard && !m_shutdown ? now + kLinger : now;
            }
            if (now < closeAt) {
                m_cv.wait_until(lock, closeAt);
                continue;
            }
            lock.unlock();
            SDL_CloseAudioDevice(device);
            lock.lock();
            current->closed = true;
            current.reset();
            device = 0;
            m_cv.notify_all();
            continue;
        }
        m_cv.wait_until(lock, giveUpAt);
    }
    m_workerRunning = false;
    m_cv.notify_all();
    lock.unlock();
    if (audioUp) StopAudio();
}

bool SdlSound::WaitIdle(std::chrono::milliseconds timeout) {
    std::lock_guard play(m_playMutex);
    {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_for(lock, timeout, [this] { return !m_workerRunning; })) return false;
    }
    if (m_worker.joinable()) m_worker.join();
    return true;
}

bool SdlSound::IsPlaying() const {
    std::lock_guard lock(m_mutex);
    return m_voice && !m_voice->heard && !m_voice->closed && !m_voice->stop;
}

SdlSound::LastPlay SdlSound::Last() const {
    std::lock_guard lock(m_mutex);
    LastPlay last = m_last;
    if (m_voice) {
        last.started = m_voice->started;
        last.startLatency = m_voice->StartLatency();
    }
    return last;
}

std::unique_ptr<ISound> MakeSystemSound() {
    return std::make_unique<SdlSound>();
}

} // namespace tl
