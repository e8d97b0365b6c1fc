#!/usr/bin/env bash
# The Debian package: built by CPack from this build, its dependencies, its files unpacked into a temporary root,
# the unpacked program run under Xvfb to its exit button (its window class matching the desktop entry), and lintian's
# verdict (no errors, no warnings).
set -euo pipefail
build=$1
source=$2
export E2E_LIB=$source/tests/e2e/lib.sh
. "$E2E_LIB"
Needs cpack dpkg-deb dpkg-shlibdeps xvfb-run dbus-run-session xwininfo xdotool xprop
. "$source/tests/install/tree_listing.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/tempolite_2.0_*.deb)

# Has <field> <package>: the package's field names that package.
Has() { grep -Eq "(^|, )$2( |,|$)" <<<"$(dpkg-deb -f "$deb" "$1")"; }
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libsdl2-2.0-0 libsndfile1; do
    Has Depends "$p" || { echo "FAIL: Depends lacks $p: $(dpkg-deb -f "$deb" Depends)"; exit 1; }
done
# The Wayland plug-in would pull Qt's QML stack onto X11-only machines: recommended, as xdg-utils is for web links.
! Has Depends qt6-wayland || { echo "FAIL: qt6-wayland is in Depends: $(dpkg-deb -f "$deb" Depends)"; exit 1; }
for p in qt6-wayland xdg-utils; do
    Has Recommends "$p" || { echo "FAIL: Recommends lacks $p: $(dpkg-deb -f "$deb" Recommends)"; exit 1; }
done
contact=$(sed -n 's/.*kContactEmail\[\] = "\(.*\)";/\1/p' "$build/generated/tl_version.h")
[[ $(dpkg-deb -f "$deb" Maintainer) == *"<$contact>" ]] ||
    { echo "FAIL: the maintainer $(dpkg-deb -f "$deb" Maintainer) is not the contact address $contact"; exit 1; }

root=$work/root
dpkg-deb -x "$deb" "$root"
[ "$(ls "$root")" = usr ] || { echo "FAIL: the package holds files outside /usr: $(ls "$root")"; exit 1; }
CheckTree "$root/usr" "$source"
CheckContact "$root/usr" "$build"

RunUnderX -c '. "$E2E_LIB"; . "$1"; RunToExitButton "$2" "$3" "$4"' _ \
    "$source/tests/install/tree_listing.sh" "$root/usr/bin/tempolite" "$work" \
    "$root/usr/share/applications/org.tempolite.Tempolite.desktop"
grep -q "^ThemePath=$root/usr/lib/tempolite/Skins/Digital Age$" "$work/config/Tempolite/Tempolite.conf" ||
    { echo "FAIL: the unpacked program did not use its own skins:"; cat "$work/config/Tempolite/Tempolite.conf"; exit 1; }

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" || { echo "FAIL: lintian reports errors or warnings"; exit 1; }
fi
echo "PASS"
