#!/usr/bin/env bash
# Two starts in one session under Xvfb: the second brings the first clock above a window that covered it, ends at
# once with status 0, leaves the settings file alone and adds no window; the first goes on and still leaves through
# its exit button.
set -euo pipefail
build=$1
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo xdotool xmessage
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Tempolite" "$work/runtime"
chmod 700 "$work/runtime"
printf '[StartUp]\nLeft=3000\nTop=1500\n' >"$work/config/Tempolite/Tempolite.conf"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; work=$2
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
conf=$XDG_CONFIG_HOME/Tempolite/Tempolite.conf
"$build/tempolite" >"$work/first.log" 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null || true' EXIT
MainWindows() { { xwininfo -root -tree 2>/dev/null || true; } | awk '/"Main"/ {print $1}'; }
id=$(WaitWindow Main "$work/first.log") || exit $?
before=$(stat -c '%Y %s' "$conf"; md5sum <"$conf")

# Another window over the clock; the root's children are listed top first.
xmessage -geometry 400x200+120+120 -name cover cover >/dev/null 2>&1 &
cover=$!
trap 'kill "$first" "$cover" 2>/dev/null || true' EXIT
Top() { { xwininfo -root -children 2>/dev/null || true; } | awk '/"Main"|"cover"/ {print $2; exit}'; }
for _ in $(seq 100); do [ "$(Top)" = '"cover":' ] && break; sleep 0.1; done
[ "$(Top)" = '"cover":' ] || { echo "FAIL: the covering window never showed above the clock"; exit 1; }

status=0
timeout 20 "$build/tempolite" >"$work/second.log" 2>&1 || status=$?
[ "$status" = 0 ] || { echo "FAIL: the second start ended with status $status"; cat "$work/second.log"; exit 1; }
[ "$(stat -c '%Y %s' "$conf"; md5sum <"$conf")" = "$before" ] || { echo "FAIL: the second start touched the settings"; exit 1; }
[ "$(MainWindows | wc -l)" = 1 ] || { echo "FAIL: a second clock window exists"; exit 1; }
kill -0 "$first" || { echo "FAIL: the first clock ended"; exit 1; }
# The second start returns once the first clock has heard it; the raise follows in the same event.
for _ in $(seq 50); do [ "$(Top)" = '"Main":' ] && break; sleep 0.1; done
[ "$(Top)" = '"Main":' ] || { echo "FAIL: the running clock was not brought forward"; exit 1; }
kill "$cover"

# The first clock still runs its course: exit button, status 0, and its socket gone with it.
ClickExit "$id"
WaitExit "$first"
trap - EXIT
[ "$exit_status" = 0 ] || { echo "FAIL: the first clock ended with status $exit_status"; exit 1; }
left=$(cd "$XDG_RUNTIME_DIR" && ls -d tempolite-*.socket 2>/dev/null || true)
[ -z "$left" ] || { echo "FAIL: the socket was left behind: $left"; exit 1; }
echo "PASS"
INNER

RunUnderX "$work/inner.sh" "$build" "$work"
