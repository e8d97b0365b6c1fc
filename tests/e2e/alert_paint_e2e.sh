#!/usr/bin/env bash
# The window alert is on screen, painted, while its synchronous sound plays: under Xvfb with openbox managing the
# windows, an alarm with a message and a 3 s sound of its own that a private PulseAudio null sink plays in real time.
# 1 s after the alert window appears, with the sound still playing, a screenshot of it must show the window's
# background and the message's letters, not the black of a window the blocked thread never painted.
# Usage: alert_paint_e2e.sh <build folder>; the screenshot stays in <build folder>/tests/e2e/alert_during_sound.png.
set -euo pipefail
build=$1
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo xprop openbox import convert identify sox pulseaudio pactl parec
NeedsLibfaketime
. "$(dirname "$0")/../support/private_pulse.sh"
work=$(mktemp -d)
recorder=""
cleanup() {
    if [ -n "$recorder" ]; then kill "$recorder" 2>/dev/null || true; fi
    StopPrivatePulse
    rm -rf "$work"
}
trap cleanup EXIT

# Its own sound server before the bus: StartPrivatePulse drops the caller's bus address.
StartPrivatePulse "$work/pulse" || { echo "FAIL: no PulseAudio server could be started"; cat "$work/pulse/pulse.log"; exit 1; }
# Without a recorder the null sink takes the sound in 2 s blocks; a low-latency one makes it play in real time.
parec --latency-msec=20 -d tl_null.monitor --raw >/dev/null &
recorder=$!
sox -n -r 44100 -c 1 -b 16 "$work/three_seconds.wav" synth 3 sine 440 vol 0.5
mkdir -p "$build/tests/e2e"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; work=$2
shot=$build/tests/e2e/alert_during_sound.png
conf=$work/config/Tempolite/Tempolite.conf
mkdir -p "$(dirname "$conf")"
cat >"$conf" <<CONF
[StartUp]
LightOn=True
MusicHour=9
MusicMin=5
MusicSec=11
MusicAMPM=AM
MusicDay=Wednesday
MusicMonth=December
MusicYear=2026
MusicBolShake=False
MusicCustomBol=True
MusicCustom=Wake up: the meeting starts at ten
DefaultAlarm=False
AlarmPath=$work/three_seconds.wav
CONF
StartWindowManager "$work/openbox.log"
trap 'kill "$wm_pid" 2>/dev/null || true' EXIT
export XDG_CONFIG_HOME=$work/config FAKETIME_DONT_FAKE_MONOTONIC=1 SDL_AUDIODRIVER=pulseaudio
FAKETIME='@2026-12-09 09:05:03' LD_PRELOAD=$LIBFAKETIME "$build/tempolite" >"$work/app.log" 2>&1 &
app=$!
trap 'kill "$app" "$wm_pid" 2>/dev/null || true' EXIT

WaitWindow Main "$work/app.log" >/dev/null || exit $?
alert=$(WaitWindow "Custom Message" "$work/app.log") || exit $?
sleep 1 # into the sound, which lasts 3 s from the moment the window appeared or at most 0.5 s after
import -window "$alert" "$shot"
# The screenshot counts only if it was taken during the sound: the thread is held then.
pactl list short sink-inputs | grep -q . ||
    { echo "FAIL: no sound was playing when the alert was taken (the alarm's sound did not play)"; cat "$work/app.log"; exit 1; }

# The window's background is its most frequent colour; the message's letters differ from it inside the label
# (lblCustom: 71,8 346x73).
read -r width height < <(identify -format '%w %h\n' "$shot")
read -r count colour < <(convert "$shot" -format %c histogram:info:- | sort -rn | awk '{print $1 + 0, $3; exit}')
echo "alert ${width}x${height}: most frequent colour $colour on $count pixels; screenshot in $shot"
case "$colour" in
'#000000' | '#000000FF') echo "FAIL: the alert window is black during its sound"; exit 1 ;;
esac
[ $((count * 2)) -ge $((width * height)) ] || { echo "FAIL: the alert shows no background of one colour"; exit 1; }
letters=$(convert "$shot" -crop 346x73+71+8 +repage -format %c histogram:info:- |
    awk -v bg="$colour" '$3 != bg {n += $1} END {print n + 0}')
echo "message pixels: $letters"
[ "$letters" -ge 40 ] || { echo "FAIL: the alert's message is not shown during its sound"; exit 1; }
echo "PASS"
INNER

RunUnderX "$work/inner.sh" "$build" "$work"
