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

# RunToExitButton <program> <work> [desktop entry]: starts the clock under the current X display with its own settings
# and runtime folders, waits for its main window (and checks its class against the entry's, when one is given),
# leaves through the exit button and checks the exit status. Needs tests/e2e/lib.sh sourced.
RunToExitButton() {
    local program=$1 work=$2 entry=${3:-} id="" app status=0
    mkdir -p "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime "$program" >"$work/app.log" 2>&1 &
    app=$!
    id=$(WaitWindow Main "$work/app.log") || { status=$?; kill "$app"; return "$status"; }
    if [ -n "$entry" ]; then CheckWmClass "$id" "$entry" || { kill "$app"; return 1; }; fi
    ClickExit "$id"
    WaitExit "$app"
    [ "$exit_status" = 0 ] || { echo "FAIL: exit status $exit_status"; cat "$work/app.log"; return 1; }
}

# CheckContact <prefix> <build>: every e-mail address in the installed text files is the contact address the program
# was built with (kContactEmail in the build's generated tl_version.h), and the copyright file, the changelog and
# the AppStream data each carry it.
CheckContact() {
    local prefix=$1 build=$2 contact found file
    contact=$(sed -n 's/.*kContactEmail\[\] = "\(.*\)";/\1/p' "$build/generated/tl_version.h")
    [ -n "$contact" ] || { echo "FAIL: no kContactEmail in $build/generated/tl_version.h"; return 1; }
    for file in share/doc/tempolite/copyright share/doc/tempolite/changelog.gz share/metainfo/org.tempolite.Tempolite.metainfo.xml; do
        zcat -f "$prefix/$file" | grep -qF "$contact" || { echo "FAIL: $file does not carry $contact"; return 1; }
    done
    found=$(find "$prefix/share" -type f \( -name '*.gz' -o -name '*.xml' -o -name '*.desktop' -o -name copyright \) \
        -exec zcat -f {} + | grep -oE '[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]+' | LC_ALL=C sort -u)
    [ "$found" = "$contact" ] || { echo "FAIL: the installed files name other addresses than $contact:"; echo "$found"; return 1; }
}

# CheckWmClass <window id> <desktop entry>: the window's X11 class (the second WM_CLASS string) is the entry's
# StartupWMClass, so a shell matches the running window to its menu entry instead of showing a second one.
CheckWmClass() {
    local id=$1 entry=$2 class wanted
    class=$(xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS([A-Z_]*) = ".*", "\(.*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [ -n "$wanted" ] && [ "$class" = "$wanted" ] ||
        { echo "FAIL: the window's class is \"$class\", the desktop entry's StartupWMClass \"$wanted\""; return 1; }
}
