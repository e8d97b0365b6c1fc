#!/usr/bin/env bash
# The Debian package: built by CPack from this build, its dependencies, its files unpacked into a temporary root,
# the unpacked program run under Xvfb to its exit button, and lintian's verdict (no errors).
set -euo pipefail
build=$1
source=$2
export E2E_LIB=$source/tests/e2e/lib.sh
. "$E2E_LIB"
Needs cpack dpkg-deb dpkg-shlibdeps xvfb-run dbus-run-session xwininfo xdotool
. "$source/tests/install/tree_listing.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/tempolite_2.0_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 qt6-wayland libsdl2-2.0-0 libsndfile1; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || { echo "FAIL: Depends lacks $p: $depends"; exit 1; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
[ "$(ls "$root")" = usr ] || { echo "FAIL: the package holds files outside /usr: $(ls "$root")"; exit 1; }
CheckTree "$root/usr" "$source"

RunUnderX -c '. "$E2E_LIB"; . "$1"; RunToExitButton "$2" "$3"' _ \
    "$source/tests/install/tree_listing.sh" "$root/usr/bin/tempolite" "$work"
grep -q "^ThemePath=$root/usr/lib/tempolite/Skins/Digital Age$" "$work/config/Tempolite/Tempolite.conf" ||
    { echo "FAIL: the unpacked program did not use its own skins:"; cat "$work/config/Tempolite/Tempolite.conf"; exit 1; }

if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" || { echo "FAIL: lintian reports errors"; exit 1; }
fi
echo "PASS"
