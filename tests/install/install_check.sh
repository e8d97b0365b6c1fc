#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the files it holds, the link in bin/ that the program runs through,
# the desktop entry and AppStream data as the validators see them.
set -euo pipefail
build=$1
source=$2
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
. "$source/tests/install/tree_listing.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
CheckTree "$prefix" "$source"

# Run through the link: the program folder is where the executable really is.
out=$("$prefix/bin/tempolite" --version)
[ "$out" = "Tempolite 2.0" ] || { echo "FAIL: --version through bin/tempolite printed: $out"; exit 1; }

desktop-file-validate "$prefix/share/applications/org.tempolite.Tempolite.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tempolite.Tempolite.metainfo.xml"

# One contact address: the one the about box shows (tl_version.h) is the only one in the installed files.
CheckContact "$prefix" "$build"

# Uninstalling takes back everything the install made, folders included, and nothing that was there before: an empty
# folder of someone else's on our way (share/applications), a file beside ours (bin/), and a second install over
# the first.
rm -rf "$prefix"
mkdir -p "$prefix/bin" "$prefix/share/applications"
touch "$prefix/bin/other-program"
before=$(cd "$prefix" && find . | LC_ALL=C sort)
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -DTL_BUILD_DIR="$build" -P "$source/cmake/Uninstall.cmake" >/dev/null
after=$(cd "$prefix" && find . | LC_ALL=C sort)
diff -u <(echo "$before") <(echo "$after") ||
    { echo "FAIL: uninstalling left the prefix different from before the install (- before, + after)"; exit 1; }
# A prefix that the install made goes entirely.
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -DTL_BUILD_DIR="$build" -P "$source/cmake/Uninstall.cmake" >/dev/null
[ ! -e "$prefix" ] || { echo "FAIL: uninstalling left in a prefix the install made:"; find "$prefix"; exit 1; }
# An install into a staging folder (DESTDIR, as cpack's for the package) is taken back from that folder, never from
# the prefix on this system, whose files the manifest names.
stage=$work/stage
mkdir -p "$stage/usr"
DESTDIR=$stage cmake --install "$build" --prefix /usr/local >/dev/null
out=$(cmake -DTL_BUILD_DIR="$build" -P "$source/cmake/Uninstall.cmake")
! grep -q "Removing: /usr/" <<<"$out" || { echo "FAIL: uninstalling a DESTDIR install touched /usr:"; echo "$out"; exit 1; }
[ "$(cd "$stage" && find . | LC_ALL=C sort | tr '\n' ' ')" = ". ./usr " ] ||
    { echo "FAIL: uninstalling a DESTDIR install left:"; find "$stage"; exit 1; }
echo "PASS"
