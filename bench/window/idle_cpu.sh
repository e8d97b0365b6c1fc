#!/usr/bin/env bash
# The clock beside three others on one Xvfb, one program at a time: xclock -digital -update 1, the floor program
# (bench/window/floor_window.cpp), the same with --paced (woken and painting only at the clock's own seconds and
# half seconds) and build/tempolite. For each:
#   launch -> window mapped: one launch to warm the caches, then the median of BENCH_LAUNCHES (5) launches, each with
#     a fresh XDG_CONFIG_HOME, found by polling `xwininfo -root -tree` for the window's name;
#   BENCH_ROUNDS (3) interleaved rounds, each program in turn left running: BENCH_WARMUP (5) s, then BENCH_SECONDS
#     (60) s measured: the program's CPU and the X server's over the same window (utime+stime from /proc/<pid>/stat,
#     in 10 ms ticks; the run time in /proc/<pid>/task/*/schedstat, in ns, beside it as a cross-check), wake-ups a
#     second (voluntary and involuntary context switches over all the program's threads), and RSS at the end;
#   the clock once more for BENCH_PAINT_SECONDS (20) s with the paint log plugin loaded (paint_log_plugin.cpp): the
#     delay from each wall-clock second to the paint that shows it.
# Prints every round, a table of medians, the ratios to xclock and to the floor, and lines starting with GOAL.
# Usage: idle_cpu.sh <build folder>
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${BENCH_SECONDS:-60}
warmup=${BENCH_WARMUP:-5}
launches=${BENCH_LAUNCHES:-5}
rounds=${BENCH_ROUNDS:-3}
paintSeconds=${BENCH_PAINT_SECONDS:-20}
hz=$(getconf CLK_TCK)

for tool in Xvfb xclock xwininfo; do
    command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is not installed (make bench-deps)" >&2; exit 1; }
done
for program in "$build/tempolite" "$build/bench/floor_window"; do
    [ -x "$program" ] || { echo "idle_cpu: $program is missing; build first" >&2; exit 1; }
done
[ -f "$build/bench/plugins/generic/libtl_paint_log.so" ] ||
    { echo "idle_cpu: the paint log plugin is missing in $build/bench/plugins; build first" >&2; exit 1; }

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

# Launches <label> <window name> <command...>: one launch to warm the caches, then BENCH_LAUNCHES timed ones;
# appends "<label> <median ms>" to $work/launches.
Launches() {
    local label=$1 name=$2
    shift 2
    Launch "$name" "$@"
    StopApp
    local times=()
    for _ in $(seq "$launches"); do
        Launch "$name" "$@"
        times+=("$launchUs")
        StopApp
    done
    echo "  $label launch to mapped, ms: $(printf '%s\n' "${times[@]}" | awk '{ printf "%.1f ", $1 / 1000 }')"
    echo "$label $(printf '%s\n' "${times[@]}" | Median | awk '{ printf "%.1f", $1 / 1000 }')" >>"$work/launches"
}

# Idle <round> <label> <window name> <command...>: one launch left running, BENCH_WARMUP s, then BENCH_SECONDS s
# measured; appends one line to $work/results.
Idle() {
    local round=$1 label=$2 name=$3
    shift 3
    Launch "$name" "$@"
    sleep "$warmup"
    local p0 x0 a0 n0 s0 t0 p1 x1 a1 n1 s1 t1 rss
    p0=$(CpuTicks "$appPid"); x0=$(CpuTicks "$xvfbPid"); s0=$(Switches "$appPid"); t0=$(NowNs)
    a0=$(SchedNs "$appPid"); n0=$(SchedNs "$xvfbPid")
    sleep "$seconds"
    p1=$(CpuTicks "$appPid"); x1=$(CpuTicks "$xvfbPid"); s1=$(Switches "$appPid"); t1=$(NowNs)
    a1=$(SchedNs "$appPid"); n1=$(SchedNs "$xvfbPid")
    rss=$(RssKb "$appPid")
    kill -0 "$appPid" 2>/dev/null || { echo "idle_cpu: $label ended while measured" >&2; exit 1; }
    StopApp
    # round, label, CPU ms, X CPU ms (10 ms ticks), switches, window ms, RSS KiB, program us, X server us (schedstat)
    echo "$round $label $(((p1 - p0) * 1000 / hz)) $(((x1 - x0) * 1000 / hz)) $((s1 - s0))" \
        "$(((t1 - t0) / 1000000)) $rss $(((a1 - a0) / 1000)) $(((n1 - n0) / 1000))" | tee -a "$work/results" |
        awk '{ printf "    round %d %-7s program %7.1f ms  X %7.1f ms  (ticks: %d + %d ms)  %5.2f wake-ups/s  RSS %5.1f MiB\n",
                  $1, $2, $8 / 1000, $9 / 1000, $3, $4, $5 / ($6 / 1000), $7 / 1024 }'
}

# Other work on the machine moves small CPU figures a lot: the load averages tell whether it was quiet.
echo "Idle running on Xvfb $display, one program at a time; load averages $(cut -d ' ' -f 1-3 /proc/loadavg)"
Launches xclock xclock xclock -digital -update 1
Launches floor Floor "$build/bench/floor_window"
Launches clock Main "$build/tempolite"
# The idle figures in interleaved rounds: single runs on these machines vary by 2x, so each program is measured
# beside the others in every round and the medians are compared.
echo "  $rounds interleaved rounds of ${warmup} s warm-up and ${seconds} s measured, each program in turn:"
for round in $(seq "$rounds"); do
    Idle "$round" xclock xclock xclock -digital -update 1
    Idle "$round" floor Floor "$build/bench/floor_window"
    Idle "$round" paced Floor "$build/bench/floor_window" --paced
    Idle "$round" clock Main "$build/tempolite"
done

# The delay from each wall-clock second to the paint that shows it: the plugin logs the wall time of every paint.
echo "  paint delays: ${paintSeconds} s of the clock logging its paints..."
: >"$work/paints"
Launch Main env QT_PLUGIN_PATH="$build/bench/plugins" QT_QPA_GENERIC_PLUGINS="tempolitepaintlog:$work/paints" \
    "$build/tempolite"
sleep "$paintSeconds"
StopApp
# Per wall-clock second, the first paint in it; its millisecond is the delay of that second's face.
awk '{ s = int($1 / 1000); if (!(s in first)) { first[s] = $1 % 1000; order[++n] = s } }
     END { for (i = 2; i <= n; ++i) print first[order[i]] }' "$work/paints" | sort -n >"$work/delays"

echo "  load averages at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
awk -v goalCpu=1.2 -v goalXclock=1.5 -v goalWake=2.5 -v goalRss=1.3 -v goalStart=100 -v goalDelay=5 \
    -v launchFile="$work/launches" -v delayFile="$work/delays" '
    function Goal(ok, text) { printf "GOAL %-6s %s\n", ok ? "met" : "MISSED", text }
    function Median(list, count,   i, j, t, v) {
        for (i = 1; i <= count; ++i) v[i] = list[i]
        for (i = 1; i <= count; ++i) for (j = i + 1; j <= count; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return (count % 2) ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
    }
    function Ratio(a, b) { return b > 0 ? a / b : 0 }
    BEGIN {
        while ((getline line < launchFile) > 0) { split(line, f, " "); launch[f[1]] = f[2] }
        while ((getline line < delayFile) > 0) delays[++nDelays] = line + 0
    }
    {
        n = $2; k = ++count[n]; names[n] = 1
        # CPU from schedstat (ns): the 10 ms ticks of /proc/<pid>/stat are too coarse for an idle minute.
        both[n, k] = ($8 + $9) / 1000; cpu[n, k] = $8 / 1000; wake[n, k] = $5 / ($6 / 1000); rss[n, k] = $7 / 1024
        window = $6 / 1000
    }
    END {
        printf "\n%-8s %10s %12s %12s %10s %8s   (medians of %d rounds; CPU over %d s, from schedstat)\n", "", \
            "launch ms", "CPU+X ms", "program ms", "wakeups/s", "RSS MiB", count["clock"], window
        split("xclock floor paced clock", order, " ")
        for (o = 1; o <= 4; ++o) {
            n = order[o]
            for (k = 1; k <= count[n]; ++k) { a[k] = both[n, k]; b[k] = cpu[n, k]; c[k] = wake[n, k]; d[k] = rss[n, k] }
            mBoth[n] = Median(a, count[n]); mCpu[n] = Median(b, count[n]); mWake[n] = Median(c, count[n]); mRss[n] = Median(d, count[n])
            printf "%-8s %10s %12.1f %12.1f %10.2f %8.1f\n", n, (n in launch) ? sprintf("%.1f", launch[n]) : "-", \
                mBoth[n], mCpu[n], mWake[n], mRss[n]
        }
        for (k = 1; k <= count["clock"]; ++k)
            printf "round %d: clock/xclock CPU+X %.2fx, clock/floor %.2fx, paced/xclock %.2fx, clock/paced %.2fx\n", k, \
                Ratio(both["clock", k], both["xclock", k]), Ratio(both["clock", k], both["floor", k]), \
                Ratio(both["paced", k], both["xclock", k]), Ratio(both["clock", k], both["paced", k])
        xclockRatio = Ratio(mBoth["clock"], mBoth["xclock"])
        floorRatio = Ratio(mBoth["clock"], mBoth["floor"])
        rssRatio = Ratio(mRss["clock"], mRss["floor"])
        printf "medians: clock/xclock CPU+X %.2fx, clock/floor CPU+X %.2fx, RSS clock/floor %.2fx\n", xclockRatio, \
            floorRatio, rssRatio
        # The paced floor wakes and paints as the clock does with nothing else: what Qt alone costs beside xclock.
        printf "medians: paced floor/xclock CPU+X %.2fx (the toolkit alone at the same pace), clock/paced floor %.2fx\n", \
            Ratio(mBoth["paced"], mBoth["xclock"]), Ratio(mBoth["clock"], mBoth["paced"])
        if (nDelays > 0) {
            p95 = delays[int(nDelays * 0.95 + 0.5) > 0 ? int(nDelays * 0.95 + 0.5) : 1]
            printf "paint of each new second after the wall-clock second, ms: median %d, p95 %d, max %d over %d seconds\n", \
                Median(delays, nDelays), p95, delays[nDelays], nDelays
        }
        Goal(xclockRatio <= goalXclock, sprintf("idle CPU per minute, program + X server, clock/xclock %.2fx, median of %d rounds (goal <= %.1fx)", \
            xclockRatio, count["clock"], goalXclock))
        Goal(floorRatio <= goalCpu, sprintf("idle CPU, program + X server, clock/floor %.2fx (goal <= %.1fx)", floorRatio, goalCpu))
        Goal(mWake["clock"] <= goalWake, sprintf("clock wake-ups %.2f/s with seconds and blinking on (goal <= %.1f/s)", \
            mWake["clock"], goalWake))
        Goal(rssRatio <= goalRss, sprintf("RSS clock/floor %.2fx (goal <= %.1fx)", rssRatio, goalRss))
        Goal(launch["clock"] < goalStart, sprintf("clock launch to main window mapped %.1f ms, median (goal < %d ms)", \
            launch["clock"], goalStart))
        if (nDelays > 0)
            Goal(delays[nDelays] <= goalDelay, sprintf("each new second painted within %d ms of the wall-clock second (max %d ms)", \
                goalDelay, delays[nDelays]))
        else
            Goal(0, "paint delays: the clock logged no paints")
    }' "$work/results"
