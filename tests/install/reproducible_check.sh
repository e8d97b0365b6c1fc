#!/usr/bin/env bash
# The package is reproducible: the last commit cloned twice, into two folders of different names, and `make package`
# in each, into build folders of different names (build-package/, build-again/) some minutes apart, give
# byte-identical .deb files. On a difference it lists the members and files that differ. Run by `make package-check`
# (two Release builds from scratch take minutes, too long for every `make test`). Changes not yet committed are not
# part of the check. Build folders outside the source folder are not covered: Qt's moc reaches the headers by a
# relative path that then names the source folder, and that path stays in the binary's build id.
# Usage: tests/install/reproducible_check.sh [source folder]
set -euo pipefail
source=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git clone -q "$source" "$work/first-tree"
git clone -q "$source" "$work/tree2"
git -C "$work/tree2" checkout -q "$(git -C "$work/first-tree" rev-parse HEAD)"
echo "commit $(git -C "$work/first-tree" log -1 --format='%h %ci')"
for n in 1 2; do
    start=$(date +%s)
    tree=$work/tree2 folder=build-again
    [ "$n" = 2 ] || tree=$work/first-tree folder=build-package
    make -C "$tree" --no-print-directory package PKG_BUILD="$folder" >"$work/make$n.log" 2>&1 ||
        { tail -n 30 "$work/make$n.log"; echo "FAIL: make package (build $n)"; exit 1; }
    echo "build $n: $(($(date +%s) - start)) s, $(grep -c '^\[[0-9]*/[0-9]*\] ' "$work/make$n.log") build steps"
done
deb1=$(ls "$work"/first-tree/build-package/tempolite_*.deb)
deb2=$(ls "$work"/tree2/build-again/tempolite_*.deb)
if cmp "$deb1" "$deb2"; then
    echo "$(basename "$deb1"): $(stat -c %s "$deb1") bytes, identical in both builds"
    echo "PASS"
    exit 0
fi
# Where they differ: the archive members, then the files' listings and contents.
for n in 1 2; do
    deb=$deb1
    [ "$n" = 1 ] || deb=$deb2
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
