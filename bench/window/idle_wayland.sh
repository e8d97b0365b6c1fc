#!/usr/bin/env bash
# The idle clock under a headless Wayland compositor (sway, headless backend, pixman renderer), beside the paced
# floor program (bench/window/floor_window.cpp --paced: woken and painting only at the clock's own seconds and half
# seconds), both through Qt's Wayland plug-in. For each, BENCH_ROUNDS (3) interleaved rounds, the program left running:
# BENCH_WARMUP (5) s, then BENCH_SECONDS (60) s measured: the run time of the program and of the compositor over the
# same window (/proc/<pid>/task/*/schedstat, ns; the compositor composes what a client draws, so its share is the
# program's cost, as the X server's is on Xvfb), wake-ups a second (voluntary and involuntary context switches over
# all the program's threads) and RSS at the end.
# Prints every round, the medians, the ratio clock/paced floor and lines starting with WAYLAND for run.sh's summary.
# Usage: idle_wayland.sh <build folder>
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${BENCH_SECONDS:-60}
warmup=${BENCH_WARMUP:-5}
rounds=${BENCH_ROUNDS:-3}

for tool in sway swaymsg; do
    command -v "$tool" >/dev/null || { echo "idle_wayland: $tool is not installed (make bench-deps)" >&2; exit 1; }
done
for program in "$build/tempolite" "$build/bench/floor_window"; do
    [ -x "$program" ] || { echo "idle_wayland: $program is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d)
swayPid=""
appPid=""
StopApp() {
    if [ -n "$appPid" ]; then
        kill "$appPid" 2>/dev/null || true
        wait "$appPid" 2>/dev/null || true
        appPid=""
    fi
}
Cleanup() {
    StopApp
    if [ -n "$swayPid" ]; then
        kill "$swayPid" 2>/dev/null || true
        wait "$swayPid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap Cleanup EXIT
# Ended by a signal (Ctrl-C, or a reader that went away), the compositor and the program still go.
trap 'exit 1' INT TERM HUP PIPE

. "$(cd "$(dirname "$0")/../.." && pwd)/scripts/headless_sway.sh"
mkdir -m 700 "$work/runtime"
StartHeadlessSway "$work" || { echo "idle_wayland: sway did not start" >&2; exit 1; }
export SWAYSOCK=$ipc
unset DISPLAY
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$work/runtime

NowNs() { date +%s%N; }

# True once the compositor shows a window of that title from that process (the tree's JSON lists a window's name,
# then its pid, then whether it is visible).
Mapped() {
    swaymsg -t get_tree 2>/dev/null | awk -v name="\"name\": \"$1\"," -v pid="\"pid\": $2," '
        index($0, name) { named = 1 }
        named && index($0, pid) { ours = 1 }
        ours && index($0, "\"visible\": true") { shown = 1; exit }
        END { exit !shown }'
}

# Launch <window title> <command...>: starts the program with a fresh XDG_CONFIG_HOME, waits for its window, sets
# appPid.
Launch() {
    local name=$1 config start
    shift
    config=$(mktemp -d "$work/config.XXXXXX")
    start=$(NowNs)
    XDG_CONFIG_HOME=$config "$@" >>"$work/programs.log" 2>&1 &
    appPid=$!
    until Mapped "$name" "$appPid"; do
        if ! kill -0 "$appPid" 2>/dev/null; then
            echo "idle_wayland: $1 ended before its window \"$name\" was shown; its output:" >&2
            tail -n 20 "$work/programs.log" >&2
            appPid=""
            return 1
        fi
        if (($(NowNs) - start > 20000000000)); then
            echo "idle_wayland: no window \"$name\" from $1 after 20 s" >&2
            return 1
        fi
        sleep 0.05
    done
}

Switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
SchedNs() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
RssKb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# Idle <round> <label> <window title> <command...>: one launch left running, BENCH_WARMUP s, then BENCH_SECONDS s
# measured; appends one line to $work/results.
Idle() {
    local round=$1 label=$2 name=$3
    shift 3
    Launch "$name" "$@"
    sleep "$warmup"
    local a0 c0 s0 t0 a1 c1 s1 t1 rss
    s0=$(Switches "$appPid"); t0=$(NowNs); a0=$(SchedNs "$appPid"); c0=$(SchedNs "$swayPid")
    sleep "$seconds"
    s1=$(Switches "$appPid"); t1=$(NowNs); a1=$(SchedNs "$appPid"); c1=$(SchedNs "$swayPid")
    rss=$(RssKb "$appPid")
    kill -0 "$appPid" 2>/dev/null || { echo "idle_wayland: $label ended while measured" >&2; exit 1; }
    StopApp
    # round, label, switches, window ms, RSS KiB, program us, compositor us
    echo "$round $label $((s1 - s0)) $(((t1 - t0) / 1000000)) $rss $(((a1 - a0) / 1000)) $(((c1 - c0) / 1000))" |
        tee -a "$work/results" |
        awk '{ printf "    round %d %-7s program %7.1f ms  compositor %7.1f ms  %5.2f wake-ups/s  RSS %5.1f MiB\n",
                  $1, $2, $6 / 1000, $7 / 1000, $3 / ($4 / 1000), $5 / 1024 }'
}

echo "Idle running under sway (headless, pixman), one program at a time; load averages $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "  $rounds interleaved rounds of ${warmup} s warm-up and ${seconds} s measured, each program in turn:"
for round in $(seq "$rounds"); do
    Idle "$round" paced Floor "$build/bench/floor_window" --paced
    Idle "$round" clock Main "$build/tempolite"
done
echo "  load averages at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"

awk -v goalWake=2.5 '
    function Median(list, count,   i, j, t, v) {
        for (i = 1; i <= count; ++i) v[i] = list[i]
        for (i = 1; i <= count; ++i) for (j = i + 1; j <= count; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return (count % 2) ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
    }
    function Ratio(a, b) { return b > 0 ? a / b : 0 }
    {
        n = $2; k = ++count[n]
        both[n, k] = ($6 + $7) / 1000; cpu[n, k] = $6 / 1000; comp[n, k] = $7 / 1000
        wake[n, k] = $3 / ($4 / 1000); rss[n, k] = $5 / 1024; window = $4 / 1000
    }
    END {
        printf "\n%-8s %14s %12s %14s %10s %8s   (medians of %d rounds; CPU over %d s, from schedstat)\n", "", \
            "CPU+comp. ms", "program ms", "compositor ms", "wakeups/s", "RSS MiB", count["clock"], window
        split("paced clock", order, " ")
        for (o = 1; o <= 2; ++o) {
            n = order[o]
            for (k = 1; k <= count[n]; ++k) { a[k] = both[n, k]; b[k] = cpu[n, k]; c[k] = comp[n, k]; d[k] = wake[n, k]; e[k] = rss[n, k] }
            mBoth[n] = Median(a, count[n]); mCpu[n] = Median(b, count[n]); mComp[n] = Median(c, count[n])
            mWake[n] = Median(d, count[n]); mRss[n] = Median(e, count[n])
            printf "%-8s %14.1f %12.1f %14.1f %10.2f %8.1f\n", n, mBoth[n], mCpu[n], mComp[n], mWake[n], mRss[n]
        }
        for (k = 1; k <= count["clock"]; ++k)
            printf "round %d: clock/paced floor CPU+compositor %.2fx\n", k, Ratio(both["clock", k], both["paced", k])
        ratio = Ratio(mBoth["clock"], mBoth["paced"])
        printf "WAYLAND idle CPU, program + compositor, clock/paced floor %.2fx (%.1f ms / %.1f ms over %d s, median of %d rounds)\n", \
            ratio, mBoth["clock"], mBoth["paced"], window, count["clock"]
        printf "WAYLAND wake-ups a second: clock %.2f/s, paced floor %.2f/s (on Xvfb the goal is <= %.1f/s)\n", \
            mWake["clock"], mWake["paced"], goalWake
    }' "$work/results"
