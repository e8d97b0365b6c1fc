// tl_play [--percent] <file> [sync|async] [sync wait limit in ms]: plays one file with the program's sound service,
// waits until the sound has ended, and reports how long the call took, whether a sound was still playing when it
// returned, the frames handed to the device and whether a device was opened. With --percent the name is
// percent-encoded, so that it can hold what no argument can (a NUL). Exits 0 when the sound played, 3 when no audio
// device could be opened.
#include "platform/sdl_sound.h"

#include <QByteArray>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool percent = argc > 1 && std::strcmp(argv[1], "--percent") == 0;
    const int args = argc - (percent ? 1 : 0);   // as if without the option
    char** const arg = argv + (percent ? 1 : 0); // arg[1] is the file
    if (args < 2) {
        std::fprintf(stderr, "usage: tl_play [--percent] <file> [sync|async] [sync wait limit in ms]\n");
        return 2;
    }
    const QString name =
        percent ? QString::fromUtf8(QByteArray::fromPercentEncoding(arg[1])) : QString::fromLocal8Bit(arg[1]);
    const bool async = args > 2 && std::strcmp(arg[2], "async") == 0;
    tl::SdlSoundOptions options;
    if (args > 3) options.syncWaitLimit = std::chrono::milliseconds(std::atol(arg[3]));
    tl::SdlSound sound(options);
    const auto start = std::chrono::steady_clock::now();
    sound.Play(name, async ? tl::kSoundAsync : tl::kSoundSync);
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
