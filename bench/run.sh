#!/usr/bin/env bash
# Every benchmark in one run: the Google Benchmark programs (<build>/bench/*_bench), then the main window measured
# beside the floor program (and xclock): instructions per Timer1 tick under callgrind, a skin change, idle running on
# Xvfb, and idle running under a headless Wayland compositor (sway). The GOAL and WAYLAND lines are repeated at the
# end. `make bench` installs the tools and builds first.
# Usage: bench/run.sh [build folder]
# BENCH_SECONDS (60) shortens the idle window for a smoke run; BENCH_TICKS (600) sets the ticks counted.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
ticks=${BENCH_TICKS:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/log
failed=()

# Run <name> <command...>: prints and keeps the output; a failure is noted and the run goes on.
Run() {
    local name=$1
    shift
    "$@" 2>&1 | tee -a "$log" || failed+=("$name")
}
Say() { echo "$@" | tee -a "$log"; }

Say "== Google Benchmark programs"
found=0
for exe in "$build"/bench/*_bench; do
    [ -x "$exe" ] || continue
    found=1
    Say "-- $(basename "$exe")"
    Run "$(basename "$exe")" env QT_QPA_PLATFORM=offscreen "$exe" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true
done
[ "$found" = 1 ] || Say "(none built)"

# Instructions that callgrind counts inside RunClockTicks / RunFloorTicks, divided by the ticks.
TickCost() {
    local mode=$1
    shift
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Run*Ticks*' \
        --callgrind-out-file="$work/callgrind.$mode" "$build/bench/tick_cost" "$mode" "$@" "$ticks" \
        >"$work/tick.$mode.log" 2>&1 || { cat "$work/tick.$mode.log" >&2; return 1; }
    local total paints
    total=$(awk '/^totals:/ { print $2 }' "$work/callgrind.$mode")
    paints=$(awk -v m="$mode:" '$1 == m { print $4 }' "$work/tick.$mode.log")
    [ -n "$total" ] && [ "$total" -gt 0 ] || { echo "callgrind counted nothing for $mode" >&2; return 1; }
    echo "$mode $total $paints"
}
TickCosts() {
    # Run's caller tests the result, which turns set -e off in here: every step checks its own.
    TickCost clock "$build" >"$work/ticks" || return 1
    TickCost floor >>"$work/ticks" || return 1
    awk -v ticks="$ticks" -v goal=60000 '
        {
            per[$1] = $2 / ticks
            printf "%-6s %10.0f instructions a tick (%d paints in %d ticks)\n", $1, per[$1], $3, ticks
        }
        END {
            printf "clock/floor: %.2fx\n", per["clock"] / per["floor"]
            printf "GOAL %-6s clock Timer1 tick %.0f instructions (goal < %d)\n",
                per["clock"] < goal ? "met" : "MISSED", per["clock"], goal
        }' "$work/ticks"
}
Say ""
Say "== Instructions per Timer1 tick: callgrind, off screen, $ticks ticks of 100 ms, repaint included"
if command -v valgrind >/dev/null; then
    Run tick_cost TickCosts
else
    Say "valgrind is not installed (make bench-deps)"
    failed+=(tick_cost)
fi

SkinSwitch() {
    QT_QPA_PLATFORM=offscreen "$build/bench/skin_switch" "$build" 20 >"$work/skin.log" 2>&1 ||
        { cat "$work/skin.log" >&2; return 1; }
    grep -v '^QStandardPaths' "$work/skin.log"
    awk '/^skin change:/ { m = $4 } END {
        if (m == "") exit 1
        printf "GOAL %-6s skin change to repainted window %.2f ms, median (goal < 30 ms)\n",
            m < 30 ? "met" : "MISSED", m
    }' "$work/skin.log"
}
Say ""
Say "== Skin change: chooser selection to the main window repainted, off screen, ms"
Run skin_switch SkinSwitch

Say ""
Say "== Idle running side by side on Xvfb"
Run idle_cpu bash "$here/window/idle_cpu.sh" "$build"

Say ""
Say "== Idle running side by side under a headless Wayland compositor (sway)"
Run idle_wayland bash "$here/window/idle_wayland.sh" "$build"

echo ""
echo "== Goals"
grep '^GOAL' "$log" || echo "(no goal was measured)"
echo ""
echo "== Under Wayland (sway, headless): the clock beside the paced floor"
grep '^WAYLAND' "$log" || echo "(not measured)"
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
