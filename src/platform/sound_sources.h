#pragma once
// What a voice plays: interleaved float frames, one or two channels, pulled in pieces by SDL's audio thread. A sound
// file streamed through libsndfile, or the tone of our own that stands in for a file that cannot be played. Included
// by the sound service's own files only.

#include "platform/sound_libraries.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

namespace tl {

class SoundSource {
public:
    virtual ~SoundSource() = default;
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

// The file as a stream, or null when it cannot be played: no name, a name with a NUL in it, missing, not a regular
// file, a header out of reason, no samples, or MPEG audio whose first frames do not follow one another (the MPEG
// decoder would only complain about it on standard error). Opening never blocks (a pipe cannot hang the caller) and
// never prints. At most `maxLength` of it plays.
std::unique_ptr<SoundSource> OpenSoundFile(const SndfileApi& sndfile, const QString& path,
                                           std::chrono::milliseconds maxLength);

// A soft 880 Hz beep of DefaultToneLength().
std::unique_ptr<SoundSource> MakeDefaultTone();
std::chrono::milliseconds DefaultToneLength();

} // namespace tl
