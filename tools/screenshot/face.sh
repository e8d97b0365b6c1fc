#!/usr/bin/env bash
# A screenshot of the clock face: the real program under Xvfb at a fixed moment, with fresh settings.
# Usage: tools/screenshot/face.sh <build folder> <out.png> [scale]   (scale 2 gives the face at 200 %)
# Needs xvfb, x11-utils, faketime and imagemagick (scripts/install-deps.sh --test installs them).
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
scale=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
build=$1; out=$2; scale=$3; work=$4
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_SCALE_FACTOR=$scale FAKETIME_DONT_FAKE_MONOTONIC=1
faketime -f '@2026-12-12 10:08:30' "$build/tempolite" >"$work/app.log" 2>&1 &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT
id=""
for _ in $(seq 150); do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/"Main"/ {print $1; exit}')
    if [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'; then break; fi
    id=""
    sleep 0.1
done
[ -n "$id" ] || { echo "the main window never appeared"; cat "$work/app.log"; exit 1; }
sleep 1 # let the first frames arrive; a picture, not a test
import -window "$id" -strip "$out"
INNER

xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1600x1000x24 -nolisten tcp -noreset" bash "$work/inner.sh" "$build" "$out" "$scale" "$work"
identify "$out"
