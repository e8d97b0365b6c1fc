#include "platform/sound_voice.h"

#include <cstring>
#include <utility>

namespace tl {

namespace {

// After the last sample has been handed over, the device still holds it in its own buffer (and a sound server in
// its): the device has asked for this many buffers of silence by the time the last sample has been heard.
constexpr int kTailCallbacks = 2;

// About 23 ms per callback at any rate: short enough to start at once, long enough not to underrun.
Uint16 BufferFrames(int rate) {
    int frames = 64;
    while (frames * 2 <= rate / 40 && frames < 8192)
        frames *= 2;
    return static_cast<Uint16>(frames);
}

} // namespace

std::int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SdlVoice::SdlVoice(std::unique_ptr<SoundSource> source, std::int64_t playCalledNs, SoundShared& shared)
    : m_source(std::move(source)), m_playCalledNs(playCalledNs), m_shared(shared) {}

SDL_AudioDeviceID SdlVoice::OpenDevice(const SdlApi& sdl) {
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

std::chrono::milliseconds SdlVoice::Length() const {
    return std::chrono::milliseconds(m_source->Frames() * 1000 / m_source->Rate());
}

std::optional<std::chrono::nanoseconds> SdlVoice::StartLatency() const {
    const std::int64_t first = m_firstSamplesNs.load(std::memory_order_acquire);
    if (first < 0) return std::nullopt;
    return std::chrono::nanoseconds(first - m_playCalledNs);
}

void SDLCALL SdlVoice::Callback(void* user, Uint8* stream, int len) {
    static_cast<SdlVoice*>(user)->Fill(stream, len);
}

void SdlVoice::Fill(Uint8* stream, int len) {
    std::memset(stream, 0, static_cast<size_t>(len));
    if (m_ended) {
        if (++m_silentCallbacks == kTailCallbacks) {
            {
                std::lock_guard lock(m_shared.mutex);
                heard = true;
            }
            m_shared.changed.notify_all();
        }
        return;
    }
    if (stop.load(std::memory_order_relaxed)) return;
    const int frames = len / static_cast<int>(sizeof(float)) / m_source->Channels();
    const int got = m_source->Read(reinterpret_cast<float*>(stream), frames);
    if (got > 0) {
        if (m_firstSamplesNs.load(std::memory_order_relaxed) < 0)
            m_firstSamplesNs.store(SteadyNowNs(), std::memory_order_release);
        // Once a buffer: what was played is known from what was handed over, not from how long it took.
        m_delivered.fetch_add(got, std::memory_order_relaxed);
        m_shared.framesDelivered.fetch_add(got, std::memory_order_relaxed);
    }
    if (got < frames) m_ended = true;
}

} // namespace tl
