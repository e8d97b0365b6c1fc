// tl_sound_leaks <file> <plays>: plays the file synchronously <plays> times, each play a run of its own (its own
// worker thread, SDL's audio started and stopped), then exits. Built with LeakSanitizer, which reports at exit what
// was lost; sound_leaks.sh compares the loss after few and after many plays.
#include "platform/sdl_sound.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tl_sound_leaks <file> <plays>\n");
        return 2;
    }
    const long plays = std::atol(argv[2]);
    const QString file = QString::fromLocal8Bit(argv[1]);
    tl::SdlSoundOptions options;
    options.useThemeBell = false;
    options.linger = std::chrono::milliseconds(0); // every play ends its run
    options.retryAfter = std::chrono::milliseconds(0);
    tl::SdlSound sound(options);
    long started = 0;
    for (long i = 0; i < plays; ++i) {
        sound.Play(file, tl::kSoundSync);
        if (!sound.WaitIdle(std::chrono::seconds(60))) return 1; // only a hang takes this long
        started += sound.Last().started ? 1 : 0;
    }
    std::printf("plays=%ld started=%ld\n", plays, started);
    std::fflush(stdout);
    return 0;
}
