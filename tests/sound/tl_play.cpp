// tl_play <file> [sync|async] [sync wait limit in ms]: plays one file with the program's sound service, waits until
// the sound has ended, and reports how long the call took, whether a sound was still playing when it returned, the
// frames handed to the device and whether a device was opened. Exits 0 when the sound played, 3 when no audio device
// could be opened.
#include "platform/sdl_sound.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tl_play <file> [sync|async] [sync wait limit in ms]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const bool async = argc > 2 && std::strcmp(argv[2], "async") == 0;
    tl::SdlSoundOptions options;
    if (argc > 3) options.syncWaitLimit = std::chrono::milliseconds(std::atol(argv[3]));
    tl::SdlSound sound(options);
    const auto start = std::chrono::steady_clock::now();
    sound.Play(QString::fromLocal8Bit(argv[1]), async ? tl::kSoundAsync : tl::kSoundSync);
    const auto call = std::chrono::steady_clock::now() - start;
    const bool playing = sound.IsPlaying();
    sound.WaitIdle(std::chrono::minutes(20));
    const tl::SdlSound::LastPlay last = sound.Last();
    std::printf("call_ms=%lld playing=%d started=%d default=%d rate=%d channels=%d frames=%lld delivered=%lld heard=%d "
                "start_latency_us=%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(call).count()),
                playing ? 1 : 0, last.started ? 1 : 0, last.usedDefault ? 1 : 0, last.rate, last.channels,
                static_cast<long long>(last.frames), static_cast<long long>(last.framesDelivered), last.heard ? 1 : 0,
                last.startLatency ? static_cast<long long>(last.startLatency->count() / 1000) : -1LL);
    return last.started ? 0 : 3;
}
