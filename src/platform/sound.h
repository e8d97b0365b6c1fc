#pragma once
// Playing a sound file by name. A file that is missing or not a sound plays the default sound in its place; with no
// audio device at all every call returns at once. Nothing is ever reported to the user.

#include <QString>

namespace tl {

// The two ways the clock plays a file, by their historical flag values.
inline constexpr unsigned kSoundSync = 0x20000; // a file name; returns when the sound has ended
inline constexpr unsigned kSoundAsync = 1;      // returns at once; the sound plays on

class ISound {
public:
    virtual ~ISound() = default;
    // Any play, synchronous or not, cuts off a sound that is still playing.
    virtual void Play(const QString& fileName, unsigned flags) = 0;
};

// Plays nothing; for builds and tests that have no audio.
class SilentSound final : public ISound {
public:
    void Play(const QString&, unsigned) override {}
};

} // namespace tl
