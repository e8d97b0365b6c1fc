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
dir=$(mktemp -d)
pulse_pid=""
parec_pid=""
cleanup() {
    [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null && wait "$parec_pid" 2>/dev/null
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/run" "$dir/home"
chmod 700 "$dir/run"
export XDG_RUNTIME_DIR=$dir/run HOME=$dir/home PULSE_RUNTIME_PATH=$dir/run PULSE_STATE_PATH=$dir/home
export PULSE_SERVER=unix:$dir/native
unset DBUS_SESSION_BUS_ADDRESS
pulseaudio --system=false -n --exit-idle-time=-1 --daemonize=no --disallow-exit --use-pid-file=no \
    -L "module-null-sink sink_name=tl_null rate=44100" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" >"$dir/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start: skipped"; exit 0; }
parec --latency-msec=20 -d tl_null.monitor >/dev/null &
parec_pid=$!
sleep 2.5

echo "== PulseAudio null sink"
"$bench"
