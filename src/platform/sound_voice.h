#pragma once
// One sound being played: its source, the device that pulls from it and how far it got. Included by the sound
// service's own files only.

#include "platform/sound_libraries.h"
#include "platform/sound_sources.h"
#include "platform/sound_worker.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace tl {

// The flags are guarded by the shared mutex, whose condition variable hears of every change.
class SdlVoice {
public:
    SdlVoice(std::unique_ptr<SoundSource> source, std::int64_t playCalledNs, SoundShared& shared);

    // Opens a device that pulls from this voice, paused; 0 when none opens. On the worker thread.
    SDL_AudioDeviceID OpenDevice(const SdlApi& sdl);

    std::chrono::milliseconds Length() const;
    // From entering Play to the first audio callback that carried the sound's samples; empty until then.
    std::optional<std::chrono::nanoseconds> StartLatency() const;
    const SoundSource& Source() const { return *m_source; }
    std::int64_t Delivered() const { return m_delivered.load(std::memory_order_relaxed); }

    std::atomic<bool> stop{false};    // cut off: the device plays silence until it is closed
    std::atomic<bool> started{false}; // a device is pulling from it
    bool heard = false;               // the last sample has been played
    bool closed = false;              // its device is closed, or none was ever opened

private:
    static void SDLCALL Callback(void* user, Uint8* stream, int len);
    // On SDL's audio thread.
    void Fill(Uint8* stream, int len);

    std::unique_ptr<SoundSource> m_source;
    const std::int64_t m_playCalledNs;
    std::atomic<std::int64_t> m_firstSamplesNs{-1};
    std::atomic<std::int64_t> m_delivered{0};
    bool m_ended = false; // audio thread only
    int m_silentCallbacks = 0;
    SoundShared& m_shared;
};

// Nanoseconds on the steady clock, as the voices note when their first samples went out.
std::int64_t SteadyNowNs();

} // namespace tl
