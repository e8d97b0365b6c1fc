#!/usr/bin/env bash
# Runs build/tempolite under Xvfb, with its own session bus and accessibility bus, and reads it as a screen reader
# would (tests/e2e/atspi_face.py, through python3-pyatspi): the face's tree, a silent tick, Tab to the first button,
# the alarm set up through its Press action and Enter, the new status line announced, and the exit through Press.
# atspi_e2e.sh <build> [tree file]: the tree read from the clock is written to the tree file when given.
set -euo pipefail
build=$1
tree_out=${2:-}
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session dbus-send xwininfo xdotool openbox
NeedsLibfaketime
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed (scripts/install-deps.sh --test)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed (scripts/install-deps.sh --test)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Tempolite"
# An alarm ahead of the faked moment, so that OK in its set-up sets it; the lamp starts unlit.
cat >"$work/config/Tempolite/Tempolite.conf" <<'CONF'
[StartUp]
Left=1500
Top=1500
LightOn=False
ShowSec=True
24Hours=True
ShowYear=True
ShowDay=True
ShowDate=True
ShowMonth=True
MusicHour=10
MusicMin=0
MusicSec=0
MusicAMPM=AM
MusicDay=Wednesday
MusicMonth=December
MusicYear=2026
CONF
export READER=$(cd "$(dirname "$0")" && pwd)/atspi_face.py

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; work=$2
StartWindowManager "$work/wm.log" || exit 1
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
finish() { kill "${app:-}" "$bus" "$wm_pid" 2>/dev/null || true; }
trap finish EXIT
# Asked before it owns its name, the session bus would start a second launcher of its own.
owned=0
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'; then
        owned=1
        break
    fi
    sleep 0.1
done
[ "$owned" = 1 ] || { echo "FAIL: the accessibility bus did not start"; cat "$work/bus.log"; exit 1; }

export XDG_CONFIG_HOME=$work/config FAKETIME_DONT_FAKE_MONOTONIC=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
FAKETIME='@2026-12-09 09:05:03' LD_PRELOAD=$LIBFAKETIME "$build/tempolite" >"$work/app.log" 2>&1 &
app=$!
WaitWindow Main "$work/app.log" >/dev/null || exit $?

status=0
/usr/bin/python3 "$READER" "$work/tree.txt" "$app" || status=$?
if [ "$status" != 0 ]; then
    cat "$work/app.log"
    exit 1
fi
WaitExit "$app"
[ "$exit_status" = 0 ] || { echo "FAIL: exit status $exit_status"; cat "$work/app.log"; exit 1; }
grep -q '^LightOn=True$' "$work/config/Tempolite/Tempolite.conf" || {
    echo "FAIL: the alarm set through the face was not saved:"; cat "$work/config/Tempolite/Tempolite.conf"; exit 1; }
INNER

RunUnderX "$work/inner.sh" "$build" "$work"
if [ -n "$tree_out" ]; then cp "$work/tree.txt" "$tree_out"; fi
