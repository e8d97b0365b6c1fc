// How soon a sound starts, and that nothing of audio runs between sounds.
// StartLatency: from entering Play to the first audio callback that carries the sound's samples, with the device
// idle before each play (as the clock's sounds are), and when a new play cuts off one still playing. The driver is
// SDL's dummy one, or PulseAudio when PULSE_SERVER names a server (bench/sound/run_with_pulse.sh starts one).
// IdleAfterSound: threads before the first play and after a sound has ended, and how often the process wakes
// while idle.
#include "platform/sdl_sound.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

QString Tone(double seconds) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone%1.wav").arg(seconds));
    if (QFile::exists(path)) return path;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    std::vector<float> data(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 880.0 * static_cast<double>(i) / 44100));
    sf_writef_float(f, data.data(), static_cast<sf_count_t>(data.size()));
    sf_close(f);
    return path;
}

const char* Driver() {
    return std::getenv("PULSE_SERVER") ? "pulseaudio" : "dummy";
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Waits (briefly polling: this measures, it does not test) for the first samples of the last play.
std::optional<std::chrono::nanoseconds> AwaitStart(const tl::SdlSound& sound) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto latency = sound.Last().startLatency) return latency;
        std::this_thread::sleep_for(100us);
    }
    return std::nullopt;
}

void Run(benchmark::State& state, bool cutOff) {
    setenv("SDL_AUDIODRIVER", Driver(), 1);
    const QString tone = Tone(0.1);
    const QString longTone = Tone(1.0);
    tl::SdlSound sound;
    std::vector<double> ms;
    for (auto _ : state) {
        if (cutOff) {
            // A sound well under way (the device before it closed), then the one measured cuts it off.
            sound.Play(longTone, tl::kSoundAsync);
            if (!AwaitStart(sound)) break;
            std::this_thread::sleep_for(200ms);
        } else {
            sound.WaitIdle(5000ms);
        }
        sound.Play(tone, tl::kSoundAsync);
        const auto latency = AwaitStart(sound);
        if (!latency) {
            state.SkipWithError("no sound started: no audio device for this driver");
            break;
        }
        const double seconds = std::chrono::duration<double>(*latency).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    sound.WaitIdle(5000ms);
    state.SetLabel(Driver());
    state.counters["median_ms"] = Median(ms);
    state.counters["max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

void BM_StartLatencyFromIdle(benchmark::State& state) {
    Run(state, false);
}
void BM_StartLatencyCuttingOff(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_StartLatencyFromIdle)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartLatencyCuttingOff)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

long ThreadCount() {
    long n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Context switches of every thread of the process so far: each is a wake-up or a preemption.
long Switches() {
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string key;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                long n = 0;
                status >> n;
                total += n;
            } else {
                status.ignore(4096, '\n');
            }
        }
    }
    return total;
}

void BM_IdleAfterSound(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", Driver(), 1);
    const QString tone = Tone(0.1);
    long before = 0, after = 0, wakeups = 0;
    for (auto _ : state) {
        before = ThreadCount();
        tl::SdlSound sound;
        sound.Play(tone, tl::kSoundSync);
        sound.WaitIdle(5000ms);
        std::this_thread::sleep_for(200ms); // let anything the driver left behind settle
        after = ThreadCount();
        const long start = Switches();
        std::this_thread::sleep_for(1s);
        wakeups = Switches() - start - 1; // the sleep's own wake-up
    }
    state.SetLabel(Driver());
    state.counters["threads_before"] = static_cast<double>(before);
    state.counters["threads_after"] = static_cast<double>(after);
    state.counters["idle_wakeups_per_s"] = static_cast<double>(wakeups);
}
BENCHMARK(BM_IdleAfterSound)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
