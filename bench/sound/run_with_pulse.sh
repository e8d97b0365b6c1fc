#!/usr/bin/env bash
# Runs sound_bench on SDL's dummy driver, then on a private PulseAudio server's null sink (a recorder on the sink's
# monitor keeps it consuming in real time, as a sound card does). Usage: run_with_pulse.sh [build folder]
set -u
build=${1:-build}
bench=$build/bench/sound_bench
[ -x "$bench" ] || { echo "no $bench: build the project first" >&2; exit 1; }

echo "== SDL dummy driver"
env -u PULSE_SERVER "$bench"

command -v pulseaudio >/dev/null && command -v parec >/dev/null || { echo "no PulseAudio here: skipped"; exit 0; }
source "$(dirname "$0")/../../tests/support/private_pulse.sh"
dir=$(mktemp -d)
parec_pid=""
cleanup() {
    [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null && wait "$parec_pid" 2>/dev/null
    StopPrivatePulse
    rm -rf "$dir"
}
trap cleanup EXIT
StartPrivatePulse "$dir" || { echo "PulseAudio did not start: skipped"; exit 0; }
parec --latency-msec=20 -d tl_null.monitor >/dev/null &
parec_pid=$!
sleep 2.5

echo "== PulseAudio null sink"
"$bench"
