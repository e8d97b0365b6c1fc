#!/usr/bin/env bash
# Runs build/tempolite under Xvfb with the clock faked to 2026-12-09 09:05:03 and a saved alarm five seconds ahead:
# first a window alert that is snoozed by five minutes through its menu, then a shake that must leave the window
# where it started. Each run leaves through the exit button and the saved settings are checked.
set -euo pipefail
build=$1
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo xdotool
NeedsLibfaketime
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; work=$2; kind=$3
conf=$work/$kind/Tempolite/Tempolite.conf
mkdir -p "$(dirname "$conf")"
shake=False; [ "$kind" = shake ] && shake=True
cat >"$conf" <<CONF
[StartUp]
Left=1500
Top=1500
LightOn=True
MusicHour=9
MusicMin=5
MusicSec=8
MusicAMPM=AM
MusicDay=Wednesday
MusicMonth=December
MusicYear=2026
MusicBolShake=$shake
ShakeSpeed=5
MusicCustomBol=True
MusicCustom=Leave for the train
CONF
export XDG_CONFIG_HOME=$work/$kind FAKETIME_DONT_FAKE_MONOTONIC=1
FAKETIME='@2026-12-09 09:05:03' LD_PRELOAD=$LIBFAKETIME "$build/tempolite" >"$work/$kind.log" 2>&1 &
app=$!
finish() { kill "$app" 2>/dev/null || true; }
trap finish EXIT

place() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}'; }

main=$(WaitWindow Main "$work/$kind.log") || exit $?
[ "$(place "$main")" = 100,100 ] || { echo "FAIL($kind): the clock is not at 100,100"; exit 1; }

if [ "$kind" = window ]; then
    alert=$(WaitWindow "Custom Message" "$work/$kind.log") || exit $?
    sleep 1.2 # past the alarm's own second, so the alert is not shown again after the snooze
    # Snooze (280,96 65x25), then "&5Min" by its access key in the menu that opens under the button.
    xdotool mousemove --window "$alert" 312 108 click 1
    sleep 0.5
    xdotool key 5
    for _ in $(seq 50); do Viewable "$alert" || break; sleep 0.1; done
    Viewable "$alert" && { echo "FAIL: the alert window did not hide on snooze"; exit 1; }
else
    # The shake: watch the window move, then stay at its starting place once the 20 cycles are over (each cycle
    # passes the start only for a moment).
    moved=0 still=0
    for _ in $(seq 300); do
        p=$(place "$main")
        if [ "$p" != 100,100 ]; then moved=1 still=0; else still=$((still + 1)); fi
        [ "$moved" = 1 ] && [ "$still" -ge 25 ] && break
        sleep 0.02
    done
    [ "$moved" = 1 ] || { echo "FAIL: the clock never shook"; exit 1; }
    [ "$(place "$main")" = 100,100 ] || { echo "FAIL: the shake ended at $(place "$main"), not 100,100"; exit 1; }
fi

# Leave through the exit button, which saves the settings.
ClickExit "$main"
WaitExit "$app"
trap - EXIT
[ "$exit_status" = 0 ] || { echo "FAIL($kind): exit status $exit_status"; exit 1; }
expect() { grep -q "^$1\$" "$conf" || { echo "FAIL($kind): no $1 in:"; cat "$conf"; exit 1; }; }
expect Left=1500
if [ "$kind" = window ]; then
    expect LightOn=True
    expect MusicMin=10
    expect MusicSec=8
else
    expect LightOn=False
fi
echo "PASS($kind)"
INNER

for kind in window shake; do
    RunUnderX "$work/inner.sh" "$build" "$work" "$kind"
done
