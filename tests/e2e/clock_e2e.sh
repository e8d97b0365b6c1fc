#!/usr/bin/env bash
# Runs build/tempolite under Xvfb with the clock faked to 2026-12-09 09:05:03, checks what the window shows and
# where it is, then leaves through the exit button and checks the exit status and the saved settings.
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

# The main window (the splash comes first).
id=$(WaitWindow Main "$work/app.log") || exit $?

geometry=$(xwininfo -id "$id")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
[ "$x" = 100 ] && [ "$y" = 100 ] || { echo "FAIL: window at $x,$y, expected 100,100"; exit 1; }

# The face, compared with the same moment rendered off screen; retried while the first frames arrive.
ok=0
for _ in $(seq 20); do
    import -window "$id" "$work/shot.png"
    if "$check" "$build" "$work/shot.png" 2026 12 9 9 5 3; then ok=1; break; fi
    sleep 0.2
done
[ "$ok" = 1 ] || { echo "FAIL: the window does not show 9:05 on Wednesday 9 December 2026"; exit 1; }

ClickExit "$id"
WaitExit "$app"
trap - EXIT
[ "$exit_status" = 0 ] || { echo "FAIL: exit status $exit_status"; tail -60 "$work/app.log"; exit 1; }
conf=$work/config/Tempolite/Tempolite.conf
grep -q '^Left=1500' "$conf" && grep -q '^ThemeNo=1' "$conf" && grep -q "^ThemePath=.*/Skins/Digital Age$" "$conf" ||
    { echo "FAIL: settings not saved as expected:"; cat "$conf"; exit 1; }
echo "PASS"
INNER

RunUnderX "$work/inner.sh" "$build" "$check" "$work"
