#!/usr/bin/env bash
# The package is reproducible: `make package` twice from this tree, into two fresh build folders some time apart, gives
# byte-identical .deb files. On a difference it lists the members and files that differ. Run by `make
# package-check` (two Release builds from scratch take minutes, too long for every `make test`).
# Usage: tests/install/reproducible_check.sh [source folder]
set -euo pipefail
source=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in 1 2; do
    start=$(date +%s)
    make -C "$source" --no-print-directory package PKG_BUILD="$work/build$n" >"$work/make$n.log" 2>&1 ||
        { tail -n 30 "$work/make$n.log"; echo "FAIL: make package (build $n)"; exit 1; }
    echo "build $n: $(($(date +%s) - start)) s, $(grep -c '^\[[0-9]*/[0-9]*\] ' "$work/make$n.log") build steps"
done
deb1=$(ls "$work"/build1/tempolite_*.deb)
deb2=$(ls "$work"/build2/tempolite_*.deb)
if cmp "$deb1" "$deb2"; then
    echo "$(basename "$deb1"): $(stat -c %s "$deb1") bytes, identical in both builds"
    echo "PASS"
    exit 0
fi
# Where they differ: the archive members, then the files' listings and contents.
for n in 1 2; do
    deb=$work/build$n/$(basename "$deb1")
    mkdir "$work/x$n"
    (cd "$work/x$n" && ar x "$deb" && ar tv "$deb" >members && tar tvf data.tar.* >data.list && tar tvf control.tar.* >control.list)
    dpkg-deb -x "$deb" "$work/x$n/root"
done
diff "$work/x1/members" "$work/x2/members" || true
diff "$work/x1/data.list" "$work/x2/data.list" || true
diff "$work/x1/control.list" "$work/x2/control.list" || true
diff -r "$work/x1/root" "$work/x2/root" || true
echo "FAIL: two package builds of one tree differ"
exit 1
