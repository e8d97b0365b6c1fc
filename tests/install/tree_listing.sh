# Sourced by the install and package checks.
# Listing <prefix>: the files and links under an installed prefix, one a line, sorted; links as "name -> target".
# The skins and word files are listed as the skin folders only: their files are compared with data/ instead.
Listing() {
    (
        cd "$1"
        find . \( -path ./lib/tempolite/Skins -o -path ./lib/tempolite/wave \) -prune -o \
            \( -type l -printf '%P -> %l\n' \) -o \( -type f -printf '%P\n' \)
        find lib/tempolite/Skins -mindepth 1 -maxdepth 1 -type d -printf 'lib/tempolite/Skins/%P/\n'
    ) | LC_ALL=C sort
}

# CheckTree <prefix> <source>: the listing is the expected one and the skins and word files are data/'s.
CheckTree() {
    local prefix=$1 source=$2
    diff -u <(LC_ALL=C sort "$source/tests/install/expected_tree.txt") <(Listing "$prefix") ||
        { echo "FAIL: the installed files under $prefix differ from tests/install/expected_tree.txt (- expected, + found)"; return 1; }
    diff -r "$source/data/Skins" "$prefix/lib/tempolite/Skins" >/dev/null &&
        diff -r "$source/data/wave" "$prefix/lib/tempolite/wave" >/dev/null &&
        cmp -s "$source/data/alarm.wav" "$prefix/lib/tempolite/alarm.wav" ||
        { echo "FAIL: the installed skins or sounds differ from data/"; return 1; }
}

# RunToExitButton <program> <work>: starts the clock under the current X display with its own settings and runtime
# folders, waits for its main window, leaves through the exit button and checks the exit status. Needs
# tests/e2e/lib.sh sourced.
RunToExitButton() {
    local program=$1 work=$2 id="" app status=0
    mkdir -p "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime "$program" >"$work/app.log" 2>&1 &
    app=$!
    id=$(WaitWindow Main "$work/app.log") || { status=$?; kill "$app"; return "$status"; }
    ClickExit "$id"
    WaitExit "$app"
    [ "$exit_status" = 0 ] || { echo "FAIL: exit status $exit_status"; cat "$work/app.log"; return 1; }
}
