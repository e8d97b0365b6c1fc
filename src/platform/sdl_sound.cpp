#include "platform/sdl_sound.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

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
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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

// The two libraries are loaded when the first sound plays, not linked: the idle clock plays a sound an hour at most,
// and linking would map them and the sound servers and codecs they pull in (megabytes) into every run. Only their
// headers are used for types and constants; the functions come from here.
struct LibraryName {
    const char* name;
    int version; // the major version in the file name where the platform puts one there; -1 for none
};

template <typename Fn> bool Resolve(QLibrary& library, const char* symbol, Fn& fn) {
    fn = reinterpret_cast<Fn>(library.resolve(symbol));
    return fn != nullptr;
}

// The first of `names` that loads and has every function `resolveAll` asks for.
template <typename Api, typename ResolveAll>
std::optional<Api> LoadApi(std::initializer_list<LibraryName> names, ResolveAll resolveAll) {
    for (const LibraryName& n : names) {
        QLibrary library;
        if (n.version >= 0)
            library.setFileNameAndVersion(QString::fromLatin1(n.name), n.version);
        else
            library.setFileName(QString::fromLatin1(n.name));
        // Its functions are kept for the life of the process, and SDL's threads may outlive any owner of ours.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) continue;
        Api api;
        if (resolveAll(library, api)) return api;
    }
    return std::nullopt;
}

struct SndfileApi {
#ifdef _WIN32
    decltype(&sf_wchar_open) open = nullptr;
#else
    decltype(&sf_open_fd) openFd = nullptr;
#endif
    decltype(&sf_readf_float) readfFloat = nullptr;
    decltype(&sf_close) close = nullptr;
};

// Loaded on first use, once per process: null when the library is not on this machine, and it stays so.
const SndfileApi* Sndfile() {
    static const std::optional<SndfileApi> api = LoadApi<SndfileApi>(
#ifdef _WIN32
        {{"sndfile", -1}, {"libsndfile-1", -1}},
#else
        {{"sndfile", 1}, {"sndfile", -1}},
#endif
        [](QLibrary& library, SndfileApi& a) {
#ifdef _WIN32
            const bool opens = Resolve(library, "sf_wchar_open", a.open);
#else
            const bool opens = Resolve(library, "sf_open_fd", a.openFd);
#endif
            return opens && Resolve(library, "sf_readf_float", a.readfFloat) && Resolve(library, "sf_close", a.close);
        });
    return api ? &*api : nullptr;
}

struct SdlApi {
    decltype(&SDL_LogSetOutputFunction) logSetOutputFunction = nullptr;
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    // Frees what SDL keeps per thread (its error text, ...); SDL frees it only for threads it started itself. Null
    // before SDL 2.0.16, where each worker thread leaves that behind.
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;
};

// As Sndfile(), but called on the worker thread: an async play does not hold the window's thread while SDL and all
// it pulls in load.
const SdlApi* Sdl() {
    static const std::optional<SdlApi> api =
        LoadApi<SdlApi>({{"SDL2-2.0", 0}, {"SDL2", -1}}, [](QLibrary& library, SdlApi& a) {
            return Resolve(library, "SDL_LogSetOutputFunction", a.logSetOutputFunction) &&
                   Resolve(library, "SDL_SetHint", a.setHint) &&
                   Resolve(library, "SDL_InitSubSystem", a.initSubSystem) &&
                   Resolve(library, "SDL_QuitSubSystem", a.quitSubSystem) &&
                   Resolve(library, "SDL_OpenAudioDevice", a.openAudioDevice) &&
                   Resolve(library, "SDL_PauseAudioDevice", a.pauseAudioDevice) &&
                   Resolve(library, "SDL_CloseAudioDevice", a.closeAudioDevice) &&
                   (Resolve(library, "SDL_TLSCleanup", a.tlsCleanup) || true);
        });
    return api ? &*api : nullptr;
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
    static std::unique_ptr<FileSource> Open(const SndfileApi& sndfile, const QString& path,
                                            std::chrono::milliseconds maxLength) {
        if (path.isEmpty()) return nullptr;
        SF_INFO info{};
#ifdef _WIN32
        if (!QFileInfo(path).isFile()) return nullptr;
        SNDFILE* file = sndfile.open(reinterpret_cast<LPCWSTR>(path.utf16()), SFM_READ, &info);
        const int fd = -1;
#else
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
        if (!file) ::close(fd);
#endif
        if (!file) return nullptr;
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
#ifndef _WIN32
        if (m_fd >= 0) ::close(m_fd);
#endif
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
    int m_fd; // ours to close after the decoder; -1 when the decoder opened the file itself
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
bool StartAudio(const SdlApi& sdl) {
    SilenceAlsa();
    // SDL may not print, catch signals or announce itself under its own name.
    sdl.logSetOutputFunction(&DiscardLog, nullptr);
    sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl.setHint(SDL_HINT_APP_NAME, "Tempolite");
    sdl.setHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Clock sounds");
    return sdl.initSubSystem(SDL_INIT_AUDIO) == 0;
}

void StopAudio(const SdlApi& sdl) {
    sdl.quitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

// One sound: its decoder and how far it got. The flags are guarded by the owning SdlSound's mutex, whose condition
// variable hears of every change.
class SdlVoice {
public:
    SdlVoice(std::unique_ptr<Source> source, std::int64_t playCalledNs, std::mutex& mutex,
             std::condition_variable& changed, std::atomic<std::int64_t>& deliveredByAll)
        : m_source(std::move(source)), m_playCalledNs(playCalledNs), m_mutex(mutex), m_changed(changed),
          m_deliveredByAll(deliveredByAll) {}

    // Opens a device that pulls from this voice, paused; 0 when none opens.
    SDL_AudioDeviceID OpenDevice(const SdlApi& sdl) {
        SDL_AudioSpec want{};
        want.freq = m_source->Rate();
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(m_source->Channels());
        want.samples = BufferFrames(m_source->Rate());
        want.callback = &SdlVoice::Callback;
        want.userdata = this;
        // No allowed changes: SDL converts to whatever the hardware takes, so the file plays at its own speed.
        return sdl.openAudioDevice(nullptr, 0, &want, nullptr, 0);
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
    std::int64_t Delivered() const { return m_delivered.load(std::memory_order_relaxed); }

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
        if (got > 0) {
            if (m_firstSamplesNs.load(std::memory_order_relaxed) < 0)
                m_firstSamplesNs.store(NowNs(), std::memory_order_release);
            // Once a buffer: what was played is known from what was handed over, not from how long it took.
            m_delivered.fetch_add(got, std::memory_order_relaxed);
            m_deliveredByAll.fetch_add(got, std::memory_order_relaxed);
        }
        if (got < frames) m_ended = true;
    }

    std::unique_ptr<Source> m_source;
    const std::int64_t m_playCalledNs;
    std::atomic<std::int64_t> m_firstSamplesNs{-1};
    std::atomic<std::int64_t> m_delivered{0};
    bool m_ended = false; // audio thread only
    int m_silentCallbacks = 0;
    std::mutex& m_mutex;
    std::condition_variable& m_changed;
    std::atomic<std::int64_t>& m_deliveredByAll;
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
    const SteadyClock::time_point called = SteadyClock::now();
    const std::int64_t calledNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(called.time_since_epoch()).count();
    std::lock_guard play(m_playMutex);
    {
        std::lock_guard lock(m_mutex);
        SupersedeLocked();
        // The worker holds the sound it is cutting off; from here on Last() and IsPlaying() speak of this play.
        m_voice.reset();
        m_last = {};
        // No device a moment ago: do not try again on every tick. Without SDL on the machine, never again.
        if (m_noLibrary || (m_failedAt && SteadyClock::now() - *m_failedAt < m_options.retryAfter)) {
            m_cv.notify_all();
            return;
        }
    }

    // Loaded here on the first play (the window waits for it once); without it nothing can play at all.
    const SndfileApi* sndfile = Sndfile();
    if (!sndfile) return;
    std::unique_ptr<Source> source = FileSource::Open(*sndfile, fileName, m_options.maxLength);
    const bool usedDefault = !source;
    if (!source && m_options.useThemeBell)
        source = FileSource::Open(*sndfile, QString::fromLatin1(kThemeBell), m_options.maxLength);
    if (!source) source = std::make_unique<ToneSource>();

    std::unique_lock lock(m_mutex);
    auto voice = std::make_shared<SdlVoice>(std::move(source), calledNs, m_mutex, m_cv, m_framesDelivered);
    m_voice = voice;
    m_pending = voice;
    m_last.usedDefault = usedDefault;
    m_last.rate = voice->GetSource().Rate();
    m_last.channels = voice->GetSource().Channels();
    m_last.frames = voice->GetSource().Frames();
    if (!m_workerRunning) {
        m_workerRunning = true;
        m_worker = std::thread(&SdlSound::RunWorker, this, std::move(m_worker));
    }
    m_cv.notify_all();
    // A sound longer than the limit plays on after the call returns, until it ends or something cuts it off.
    if (flags & kSoundSync)
        m_cv.wait_until(lock, called + m_options.syncWaitLimit, [&voice] { return voice->heard || voice->closed; });
}

void SdlSound::Stop() {
    std::lock_guard play(m_playMutex);
    {
        std::lock_guard lock(m_mutex);
        SupersedeLocked();
    }
    m_cv.notify_all();
}

void SdlSound::RunWorker(std::thread previous) {
    // The worker before this one may still be closing its device or shutting SDL down.
    if (previous.joinable()) previous.join();
    const SdlApi* sdl = Sdl();
    const bool audioUp = sdl && StartAudio(*sdl);
    std::shared_ptr<SdlVoice> current;
    SDL_AudioDeviceID device = 0;
    SteadyClock::time_point giveUpAt;
    SteadyClock::time_point closeAt;
    bool closing = false; // the current sound is over; its device closes at closeAt

    std::unique_lock lock(m_mutex);
    if (!sdl) m_noLibrary = true;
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
            const auto start = [&next, sdl]() -> SDL_AudioDeviceID {
                const SDL_AudioDeviceID opened = next->stop ? 0 : next->OpenDevice(*sdl);
                if (opened != 0) {
                    next->started = true;
                    sdl->pauseAudioDevice(opened, 0);
                }
                return opened;
            };
            SDL_AudioDeviceID nextDevice = start();
            if (device != 0) sdl->closeAudioDevice(device);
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
                closeAt = current->heard && !m_shutdown ? now + m_options.linger : now;
            }
            if (now < closeAt) {
                m_cv.wait_until(lock, closeAt);
                continue;
            }
            lock.unlock();
            sdl->closeAudioDevice(device);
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
    if (audioUp) StopAudio(*sdl);
    // A worker starts for every run of sounds: what SDL kept for this thread must go with it.
    if (sdl && sdl->tlsCleanup) sdl->tlsCleanup();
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
        last.framesDelivered = m_voice->Delivered();
        last.heard = m_voice->heard;
    }
    return last;
}

std::int64_t SdlSound::FramesDelivered() const {
    return m_framesDelivered.load(std::memory_order_relaxed);
}

std::unique_ptr<ISound> MakeSystemSound() {
    return std::make_unique<SdlSound>();
}

} // namespace tl
