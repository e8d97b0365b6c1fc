// tl_wav_check tone <out.wav> <seconds>: writes a 440 Hz tone at half scale, 44.1 kHz mono 16-bit.
// tl_wav_check heard <recording.wav> <seconds>: exits 0 when the recording holds one whole such tone: loud 10 ms
// windows cover at least 95% of its length (not twice it) and its energy is at least 95% of the tone's.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// Half scale: samples peak at 0.5, so the tone's mean square, used by CheckHeard, is 0.5 squared
// over 2 = 0.125.
constexpr double kLevel = 0.5;
constexpr int kRate = 44100;

int WriteTone(const char* path, double seconds) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path, SFM_WRITE, &info);
    if (!f) return 1;
    // Truncates: 0.5 s gives 22050 frames.
    const auto frames = static_cast<sf_count_t>(seconds * kRate);
    std::vector<float> data(static_cast<size_t>(frames));
    for (sf_count_t i = 0; i < frames; ++i)
        data[static_cast<size_t>(i)] =
            static_cast<float>(kLevel * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / kRate));
    const bool ok = sf_writef_float(f, data.data(), frames) == frames;
    sf_close(f);
    return ok ? 0 : 1;
}

int CheckHeard(const char* path, double seconds) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path, SFM_READ, &info);
    if (!f) {
        std::printf("cannot read the recording %s\n", path);
        return 1;
    }
    // Frames are interleaved, so the buffer holds frames x channels floats; only the first channel
    // is measured.
    std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t frames = sf_readf_float(f, all.data(), info.frames);
    sf_close(f);

    const double toneMeanSquare = kLevel * kLevel / 2;
    // 441 frames at 44.1 kHz; trailing frames that do not fill a window are left out.
    const auto window = static_cast<sf_count_t>(info.samplerate / 100);
    double energy = 0;
    int loudWindows = 0;
    for (sf_count_t w = 0; w + window <= frames; w += window) {
        double sum = 0;
        for (sf_count_t i = w; i < w + window; ++i) {
            const double s = all[static_cast<size_t>(i * info.channels)]; // first channel
            sum += s * s;
        }
        energy += sum;
        // A window is loud when its mean square passes half the tone's, 0.0625, i.e. an amplitude
        // above about 0.707 of the tone's.
        if (sum / static_cast<double>(window) > toneMeanSquare / 2) ++loudWindows;
    }
    // Each loud window stands for 10 ms, so 150 loud windows give 1.5 s.
    const double covered = loudWindows / 100.0;
    // Compared with a whole tone's energy: for 2 s at 44.1 kHz that is 0.125 x 88200 = 11025.
    const double energyRatio = energy / (toneMeanSquare * seconds * info.samplerate);
    std::printf("recording %.2f s; tone heard for %.2f of %.2f s; energy %.1f%% of the tone's\n",
                static_cast<double>(frames) / info.samplerate, covered, seconds, energyRatio * 100);
    // For 2 s the loud time must lie between 1.9 and 2.12 s; the 0.02 allows two extra windows at
    // the edges.
    const bool whole = covered >= 0.95 * seconds && covered <= 1.05 * seconds + 0.02;
    return whole && energyRatio >= 0.95 && energyRatio <= 1.05 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "tone") == 0) return WriteTone(argv[2], std::atof(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "heard") == 0) return CheckHeard(argv[2], std::atof(argv[3]));
    std::fprintf(stderr, "usage: tl_wav_check tone|heard <file.wav> <seconds>\n");
    return 2;
}
