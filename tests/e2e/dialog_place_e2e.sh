#!/usr/bin/env bash
# Under a real window manager (openbox), with the clock near the screen's bottom-right corner, each dialog the face
# opens (set-up, options, about, skin chooser) names the clock as the window it belongs to and lies wholly on the
# screen, frame included.
set -euo pipefail
build=$1
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session openbox xwininfo xdotool xprop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; work=$2
conf=$work/config/Tempolite/Tempolite.conf
mkdir -p "$(dirname "$conf")"
# The face (575x240) at 440,520 on the 1024x768 screen: a dialog opened below or beside it would leave the screen.
printf '[StartUp]\nLeft=6600\nTop=7800\n' >"$conf"
StartWindowManager "$work/openbox.log"
# A runtime folder of its own: the one-clock socket of no other run can make this start give way.
mkdir -m 700 "$work/runtime"
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime "$build/tempolite" >"$work/clock.log" 2>&1 &
app=$!
finish() { kill "$app" "$wm_pid" 2>/dev/null || true; }
trap finish EXIT
main=$(WaitWindow Main "$work/clock.log") || exit $?

# The client's top-level ids that the program has mapped, other than the face.
Dialogs() {
    xdotool search --onlyvisible --pid "$app" 2>/dev/null | while read -r id; do
        [ "$((id))" = "$((main))" ] || echo "$id"
    done
}
# Check <what>: exactly one dialog is open; it is transient for the face and its frame lies on the screen.
Check() {
    local what=$1 id="" ids
    for _ in $(seq 100); do
        ids=$(Dialogs)
        [ "$(wc -w <<<"$ids")" = 1 ] && { id=$ids; break; }
        sleep 0.1
    done
    [ -n "$id" ] || { echo "FAIL($what): no dialog appeared (windows: $(Dialogs | tr '\n' ' '))"; exit 1; }
    local owner
    owner=$(xprop -id "$id" WM_TRANSIENT_FOR | awk '{print $NF}')
    [ "$((owner))" = "$((main))" ] || { echo "FAIL($what): transient for '$owner', not the clock ($main)"; exit 1; }
    local x y w h l r t b
    read -r x y w h < <(xwininfo -id "$id" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
             END {print x, y, w, h}')
    for _ in $(seq 50); do
        xprop -id "$id" _NET_FRAME_EXTENTS | grep -q = && break
        sleep 0.1
    done
    IFS=', ' read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')
    if [ $((x - l)) -lt 0 ] || [ $((y - t)) -lt 0 ] || [ $((x + w + r)) -gt 1024 ] || [ $((y + h + b)) -gt 768 ]; then
        echo "FAIL($what): frame $((x - l)),$((y - t)) $((w + l + r))x$((h + t + b)) leaves the 1024x768 screen"
        exit 1
    fi
    echo "ok($what): frame $((x - l)),$((y - t)) $((w + l + r))x$((h + t + b)), transient for the clock"
    xdotool windowactivate --sync "$id" key --clearmodifiers Escape 2>/dev/null ||
        xdotool key --window "$id" Escape
    for _ in $(seq 100); do
        [ -z "$(Dialogs)" ] && return 0
        sleep 0.1
    done
    echo "FAIL($what): Escape did not close it"
    exit 1
}

xdotool mousemove --window "$main" 86 41 click 1   # the alarm button: lamp on, the set-up dialog
Check set-up
xdotool mousemove --window "$main" 67 163 click 1  # options
Check options
xdotool mousemove --window "$main" 509 104 click 1 # the year button: the about box
Check about
xdotool mousemove --window "$main" 509 39 click 1  # the month button: the skin chooser
Check "skin chooser"
ClickExit "$main"
WaitExit "$app"
trap - EXIT
kill "$wm_pid" 2>/dev/null || true
[ "$exit_status" = 0 ] || { echo "FAIL: exit status $exit_status"; exit 1; }
echo PASS
INNER

RunUnderX "$work/inner.sh" "$build" "$work"
