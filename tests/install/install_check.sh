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
echo "PASS"
