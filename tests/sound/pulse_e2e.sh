#!/usr/bin/env bash
# End to end through a real sound server: starts a private PulseAudio with a null sink, records the sink's monitor,
# plays a known tone synchronously with the program's sound service and checks the recording holds all of it; then
# a longer tone whose synchronous play returns at its wait limit and must still be heard whole.
# Usage: pulse_e2e.sh <tl_play> <tl_wav_check>. Exits 77 (skipped) only when no server can be started here.
set -u
player=$1
checker=$2
seconds=0.8

skip() {
    echo "SKIPPED: $*"
    exit 77
}
for tool in pulseaudio parec pactl; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh --test installs it)"
done

source "$(dirname "$0")/../support/private_pulse.sh"
dir=$(mktemp -d)
parec_pid=""
cleanup() {
    [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null && wait "$parec_pid" 2>/dev/null
    StopPrivatePulse
    rm -rf "$dir"
}
trap cleanup EXIT

if ! StartPrivatePulse "$dir"; then
    tail -5 "$dir/pulse.log"
    skip "no PulseAudio server could be started"
fi

# Plays a <seconds> tone with tl_play <mode> [sync wait limit] while the sink's monitor is recorded, and checks the
# recording holds the whole tone once. Sets out to the player's report.
play_and_hear() {
    local seconds=$1
    shift
    "$checker" tone "$dir/tone.wav" "$seconds" || { echo "FAIL: cannot write the tone"; exit 1; }
    rm -f "$dir/heard.wav"
    # Without a recorder the null sink consumes in 2 s blocks; a low-latency recorder makes it run in real time.
    parec --latency-msec=20 -d tl_null.monitor --file-format=wav "$dir/heard.wav" &
    parec_pid=$!
    sleep 2.5
    out=$(SDL_AUDIODRIVER=pulseaudio "$player" "$dir/tone.wav" "$@")
    local rc=$?
    echo "$out"
    sleep 0.3
    kill -INT "$parec_pid"
    wait "$parec_pid" 2>/dev/null
    parec_pid=""
    [ "$rc" -eq 0 ] || { echo "FAIL: the player opened no device (exit $rc)"; exit 1; }
    "$checker" heard "$dir/heard.wav" "$seconds" || { echo "FAIL: the recording does not hold the whole tone"; exit 1; }
}
field() { sed -n "s/.* $1=\([0-9]*\).*/\1/p;s/^$1=\([0-9]*\).*/\1/p" <<<"$out" | head -1; }

# A synchronous play returns no earlier than its sound's end.
play_and_hear "$seconds" sync
call_ms=$(field call_ms)
if [ "${call_ms:-0}" -lt 800 ]; then
    echo "FAIL: the synchronous play returned after ${call_ms:-?} ms, before the ${seconds} s tone could have ended"
    exit 1
fi

# A synchronous play longer than its wait limit returns at the limit, with the sound still playing, and the rest is
# heard to the end.
play_and_hear 2 sync 300
call_ms=$(field call_ms)
if [ "${call_ms:-0}" -lt 300 ] || [ "$(field playing)" != 1 ]; then
    echo "FAIL: the synchronous play of 2 s with a 300 ms limit returned early or with nothing playing"
    exit 1
fi
echo "PASS"
