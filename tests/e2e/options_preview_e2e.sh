#!/usr/bin/env bash
# Runs build/tempolite under Xvfb with the clock faked to 2026-12-09 09:05:03, opens the options dialog with the
# options button, clears "Show Year" and checks that the year leaves the face before OK; Cancel brings it back, and
# the exit button then saves the year as still shown.
set -euo pipefail
build=$1
check=$2
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo xdotool import
NeedsLibfaketime
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; check=$2; work=$3
export XDG_CONFIG_HOME=$work/config FAKETIME_DONT_FAKE_MONOTONIC=1
FAKETIME='@2026-12-09 09:05:03' LD_PRELOAD=$LIBFAKETIME "$build/tempolite" >"$work/app.log" 2>&1 &
app=$!
finish() { kill "$app" 2>/dev/null || true; }
trap finish EXIT

# The face as the same code renders it for this moment (with "noyear": with the year switched off), retried while
# the display catches up.
face() {
    for _ in $(seq 20); do
        import -window "$main" "$work/shot.png"
        if "$check" "$build" "$work/shot.png" 2026 12 9 9 5 3 "$@" >/dev/null; then return 0; fi
        sleep 0.2
    done
    return 1
}

main=$(WaitWindow Main "$work/app.log") || exit $?
face || { echo "FAIL: the year is not shown at start"; exit 1; }

# The options button (25,152 85x22); "Show Year" in the dialog's LCD frame (188,0), box at 130,18.
xdotool mousemove --window "$main" 67 163 click 1
options=$(WaitWindow Options "$work/app.log") || exit $?
# Centred on the screen the dialog covers part of the clock; the screenshots need the whole face.
xdotool windowmove "$options" 540 480
xdotool mousemove --window "$options" 327 28 click 1
face noyear || { echo "FAIL: clearing Show Year did not hide the year before OK"; exit 1; }

# Cancel (352,233 73x25): the stored switch comes back.
xdotool mousemove --window "$options" 388 245 click 1
face || { echo "FAIL: the year did not come back after Cancel"; exit 1; }

ClickExit "$main"
WaitExit "$app"
trap - EXIT
[ "$exit_status" = 0 ] || { echo "FAIL: exit status $exit_status"; exit 1; }
grep -q '^ShowYear=True' "$work/config/Tempolite/Tempolite.conf" ||
    { echo "FAIL: Cancel changed the stored year switch"; cat "$work/config/Tempolite/Tempolite.conf"; exit 1; }
echo "PASS"
INNER

RunUnderX "$work/inner.sh" "$build" "$check" "$work"
