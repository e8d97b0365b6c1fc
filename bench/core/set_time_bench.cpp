// The display's 10 Hz path: one SetTime into a display that keeps its visibility and applies only the changes, as
// the main window does. Most ticks change nothing (aim: under 2 us); a new minute changes the most digits.
#include "face/lcd_composer.h"
#include "support/recording_display.h"

#include <benchmark/benchmark.h>

namespace {

tl::Settings AllShown(bool hours24) {
    tl::Settings s;
    s.ShowSec = s.ShowYear = s.ShowDay = s.ShowDate = s.ShowMonth = true;
    s.Hours24 = hours24;
    return s;
}

// The same moment every call: the display has nothing to change.
void BM_SetTimeNothingChanges(benchmark::State& state) {
    const tl::Settings settings = AllShown(state.range(0) != 0);
    const tl::SettingsDateSwitches switches(settings);
    const tl::FakeClock clock(2026, 12, 9, 9, 5, 3);
    tl::test::RecordingDisplay display;
    tl::SetTime(clock, settings, switches, display);
    const int changesBefore = display.changes;
    for (auto _ : state) {
        tl::SetTime(clock, settings, switches, display);
        benchmark::ClobberMemory();
    }
    if (display.changes != changesBefore) state.SkipWithError("the display changed");
}
BENCHMARK(BM_SetTimeNothingChanges)->Arg(1)->Arg(0)->ArgName("hours24");

// Alternates 09:05:59 and 09:06:00: every call turns over the seconds and a minute digit.
void BM_SetTimeMinuteChanges(benchmark::State& state) {
    const tl::Settings settings = AllShown(state.range(0) != 0);
    const tl::SettingsDateSwitches switches(settings);
    const tl::FakeClock before(2026, 12, 9, 9, 5, 59);
    const tl::FakeClock after(2026, 12, 9, 9, 6, 0);
    const tl::FakeClock* clocks[] = {&before, &after};
    tl::test::RecordingDisplay display;
    tl::SetTime(before, settings, switches, display);
    int turn = 1;
    const int changesBefore = display.changes;
    for (auto _ : state) {
        tl::SetTime(*clocks[turn], settings, switches, display);
        turn ^= 1;
        benchmark::ClobberMemory();
    }
    if (state.iterations() > 0 && display.changes == changesBefore) state.SkipWithError("nothing changed");
    state.counters["changes/call"] = benchmark::Counter(static_cast<double>(display.changes - changesBefore) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SetTimeMinuteChanges)->Arg(1)->Arg(0)->ArgName("hours24");

// One reading of the system clock, as every 10 Hz tick takes it (the local time zone is looked at once a second).
void BM_SystemClockNow(benchmark::State& state) {
    const tl::SystemClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clock.Now());
    }
}
BENCHMARK(BM_SystemClockNow);

} // namespace

BENCHMARK_MAIN();
