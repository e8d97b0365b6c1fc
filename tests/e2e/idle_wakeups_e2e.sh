#!/usr/bin/env bash
# The idle clock under Xvfb with its clock faked to a quiet moment (no alarm, no chime second near): over 10 s of
# running with seconds and blinking on, the program wakes about twice a second (each second and each half second of
# the blink), not ten times as the old 100 ms poll did. Counts the context switches of all its threads.
set -euo pipefail
build=$1
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo
NeedsLibfaketime
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; work=$2
mkdir -p "$work/config/Tempolite"
printf '[StartUp]\nShowSec=True\nBlink=True\nHourlyPlay=True\nLightOn=False\n' >"$work/config/Tempolite/Tempolite.conf"
export XDG_CONFIG_HOME=$work/config FAKETIME_DONT_FAKE_MONOTONIC=1
FAKETIME='@2026-12-09 09:05:03' LD_PRELOAD=$LIBFAKETIME "$build/tempolite" >"$work/log" 2>&1 &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT
WaitWindow Main "$work/log" >/dev/null || exit $?
clock=$app
switches() {
    cat /proc/"$clock"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
sleep 2 # start-up's own work is over
s0=$(switches)
sleep 10
s1=$(switches)
kill -0 "$clock" || { echo "FAIL: the clock ended"; cat "$work/log"; exit 1; }
wakes=$((s1 - s0))
echo "wake-ups in 10 s: $wakes"
# Two a second is the floor; the 100 ms poll woke over 100 times in 10 s.
[ "$wakes" -le 50 ] || { echo "FAIL: $wakes wake-ups in 10 s (at most 50)"; exit 1; }
[ "$wakes" -ge 15 ] || { echo "FAIL: only $wakes wake-ups in 10 s: the clock is not ticking each second"; exit 1; }
echo PASS
INNER

RunUnderX "$work/inner.sh" "$build" "$work"
