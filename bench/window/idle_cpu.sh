#!/usr/bin/env bash
# The clock beside two others on one Xvfb, one program at a time: xclock -digital -update 1, the floor program
# (bench/window/floor_window.cpp) and build/tempolite. For each:
#   launch -> window mapped: one launch to warm the caches, then the median of BENCH_LAUNCHES (5) launches, each with
#     a fresh XDG_CONFIG_HOME, found by polling `xwininfo -root -tree` for the window's name;
#   one more launch left to run: BENCH_WARMUP (5) s, then BENCH_SECONDS (60) s measured: the program's CPU and the
#     X server's over the same window (utime+stime from /proc/<pid>/stat, in 10 ms ticks; the run time in
#     /proc/<pid>/task/*/schedstat, in ns, beside it as a cross-check), wake-ups a second (voluntary and involuntary
#     context switches over all the program's threads), and RSS at the end.
# Prints a table, the clock/floor ratios and lines starting with GOAL.
# Usage: idle_cpu.sh <build folder>
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${BENCH_SECONDS:-60}
warmup=${BENCH_WARMUP:-5}
launches=${BENCH_LAUNCHES:-5}
hz=$(getconf CLK_TCK)

for tool in Xvfb xclock xwininfo; do
    command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is not installed (make bench-deps)" >&2; exit 1; }
done
for program in "$build/tempolite" "$build/bench/floor_window"; do
    [ -x "$program" ] || { echo "idle_cpu: $program is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
xvfbPid=""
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
    if [ -n "$xvfbPid" ]; then
        kill "$xvfbPid" 2>/dev/null || true
        wait "$xvfbPid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap Cleanup EXIT

# Our own server on a free display: Xvfb writes the display number to fd 3 once it accepts clients. -noreset: no
# server reset each time the last client leaves, which every poll by xwininfo would otherwise cause.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfbPid=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfbPid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$work/display" ] || { echo "idle_cpu: Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$work/display")"
export DISPLAY=$display XDG_RUNTIME_DIR=$work/runtime

NowNs() { date +%s%N; }

# True once a top-level window of that name exists and is viewable.
Mapped() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | awk -v name="\"$1\":" 'index($0, name) { print $1; exit }')
    [ -n "$id" ] || return 1
    [[ $(xwininfo -id "$id" 2>/dev/null) == *IsViewable* ]]
}

# Launch <window name> <command...>: starts the program with a fresh XDG_CONFIG_HOME, waits for its window and sets
# appPid and launchUs (microseconds from launch to mapped).
Launch() {
    local name=$1 config start
    shift
    config=$(mktemp -d "$work/config.XXXXXX")
    start=$(NowNs)
    XDG_CONFIG_HOME=$config "$@" >>"$work/programs.log" 2>&1 &
    appPid=$!
    until Mapped "$name"; do
        if ! kill -0 "$appPid" 2>/dev/null; then
            echo "idle_cpu: $1 ended before its window \"$name\" was mapped; its output:" >&2
            tail -n 20 "$work/programs.log" >&2
            kill -0 "$xvfbPid" 2>/dev/null || { echo "idle_cpu: Xvfb has ended:" >&2; cat "$work/xvfb.log" >&2; }
            appPid=""
            return 1
        fi
        if (($(NowNs) - start > 20000000000)); then
            echo "idle_cpu: no window \"$name\" from $1 after 20 s" >&2
            return 1
        fi
    done
    launchUs=$((($(NowNs) - start) / 1000))
}

CpuTicks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
Switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
SchedNs() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
RssKb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
Median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Measure <label> <window name> <command...>: appends one line to $work/results.
Measure() {
    local label=$1 name=$2
    shift 2
    echo "  $label: $launches launches, then ${warmup} s warm-up and ${seconds} s measured..."
    Launch "$name" "$@"
    StopApp
    local times=()
    for _ in $(seq "$launches"); do
        Launch "$name" "$@"
        times+=("$launchUs")
        StopApp
    done
    local launchMs
    launchMs=$(printf '%s\n' "${times[@]}" | Median | awk '{ printf "%.1f", $1 / 1000 }')
    echo "    launch to mapped, ms: $(printf '%s\n' "${times[@]}" | awk '{ printf "%.1f ", $1 / 1000 }')"

    Launch "$name" "$@"
    sleep "$warmup"
    local p0 x0 n0 s0 t0 p1 x1 n1 s1 t1 rss
    p0=$(CpuTicks "$appPid"); x0=$(CpuTicks "$xvfbPid"); s0=$(Switches "$appPid"); t0=$(NowNs)
    n0=$(($(SchedNs "$appPid") + $(SchedNs "$xvfbPid")))
    sleep "$seconds"
    p1=$(CpuTicks "$appPid"); x1=$(CpuTicks "$xvfbPid"); s1=$(Switches "$appPid"); t1=$(NowNs)
    n1=$(($(SchedNs "$appPid") + $(SchedNs "$xvfbPid")))
    rss=$(RssKb "$appPid")
    kill -0 "$appPid" 2>/dev/null || { echo "idle_cpu: $label ended while measured" >&2; exit 1; }
    StopApp
    # label, launch ms, CPU ms, X CPU ms, switches, window ms, RSS KiB, CPU + X us from schedstat
    echo "$label $launchMs $(((p1 - p0) * 1000 / hz)) $(((x1 - x0) * 1000 / hz)) $((s1 - s0))" \
        "$(((t1 - t0) / 1000000)) $rss $(((n1 - n0) / 1000))" >>"$work/results"
}

# Other work on the machine moves small CPU figures a lot: the load averages tell whether it was quiet.
echo "Idle running on Xvfb $display, one program at a time; load averages $(cut -d ' ' -f 1-3 /proc/loadavg)"
Measure xclock xclock xclock -digital -update 1
Measure floor Floor "$build/bench/floor_window"
Measure clock Main "$build/tempolite"

echo "  load averages at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
awk -v goalCpu=1.2 -v goalWake=15 -v goalRss=1.3 -v goalStart=100 '
    function Goal(ok, text) { printf "GOAL %-6s %s\n", ok ? "met" : "MISSED", text }
    {
        name[NR] = $1; launch[$1] = $2; cpu[$1] = $3; server[$1] = $4; wake[$1] = $5 / ($6 / 1000); rss[$1] = $7 / 1024
        both[$1] = ($3 + $4) / $6 * 100; sched[$1] = $8 / 1000; window = $6 / 1000
    }
    function Ratio(a, b) { return b > 0 ? a / b : 0 }
    END {
        printf "\n%-8s %10s %9s %9s %12s %14s %10s %8s\n", "", "launch ms", "CPU ms", "X CPU ms", "CPU+X %core", \
            "CPU+X ms (ns)", "wakeups/s", "RSS MiB"
        for (i = 1; i <= NR; ++i) {
            n = name[i]
            printf "%-8s %10.1f %9d %9d %12.3f %14.1f %10.1f %8.1f\n", n, launch[n], cpu[n], server[n], both[n], \
                sched[n], wake[n], rss[n]
        }
        printf "(launch: median to the window mapped; CPU over the measured %d s, X: the X server meanwhile; " \
            "CPU+X ms (ns): the same sum from schedstat)\n\n", window
        cpuRatio = Ratio(cpu["clock"] + server["clock"], cpu["floor"] + server["floor"])
        schedRatio = Ratio(sched["clock"], sched["floor"])
        rssRatio = Ratio(rss["clock"], rss["floor"])
        printf "clock/floor: CPU (program + X server) %.2fx (%.2fx from schedstat), RSS %.2fx\n", cpuRatio, \
            schedRatio, rssRatio
        Goal(cpuRatio <= goalCpu, sprintf("idle CPU, program + X server, clock/floor %.2fx (goal <= %.1fx)", \
            cpuRatio, goalCpu))
        Goal(wake["clock"] < goalWake, sprintf("clock wake-ups %.1f/s (goal < %d/s)", wake["clock"], goalWake))
        Goal(rssRatio <= goalRss, sprintf("RSS clock/floor %.2fx (goal <= %.1fx)", rssRatio, goalRss))
        Goal(launch["clock"] < goalStart, sprintf("clock launch to main window mapped %.1f ms, median (goal < %d ms)", \
            launch["clock"], goalStart))
    }' "$work/results"
