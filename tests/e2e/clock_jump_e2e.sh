#!/usr/bin/env bash
# An armed alarm is not skipped when the wall clock jumps over its moment while the program runs (a suspend, a time
# sync): at 06:58 with a window alert set for 07:00, the clock jumps to 07:30 and the alert must open. When the jump
# lands more than an hour after the moment (08:01), no alert opens. libfaketime reads the time from a file that the
# test rewrites; the monotonic clock stays real, as it does through a suspend.
set -euo pipefail
build=$1
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo import compare
NeedsLibfaketime
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; work=$2; kind=$3; to=$4
conf=$work/$kind/Tempolite/Tempolite.conf
mkdir -p "$(dirname "$conf")"
cat >"$conf" <<CONF
[StartUp]
ShowSec=False
Blink=False
LightOn=True
MusicHour=7
MusicMin=0
MusicSec=0
MusicAMPM=AM
MusicDay=Wednesday
MusicMonth=December
MusicYear=2026
MusicBolShake=False
MusicCustomBol=True
MusicCustom=The clock jumped
CONF
# "@<moment>": the time starts there and runs on; written anew, it jumps to the new moment and runs on from it.
echo "@2026-12-09 06:58:00" >"$work/$kind.time"
XDG_CONFIG_HOME=$work/$kind FAKETIME_TIMESTAMP_FILE=$work/$kind.time FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD=$LIBFAKETIME "$build/tempolite" >"$work/$kind.log" 2>&1 &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT

# Time <file>: the LCD's row of hours and minutes (no seconds, no blink: it changes only with the minute).
Time() {
    import -window "$main" "$work/face.png"
    convert "$work/face.png" -crop 280x60+140+62 +repage "$1"
}
Same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

main=$(WaitWindow Main "$work/$kind.log") || exit $?
# 06:58 on the face once two looks a moment apart agree (the first frames may still be on their way).
Time "$work/before.png"
for _ in $(seq 50); do
    sleep 0.2
    Time "$work/again.png"
    Same "$work/before.png" "$work/again.png" && break
    mv "$work/again.png" "$work/before.png"
done
[ -z "$(FindWindow "Custom Message")" ] || { echo "FAIL($kind): an alert before the alarm's moment"; exit 1; }

echo "@2026-12-09 $to" >"$work/$kind.time"
if [ "$kind" = ring ]; then
    WaitWindow "Custom Message" "$work/$kind.log" 100 >/dev/null ||
        { echo "FAIL: no alert after the jump from 06:58 over the alarm of 07:00 to $to"; exit 1; }
else
    # The clock has read the new time once its face changes (the test lasts far less than the minute that would
    # change it otherwise); the check of that tick has passed then, and a few more follow.
    read=0
    for _ in $(seq 50); do
        Time "$work/after.png"
        Same "$work/before.png" "$work/after.png" || { read=1; break; }
        sleep 0.1
    done
    [ "$read" = 1 ] || { echo "FAIL($kind): the clock never read $to"; exit 1; }
    for _ in $(seq 30); do
        [ -z "$(FindWindow "Custom Message")" ] || { echo "FAIL: an alert 61 minutes after the alarm's moment"; exit 1; }
        sleep 0.1
    done
fi
echo "PASS($kind)"
INNER

RunUnderX "$work/inner.sh" "$build" "$work" ring 07:30:00
RunUnderX "$work/inner.sh" "$build" "$work" late 08:01:00
