#!/usr/bin/env bash
# A second start under a headless sway (a Wayland compositor) brings the running clock forward through an activation
# token: the launcher's token when the second start had one (minted here as a launcher would), else one the running
# clock asks for itself. sway judges the activation by its focus_on_window_activation: "urgent" (its default) marks
# the clock's window urgent and leaves the focus where it is, "focus" moves the focus to the clock. Another clock
# (its own runtime folder, so its own one-clock socket) holds the focus before each second start.
# Usage: sway_second_start_e2e.sh <build folder> <mint_activation_token program>
# With TL_SWAY_NOTE=<file>, the windows before and after each second start are written there.
set -euo pipefail
build=$1
mint=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
. "$(cd "$(dirname "$0")/../.." && pwd)/scripts/headless_sway.sh"
Needs sway swaymsg python3 dbus-run-session
if [ -z "${TL_IN_BUS:-}" ]; then
    # A session bus of its own, so that the clocks find one and none is autolaunched to outlive the test.
    TL_IN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null ||
    { echo "SKIP: Qt's Wayland plug-in is not installed (qt6-wayland)"; exit 77; }

work=$(mktemp -d)
pids=()
swayPid=""
Cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    if [ -n "$swayPid" ]; then
        kill "$swayPid" 2>/dev/null || true
        wait "$swayPid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap Cleanup EXIT

# The clocks keep their own runtime folders, where their one-clock sockets live; sway's default configuration but
# for the screen's size.
mkdir -m 700 "$work/runtime" "$work/cover-runtime"
StartHeadlessSway "$work" || { echo "FAIL: sway did not start"; exit 1; }
unset DISPLAY XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID
export SWAYSOCK=$ipc WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland

# The clocks' windows as sway's tree shows them, one JSON line each.
Windows() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") and n.get("app_id") == "org.tempolite.Tempolite":
        print(json.dumps({k: n.get(k) for k in ("pid", "app_id", "name", "focused", "urgent")}))
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}
# State <pid>: "focused=<bool> urgent=<bool>" of that process's window, or nothing.
State() {
    Windows | python3 -c '
import json, sys
for line in sys.stdin:
    w = json.loads(line)
    if w["pid"] == int(sys.argv[1]):
        print("focused=%s urgent=%s" % (str(w["focused"]).lower(), str(w["urgent"]).lower()))' "$1"
}
# Expect <what> <pid> <state>: waits up to 10 s for that window to reach the state.
Expect() {
    local what=$1 pid=$2 want=$3 got=""
    for _ in $(seq 100); do
        got=$(State "$pid")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    echo "FAIL: $what: the window of $pid is \"$got\", not \"$want\""
    Windows
    exit 1
}
Note() {
    if [ -n "${TL_SWAY_NOTE:-}" ]; then
        echo "## $1" >>"$TL_SWAY_NOTE"
        Windows >>"$TL_SWAY_NOTE"
    fi
}

# The running clock logs its Wayland requests, so that the token it activated with can be read back.
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime WAYLAND_DEBUG=client "$build/tempolite" \
    >"$work/clock.log" 2>&1 &
clock=$!
pids+=("$clock")
Expect "the clock's window shows" "$clock" "focused=true urgent=false"
XDG_CONFIG_HOME=$work/cover-config XDG_RUNTIME_DIR=$work/cover-runtime "$build/tempolite" >"$work/cover.log" 2>&1 &
cover=$!
pids+=("$cover")
Expect "the other window takes the focus" "$cover" "focused=true urgent=false"
Expect "the clock loses the focus" "$clock" "focused=false urgent=false"
[ -z "${TL_SWAY_NOTE:-}" ] || printf '# sway %s (headless), default config; clock pid %s, another window pid %s\n' \
    "$(sway --version | awk '{print $3}')" "$clock" "$cover" >"$TL_SWAY_NOTE"

# SecondStart <token or empty>: a second start in the clock's session; it must end with status 0.
SecondStart() {
    local status=0
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_ACTIVATION_TOKEN=$1 timeout 20 \
        "$build/tempolite" >"$work/second.log" 2>&1 || status=$?
    [ "$status" = 0 ] || { echo "FAIL: the second start ended with status $status"; cat "$work/second.log"; exit 1; }
}
# ActivatedWith <token>: the running clock activated its window with exactly this token.
ActivatedWith() {
    local line
    for _ in $(seq 100); do
        line=$(grep -F "xdg_activation_v1" "$work/clock.log" | grep -F ".activate(\"$1\"" || true)
        [ -n "$line" ] && return 0
        sleep 0.1
    done
    echo "FAIL: the clock did not activate with the token $1"
    exit 1
}
# Back to the start: the clock focused (which ends its urgency), then the other window.
GiveFocusBack() {
    swaymsg "[pid=$clock] focus" >/dev/null
    Expect "the clock takes the focus from swaymsg" "$clock" "focused=true urgent=false"
    swaymsg "[pid=$cover] focus" >/dev/null
    Expect "the other window takes the focus back" "$cover" "focused=true urgent=false"
}

# Case 1, no token, sway's default ("urgent"): the clock asks for a token itself and shows it; sway marks it urgent.
Note "before a second start without a token (focus_on_window_activation urgent, the default)"
SecondStart ""
Expect "no token, urgent" "$clock" "focused=false urgent=true"
Expect "no token, urgent: the other window keeps the focus" "$cover" "focused=true urgent=false"
Note "after it (status 0)"
own=$(grep -o 'xdg_activation_token_v1@[0-9]*\.done("[^"]*")' "$work/clock.log" | tail -n 1 | sed 's/.*done("\(.*\)")/\1/')
[ -n "$own" ] || { echo "FAIL: the clock asked for no token of its own"; exit 1; }
ActivatedWith "$own"
GiveFocusBack

# Case 2, a launcher's token, sway's default: the clock shows that very token; urgent again.
token=$("$mint" launcher)
Note "before a second start with a launcher's token (urgent)"
SecondStart "$token"
Expect "launcher's token, urgent" "$clock" "focused=false urgent=true"
Note "after it (status 0)"
ActivatedWith "$token"
GiveFocusBack

# Case 3, a launcher's token with focus_on_window_activation focus: the clock takes the focus.
swaymsg focus_on_window_activation focus >/dev/null
token=$("$mint" launcher)
Note "before a second start with a launcher's token (focus_on_window_activation focus)"
SecondStart "$token"
Expect "launcher's token, focus" "$clock" "focused=true urgent=false"
Expect "launcher's token, focus: the other window loses it" "$cover" "focused=false urgent=false"
Note "after it (status 0)"
ActivatedWith "$token"
GiveFocusBack

# Case 4, no token with focus_on_window_activation focus: the clock's own token earns it the focus too.
Note "before a second start without a token (focus)"
SecondStart ""
Expect "no token, focus" "$clock" "focused=true urgent=false"
Note "after it (status 0)"

kill -0 "$clock" || { echo "FAIL: the running clock ended"; exit 1; }
echo "PASS"
