#!/usr/bin/env bash
# Under Xvfb, a second start that a launcher gave a DESKTOP_STARTUP_ID ends that launcher's startup notice: the running
# clock sends "remove" for exactly that id to the root window, where a listener (as a launcher listens) reads it back
# from its 20-byte pieces. A second start without an id sends nothing.
set -euo pipefail
build=$1
listener=$2
export E2E_LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh
. "$E2E_LIB"
Needs xvfb-run dbus-run-session xwininfo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
. "$E2E_LIB"
build=$1; listener=$2; work=$3
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID
"$build/tempolite" >"$work/first.log" 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null || true' EXIT
WaitWindow Main "$work/first.log" >/dev/null || exit $?

"$listener" >"$work/heard.txt" 2>&1 &
listen=$!
trap 'kill "$first" "$listen" 2>/dev/null || true' EXIT
for _ in $(seq 100); do grep -q listening "$work/heard.txt" && break; sleep 0.1; done
grep -q listening "$work/heard.txt" || { echo "FAIL: the listener did not start"; cat "$work/heard.txt"; exit 1; }

# Without an id first, then with one: the only message heard must be the second one's remove.
status=0
timeout 20 "$build/tempolite" >"$work/second.log" 2>&1 || status=$?
[ "$status" = 0 ] || { echo "FAIL: the second start without an id ended with status $status"; exit 1; }
id='launcher-42-host-tempolite-7_TIME12345'
DESKTOP_STARTUP_ID=$id timeout 20 "$build/tempolite" >"$work/third.log" 2>&1 || status=$?
[ "$status" = 0 ] || { echo "FAIL: the second start with an id ended with status $status"; exit 1; }
want="remove: ID=\"$id\""
for _ in $(seq 100); do grep -qxF "$want" "$work/heard.txt" && break; sleep 0.1; done
heard=$(grep -v '^listening$' "$work/heard.txt" || true)
[ "$heard" = "$want" ] || { echo "FAIL: heard \"$heard\", not \"$want\""; exit 1; }
echo "PASS"
INNER

RunUnderX "$work/inner.sh" "$build" "$listener" "$work"
