#pragma once
// Plays sound files through the system's audio device. A file that cannot be decoded (missing, empty, a folder, a
// pipe or device, truncated, not a sound, absurd format) plays the default sound instead; with no audio device, or
// without SDL2 or libsndfile on the machine, every call returns at once. The two libraries are loaded by the first
// Play, not at start. Never throws, never prints, never reads a whole file into memory.

#include "platform/sound.h"
#include "platform/sound_worker.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tl {

struct SdlSoundOptions {
    // The desktop theme's bell as the default sound where installed; otherwise (or when false) a tone of our own.
    bool useThemeBell = true;
    // Longest a single file plays: nothing a clock plays is longer, and a header that claims hours must not keep a
    // device open for hours.
    std::chrono::milliseconds maxLength = std::chrono::minutes(15);
    // After the audio device failed to start, calls return at once until this much time has passed.
    std::chrono::milliseconds retryAfter = std::chrono::seconds(5);
    // How long a device stays open after its sound ended, for the next sound (the next word) to take over without
    // the few buffers' wait that SDL needs to close a device before another opens.
    std::chrono::milliseconds linger = std::chrono::milliseconds(150);
    // Longest a synchronous play holds its caller. A longer sound goes on playing after the call returns, as an
    // asynchronous one does: the window's thread must not stand still for a quarter of an hour because someone chose a
    // long song as the alarm.
    std::chrono::milliseconds syncWaitLimit = std::chrono::seconds(10);
};

// Play() is meant for one thread (the window's); devices are opened and closed on a worker thread (sound_worker) and
// the samples flow on SDL's audio thread (sound_voice) from a source (sound_sources). Between sounds neither thread
// exists, so nothing of audio wakes the process.
class SdlSound final : public ISound {
public:
    explicit SdlSound(SdlSoundOptions options = {});
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void Play(const QString& fileName, unsigned flags) override;
    void Stop() override;

    // Waits until the current sound, if any, has ended and its device is closed and gone; false if it still plays at
    // the timeout.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // A sound is playing: not yet heard to its end nor cut off.
    bool IsPlaying() const;

    // What the last Play did, for tests and measurements.
    struct LastPlay {
        bool started = false;     // a device was opened for it (an async play opens it a moment later)
        bool usedDefault = false; // the file could not be played; the default sound was played instead
        int rate = 0;             // of what was played
        int channels = 0;         // as handed to the device (1 or 2)
        // From entering Play to the first audio callback that carried the sound's samples; empty until then.
        std::optional<std::chrono::nanoseconds> startLatency;
        std::int64_t frames = 0;          // the sound's length, after the length cap
        std::int64_t framesDelivered = 0; // handed to the device so far
        bool heard = false;               // played to its last sample: neither cut off nor given up on
    };
    LastPlay Last() const;
    // Frames of every sound handed to a device since this service was made.
    std::int64_t FramesDelivered() const;

    // Length of the tone of our own that stands in for a file that cannot be played.
    static std::chrono::milliseconds DefaultToneLength();

private:
    void SupersedeLocked();

    SdlSoundOptions m_options;
    std::mutex m_playMutex;            // serialises Play, WaitIdle and the destructor
    mutable SoundShared m_shared;      // its mutex guards m_voice and m_last too
    std::shared_ptr<SdlVoice> m_voice; // the sound playing or last played
    LastPlay m_last;
    std::thread m_worker;
};

// The sound service the program uses.
std::unique_ptr<ISound> MakeSystemSound();

} // namespace tl
