#!/usr/bin/env bash
# The command line is judged before the display: one table of arguments, run once with no display at all and once
# under a virtual X server. Every listed option works, an unknown option or a file name is named with status 2
# either way, a start without any display says what to do with status 1 (never Qt's abort), and with a display the
# same arguments that are Qt's own start the clock. No settings are written by any of the answers.
set -euo pipefail
program=$1
mode=${2:-both}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib.sh"
fail() { echo "FAIL ($mode): $*"; exit 1; }

# bare status | status with a display ("run": the clock starts) | arguments | what the output holds (grep -E)
cases=$(cat <<'TABLE'
0|0|--version|^Tempolite 2\.0$
0|0|-v|^Tempolite 2\.0$
0|0|--help|Usage: tempolite .*--help-all.*--version
0|0|-h|Usage: tempolite
0|0|--help-all|--help-all.*Qt options.*-platform <.*-reverse
0|0|-reverse --version|^Tempolite 2\.0$
2|2|--bogus|^Unknown option 'bogus'\. See tempolite --help\.$
2|2|-reverse --frobnicate|^Unknown option 'frobnicate'\.
2|2|file.txt|^Tempolite takes no file names: file\.txt\.
2|2|-- --help|^Tempolite takes no file names: --help\.
2|2|-platform|^Missing value after '-platform'\.
2|2|--version=3|^Unexpected value after '--version'\.
1|run||no display is available: .*DISPLAY.*WAYLAND_DISPLAY.*xvfb-run
1|run|-platform xcb|platform "xcb" that was asked for
1|run|-reverse -name clock -style=Fusion|no display is available
TABLE
)

# Check <want> <pattern> <env...> -- <args...>: the status, the output (all of it on one line, counted, when the
# program failed), and that the settings folder stayed empty. "run": the clock's window comes; it is then ended.
Check() {
    local want=$1 pattern=$2 status=0 work
    shift 2
    work=$(mktemp -d)
    mkdir -p "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    local -a env_args=()
    while [ "$1" != -- ]; do env_args+=("$1"); shift; done
    shift
    if [ "$want" = run ]; then
        env "${env_args[@]}" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
            "$program" "$@" >"$work/out" 2>&1 &
        local pid=$! id
        id=$(WaitWindow Main "$work/out") || { kill "$pid" 2>/dev/null; rm -rf "$work"; exit 1; }
        kill -TERM "$pid"
        WaitExit "$pid"
        rm -rf "$work"
        [ "$exit_status" = 0 ] || fail "$* ended with status $exit_status after SIGTERM"
        return 0
    fi
    env "${env_args[@]}" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" "$program" "$@" \
        >"$work/out" 2>&1 || status=$?
    local out
    out=$(cat "$work/out")
    local files
    files=$(ls -A "$work/config")
    rm -rf "$work"
    [ "$status" = "$want" ] || fail "'$*' ended with status $status, expected $want: $out"
    [ "$want" = 0 ] || [ "$(wc -l <<<"$out")" = 1 ] || fail "'$*' printed more than one line: $out"
    printf '%s' "$out" | tr '\n' ' ' | grep -Eq -- "$pattern" || fail "'$*' printed: $out"
    [ -z "$files" ] || fail "'$*' wrote settings: $files"
}

RunTable() {
    local column=$1 bare display args pattern
    shift
    while IFS='|' read -r bare display args pattern; do
        # shellcheck disable=SC2086 # the table's arguments are split on spaces
        if [ "$column" = bare ]; then Check "$bare" "$pattern" "$@" -- $args; else Check "$display" "$pattern" "$@" -- $args; fi
    done <<<"$cases"
}

# No display of any kind: no X, no Wayland socket in an empty runtime folder, no platform asked for.
bare=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
case $mode in
both)
    RunTable bare "${bare[@]}"
    Check 1 'platform "xcb" that was asked for' "${bare[@]}" QT_QPA_PLATFORM=xcb --
    Check 1 "no display is available" "${bare[@]}" XDG_SESSION_TYPE=wayland --
    echo "no display: PASS"
    Needs xvfb-run dbus-run-session xwininfo
    RunUnderX "$0" "$program" display
    ;;
display)
    RunTable display -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
    echo "display $DISPLAY: PASS"
    ;;
esac
