# Sourced by scripts that need a sound server of their own. StartPrivatePulse <folder> starts a PulseAudio server
# with a null sink "tl_null" that touches nothing of the user's (private runtime, home and socket, no D-Bus, no
# autospawn), exports PULSE_SERVER and friends, and sets pulse_pid; it returns 1 when no server could be started.
# StopPrivatePulse ends it by that pid.
pulse_pid=""

StartPrivatePulse() {
    local dir=$1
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
        pactl info >/dev/null 2>&1 && return 0
        kill -0 "$pulse_pid" 2>/dev/null || break
        sleep 0.1
    done
    pactl info >/dev/null 2>&1
}

StopPrivatePulse() {
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
    pulse_pid=""
}
