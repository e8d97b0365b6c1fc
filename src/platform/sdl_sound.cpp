#include "platform/sdl_sound.h"

#include "platform/sound_libraries.h"
#include "platform/sound_sources.h"
#include "platform/sound_voice.h"

#include <functional>
#include <utility>

namespace tl {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* kThemeBell = "/usr/share/sounds/freedesktop/stereo/bell.oga";

} // namespace

SdlSound::SdlSound(SdlSoundOptions options) : m_options(options) {}

SdlSound::~SdlSound() {
    std::lock_guard play(m_playMutex);
    {
        std::lock_guard lock(m_shared.mutex);
        m_shared.shutdown = true;
        SupersedeLocked();
    }
    m_shared.changed.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

std::chrono::milliseconds SdlSound::DefaultToneLength() {
    return tl::DefaultToneLength();
}

void SdlSound::SupersedeLocked() {
    if (m_voice) m_voice->stop = true;
    if (m_shared.pending) {
        m_shared.pending->closed = true;
        m_shared.pending.reset();
    }
}

void SdlSound::Play(const QString& fileName, unsigned flags) {
    const SteadyClock::time_point called = SteadyClock::now();
    const std::int64_t calledNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(called.time_since_epoch()).count();
    std::lock_guard play(m_playMutex);
    {
        std::lock_guard lock(m_shared.mutex);
        SupersedeLocked();
        // The worker holds the sound it is cutting off; from here on Last() and IsPlaying() speak of this play.
        m_voice.reset();
        m_last = {};
        // No device a moment ago: do not try again on every tick. Without SDL on the machine, never again.
        if (m_shared.noLibrary ||
            (m_shared.failedAt && SteadyClock::now() - *m_shared.failedAt < m_options.retryAfter)) {
            m_shared.changed.notify_all();
            return;
        }
    }

    // Loaded here on the first play (the window waits for it once); without it nothing can play at all.
    const SndfileApi* sndfile = SndfileLibrary();
    if (!sndfile) return;
    std::unique_ptr<SoundSource> source = OpenSoundFile(*sndfile, fileName, m_options.maxLength);
    const bool usedDefault = !source;
    if (!source && m_options.useThemeBell)
        source = OpenSoundFile(*sndfile, QString::fromLatin1(kThemeBell), m_options.maxLength);
    if (!source) source = MakeDefaultTone();

    std::unique_lock lock(m_shared.mutex);
    auto voice = std::make_shared<SdlVoice>(std::move(source), calledNs, m_shared);
    m_voice = voice;
    m_shared.pending = voice;
    m_last.usedDefault = usedDefault;
    m_last.rate = voice->Source().Rate();
    m_last.channels = voice->Source().Channels();
    m_last.frames = voice->Source().Frames();
    if (!m_shared.workerRunning) {
        m_shared.workerRunning = true;
        m_worker = std::thread(&RunSoundWorker, std::ref(m_shared), m_options.linger, std::move(m_worker));
    }
    m_shared.changed.notify_all();
    // A sound longer than the limit plays on after the call returns, until it ends or something cuts it off.
    if (flags & kSoundSync)
        m_shared.changed.wait_until(lock, called + m_options.syncWaitLimit,
                                    [&voice] { return voice->heard || voice->closed; });
}

void SdlSound::Stop() {
    std::lock_guard play(m_playMutex);
    {
        std::lock_guard lock(m_shared.mutex);
        SupersedeLocked();
    }
    m_shared.changed.notify_all();
}

bool SdlSound::WaitIdle(std::chrono::milliseconds timeout) {
    std::lock_guard play(m_playMutex);
    {
        std::unique_lock lock(m_shared.mutex);
        if (!m_shared.changed.wait_for(lock, timeout, [this] { return !m_shared.workerRunning; })) return false;
    }
    if (m_worker.joinable()) m_worker.join();
    return true;
}

bool SdlSound::IsPlaying() const {
    std::lock_guard lock(m_shared.mutex);
    return m_voice && !m_voice->heard && !m_voice->closed && !m_voice->stop;
}

SdlSound::LastPlay SdlSound::Last() const {
    std::lock_guard lock(m_shared.mutex);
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
    return m_shared.framesDelivered.load(std::memory_order_relaxed);
}

std::unique_ptr<ISound> MakeSystemSound() {
    return std::make_unique<SdlSound>();
}

} // namespace tl
