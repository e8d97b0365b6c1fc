# Sourced: StartHeadlessSway <work folder> starts sway's headless backend (a 1024x768 output, software rendering) for
# a test or a benchmark and sets swayPid, socket (its Wayland socket, a full path) and ipc (its IPC socket). The
# caller ends swayPid. sway refuses to run as root: as root it runs as nobody, in <work>/sway-runtime of nobody's, and
# root's programs reach its sockets by their full paths. Its environment is its own, so that no DISPLAY or
# WAYLAND_DISPLAY of the caller's makes it pick another backend. Returns 1 with its log shown when it does not start.
StartHeadlessSway() {
    local work=$1 asUser=()
    chmod 755 "$work"
    mkdir -m 700 "$work/sway-runtime" "$work/sway-home"
    printf 'output HEADLESS-1 resolution 1024x768\n' >"$work/sway.conf"
    chmod 644 "$work/sway.conf"
    if [ "$(id -u)" = 0 ]; then
        chown 65534:65534 "$work/sway-runtime" "$work/sway-home"
        asUser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    env -i PATH="$PATH" HOME="$work/sway-home" XDG_RUNTIME_DIR="$work/sway-runtime" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${asUser[@]}" sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
    swayPid=$!
    socket="" ipc=""
    for _ in $(seq 300); do
        socket=$(find "$work/sway-runtime" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
        ipc=$(find "$work/sway-runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
        [ -n "$socket" ] && [ -n "$ipc" ] && return 0
        kill -0 "$swayPid" 2>/dev/null || break
        sleep 0.1
    done
    echo "sway did not start:" >&2
    cat "$work/sway.log" >&2
    return 1
}
