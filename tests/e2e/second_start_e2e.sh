#!/usr/bin/env bash
# Two starts in one session under Xvfb: the second brings the first clock above a window that covered it, ends at
# once with status 0, leaves the settings file alone and adds no window; the first goes on and still leaves through
# its exit button.
set -euo pipefail
build=$1
for tool in xvfb-run xwininfo xdotool xmessage; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Tempolite" "$work/runtime"
chmod 700 "$work/runtime"
printf '[StartUp]\nLeft=3000\nTop=1500\n' >"$work/config/Tempolite/Tempolite.conf"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
build=$1; work=$2
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
conf=$XDG_CONFIG_HOME/Tempolite/Tempolite.conf
"$build/tempolite" >"$work/first.log" 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null || true' EXIT
MainWindows() { { xwininfo -root -tree 2>/dev/null || true; } | awk '/"Main"/ {print $1}'; }
FirstMainWindow() { { xwininfo -root -tree 2>/dev/null || true; } | awk '/"Main"/ {print $1; exit}'; }
id=""
for _ in $(seq 150); do
    id=$(FirstMainWindow)
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -c IsViewable >/dev/null; then break; fi
    id=""
    sleep 0.1
done
[ -n "$id" ] || { echo "FAIL: the first clock never showed"; cat "$work/first.log"; exit 1; }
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

# The first clock still runs its course: exit button, status 0.
xdotool mousemove --window "$id" 509 178 click 1
for _ in $(seq 100); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$first" || status=$?
trap - EXIT
[ "$status" = 0 ] || { echo "FAIL: the first clock ended with status $status"; exit 1; }
[ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || { echo "FAIL: the socket was left behind: $(ls "$XDG_RUNTIME_DIR")"; exit 1; }
echo "PASS"
INNER

# A server number of its own (other runs on this machine start theirs from :99 at the same time), and no server
# reset when a short-lived client such as xwininfo leaves: a client connecting during the reset is refused.
xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24 -nolisten tcp -noreset" bash "$work/inner.sh" "$build" "$work"
