# Sourced by the end-to-end scripts, and by the scripts they run under X (source it again there: functions do not
# cross into the new shell). Every wait here is a bounded poll for something to happen, never a sleep that decides.

# Needs <tool>...: skips the test (status 77) when one of them is missing.
Needs() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
    done
}

# NeedsLibfaketime: exports LIBFAKETIME, libfaketime's multi-threaded library, or skips the test (status 77). The
# scripts preload it themselves (FAKETIME=<time> LD_PRELOAD=$LIBFAKETIME program &), so that $! is the program. The
# faketime command is not used: it keeps a semaphore named by its own pid in /dev/shm, which a run ended by a signal
# leaves behind, and a later run that gets the same pid fails on it ("sem_open: File exists").
NeedsLibfaketime() {
    local f
    LIBFAKETIME=""
    for f in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1; do
        if [ -z "$LIBFAKETIME" ] && [ -e "$f" ]; then LIBFAKETIME=$f; fi
    done
    [ -n "$LIBFAKETIME" ] || { echo "SKIP: libfaketime is not installed (scripts/install-deps.sh --test)"; exit 77; }
    export LIBFAKETIME
}

# RunUnderX <script> [args...]: bash <script> under a virtual X server and in a D-Bus session bus, both its own.
# The server gets a number of its own (other runs on this machine start theirs from :99 at the same time) and no
# reset when a short-lived client such as xwininfo leaves (a client connecting during the reset is refused). The bus
# keeps Qt from finding none and autolaunching one that would outlive the test. Status 75 from the script means the
# display was taken by a server started at the same moment: tried again, three times in all.
RunUnderX() {
    local attempt status=0
    for attempt in 1 2 3; do
        status=0
        xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
            dbus-run-session -- bash "$@" || status=$?
        [ "$status" = 75 ] || return "$status"
        echo "display taken, trying again ($attempt)"
    done
    return "$status"
}

# FindWindow <title>: the id of the first window with exactly this title, or nothing. xwininfo fails when a window
# comes or goes while it lists the tree; what it printed still counts.
FindWindow() {
    { xwininfo -root -tree 2>/dev/null || true; } | awk -v t="\"$1\":" 'index($0, t) {print $1; exit}'
}

# Viewable <id>: the window is mapped and all its ancestors too.
Viewable() {
    [ -n "$1" ] && xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# WaitWindow <title> <log> [tenths]: prints the id of the window with this title once it is viewable, waiting up to
# 30 s (or the tenths of a second given). Returns 75 when the program's <log> says it found no display (the caller
# exits with it, so that RunUnderX tries again), 1 with the log shown when the window never came.
WaitWindow() {
    local title=$1 log=$2 tries=${3:-300} id
    for _ in $(seq "$tries"); do
        id=$(FindWindow "$title")
        if Viewable "$id"; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    grep -q "could not connect to display" "$log" 2>/dev/null && return 75
    echo "FAIL: the window \"$title\" never appeared" >&2
    cat "$log" >&2
    return 1
}

# ClickExit <main window id>: the clock's exit button (467,167 85x22 on the face; it shares the options button's
# picture).
ClickExit() {
    xdotool mousemove --window "$1" 509 178 click 1
}

# WaitExit <pid>: waits up to 30 s for the program (started by this shell) to end and sets exit_status to its status;
# one that is still running is ended and reported with status 124.
WaitExit() {
    local pid=$1
    exit_status=0
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program did not end within 30 s" >&2
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        exit_status=124
        return 0
    fi
    wait "$pid" || exit_status=$?
}

# StartWindowManager <log>: openbox on the current display, waited for until it manages the screen; sets wm_pid.
StartWindowManager() {
    openbox --sm-disable >"$1" 2>&1 &
    wm_pid=$!
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: openbox did not start" >&2
    cat "$1" >&2
    return 1
}
