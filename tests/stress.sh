#!/usr/bin/env bash
# The whole suite several times in a row while two busy loops keep both cores loaded: a test that depends on timing
# fails here long before it fails at random elsewhere. The loops end with the script, by their pids.
# Usage: tests/stress.sh <build folder> [runs, default 3] [more ctest arguments...]
set -euo pipefail
build=$1
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
loops=()
stop() {
    local pid
    for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop EXIT
for _ in 1 2; do
    sh -c 'while :; do :; done' &
    loops+=($!)
done
failed=0
for run in $(seq "$runs"); do
    echo "== run $run of $runs (busy loops: ${loops[*]})"
    (cd "$build" && ctest -j2 --output-on-failure "$@") || failed=$((failed + 1))
done
echo "== $runs runs, $failed with failures"
[ "$failed" = 0 ]
