#!/usr/bin/env bash
# The one-clock guard on the real binary under Xvfb, each time with a second start that must give way: 1100 idle
# connections to a clock limited to 1024 open files, a folder at the socket's path, and a runtime folder that others
# may write into. Usage: guard_e2e.sh <build> <hold_peers> [<program>]
set -euo pipefail
build=$1
export HOLD_PEERS=$2 PROGRAM=${3:-$1/tempolite}
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
work=$1
mkdir -p "$work/config" "$work/tmp"
export XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp
name=tempolite-xcb-$(printf '%s' "$DISPLAY" | tr -c 'A-Za-z0-9.-' _).socket
private=$TMPDIR/tempolite-$(id -u)
MainWindows() { { xwininfo -root -tree 2>/dev/null || true; } | grep -c '"Main"' || true; }
failed=0
Fail() { echo "FAIL ($case): $*"; failed=1; }

# Start <log> [ulimit]: the first clock, waited for; sets first and main.
Start() {
    (if [ -n "${2:-}" ]; then ulimit -Sn "$2"; fi; exec "$PROGRAM") >"$1" 2>&1 &
    first=$!
    main=$(WaitWindow Main "$1") || exit $?
}
# SecondGivesWay <log>: a second start ends at once with status 0 and no second window comes.
SecondGivesWay() {
    local status=0
    timeout 20 "$PROGRAM" >"$1" 2>&1 || status=$?
    [ "$status" = 0 ] || { Fail "the second start ended with status $status (124: it ran as a second clock)"; return; }
    [ "$(MainWindows)" = 1 ] || Fail "$(MainWindows) clock windows"
}
Leave() {
    kill -0 "$first" 2>/dev/null || { Fail "the first clock ended"; return; }
    ClickExit "$main"
    WaitExit "$first"
    [ "$exit_status" = 0 ] || Fail "the first clock ended with status $exit_status"
}

case="1100 idle connections under a 1024-file limit"
mkdir -m 700 "$work/run1"
export XDG_RUNTIME_DIR=$work/run1
Start "$work/attack.log" 1024
mkfifo "$work/hold"
"$HOLD_PEERS" "$XDG_RUNTIME_DIR/$name" 1100 <"$work/hold" >"$work/held" &
exec 7>"$work/hold"
for _ in $(seq 600); do grep -q held "$work/held" && break; sleep 0.1; done
echo "$case: $(cat "$work/held")"
SecondGivesWay "$work/attack2.log"
[ -S "$XDG_RUNTIME_DIR/$name" ] || Fail "the socket is gone"
exec 7>&-
Leave

case="a folder at the socket's path"
mkdir -m 700 "$work/run2"
mkdir "$work/run2/$name"
export XDG_RUNTIME_DIR=$work/run2
Start "$work/folder.log"
[ "$(grep -c 'is a folder' "$work/folder.log")" = 1 ] || Fail "not said once: $(cat "$work/folder.log")"
[ -S "$private/$name" ] || Fail "no socket in the private folder"
SecondGivesWay "$work/folder2.log"
[ -d "$work/run2/$name" ] || Fail "the folder was removed"
Leave

case="a world-writable runtime folder"
mkdir -m 777 "$work/run3"
export XDG_RUNTIME_DIR=$work/run3
Start "$work/open.log"
[ -z "$(ls -A "$work/run3")" ] || Fail "the socket went into the open folder: $(ls -A "$work/run3")"
[ -S "$private/$name" ] || Fail "no socket in the private folder"
[ "$(stat -c %a "$private")" = 700 ] || Fail "the private folder is $(stat -c %a "$private")"
SecondGivesWay "$work/open2.log"
Leave

[ "$failed" = 0 ] && echo PASS
exit "$failed"
INNER

RunUnderX "$work/inner.sh" "$work"
