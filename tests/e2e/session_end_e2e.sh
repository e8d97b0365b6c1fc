#!/usr/bin/env bash
# The end of a session under Xvfb and openbox: a clock dragged to a new place and then sent SIGTERM (what a logout
# sends) stores its new Left/Top as the exit button would and ends with status 0; one dragged and closed with Alt+F4
# (the close box) stores nothing.
set -euo pipefail
build=$1
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo xdotool openbox xprop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; work=$2
StartWindowManager "$work/wm.log"
trap 'kill "$wm_pid" 2>/dev/null || true' EXIT
# Drag <id>: presses on the face's status line (no button there) and moves the clock 200 px right and 100 down.
Drag() {
    xdotool mousemove --window "$1" 60 140 mousedown 1
    xdotool mousemove_relative --sync 100 50 mousemove_relative --sync 100 50 mouseup 1
}
# Run <how> <case folder>: a clock at 3000,1500 twips, dragged, then ended <how>; sets exit_status.
Run() {
    local how=$1 dir=$work/$2 id pid
    mkdir -p "$dir/config/Tempolite" "$dir/runtime"
    chmod 700 "$dir/runtime"
    printf '[StartUp]\nLeft=3000\nTop=1500\n' >"$dir/config/Tempolite/Tempolite.conf"
    XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime "$build/tempolite" >"$dir/log" 2>&1 &
    pid=$!
    id=$(WaitWindow Main "$dir/log") || { kill "$pid"; exit 1; }
    local before
    before=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $NF}')
    Drag "$id"
    for _ in $(seq 100); do
        [ "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $NF}')" != "$before" ] && break
        sleep 0.1
    done
    [ "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $NF}')" != "$before" ] ||
        { echo "FAIL: the drag did not move the clock"; kill "$pid"; exit 1; }
    case $how in
    term) kill -TERM "$pid" ;;
    altf4) xdotool windowactivate --sync "$id" key --clearmodifiers alt+F4 ;;
    esac
    WaitExit "$pid"
    [ "$exit_status" = 0 ] || { echo "FAIL ($how): the clock ended with status $exit_status"; cat "$dir/log"; exit 1; }
}
conf() { cat "$work/$1/config/Tempolite/Tempolite.conf"; }

Run term term
left=$(conf term | sed -n 's/^Left=//p'); top=$(conf term | sed -n 's/^Top=//p')
# 200 and 100 pixels at 15 twips a pixel from where it started (the window manager may nudge it a little).
[ "$left" -ge 5500 ] && [ "$left" -le 6500 ] && [ "$top" -ge 2500 ] && [ "$top" -le 3500 ] ||
    { echo "FAIL: after SIGTERM the settings hold Left=$left Top=$top"; conf term; exit 1; }
grep -q '^ShowSec=' <(conf term) || { echo "FAIL: SIGTERM did not save every setting"; conf term; exit 1; }

Run altf4 altf4
[ "$(conf altf4)" = "$(printf '[StartUp]\nLeft=3000\nTop=1500')" ] ||
    { echo "FAIL: Alt+F4 saved settings"; conf altf4; exit 1; }
echo "PASS: SIGTERM saved Left=$left Top=$top; Alt+F4 saved nothing"
INNER

RunUnderX "$work/inner.sh" "$build" "$work"
