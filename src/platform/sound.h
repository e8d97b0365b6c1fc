#pragma once
// Playing a sound file by name. A file that is missing or not a sound plays the default sound in its place; with no
// audio device at all every call returns at once. Nothing is ever reported to the user.

#include <QString>

namespace tl {

// The two ways the clock plays a file, by their historical flag values.
inline constexpr unsigned kSoundSync = 0x20000; // a file name; returns when the sound has ended (see Play)
inline constexpr unsigned kSoundAsync = 1;      // returns at once; the sound plays on

class ISound {
public:
    virtual ~ISound() = default;
    // Any play, synchronous or not, cuts off a sound that is still playing. A synchronous play of a long sound may
    // return before the sound has ended (after some seconds); the rest then plays on as an asynchronous sound would.
    virtual void Play(const QString& fileName, unsigned flags) = 0;
    // Cuts off the sound that is playing, if any: an alarm longer than its synchronous play goes on after the call
    // returned, and answering the alert silences it. Services that play nothing have nothing to stop.
    virtual void Stop() {}
};

// Plays nothing; for builds and tests that have no audio.
class SilentSound final : public ISound {
public:
    void Play(const QString&, unsigned) override {}
    void Stop() override {}
};

} // namespace tl
