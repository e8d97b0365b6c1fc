#!/usr/bin/env bash
# Runs each fuzz target for a bounded time from its committed seeds; fails on any crash, hang or leak.
# Usage: fuzz/run.sh <build folder> <seconds per target> <target>...
set -euo pipefail
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# The leak suppressions name functions: without a symbolizer no frame has a name, and Qt's font cache fails the run.
# Clang's own (llvm-14) first, as a bare machine's PATH may hold none.
symbolizer=${ASAN_SYMBOLIZER_PATH:-}
for s in /usr/lib/llvm-14/bin/llvm-symbolizer "$(command -v llvm-symbolizer || true)"; do
    if [ -z "$symbolizer" ] && [ -x "$s" ]; then symbolizer=$s; fi
done
[ -x "$symbolizer" ] || { echo "FAIL: no llvm-symbolizer (scripts/install-deps.sh --fuzz installs llvm-14)"; exit 1; }
export ASAN_SYMBOLIZER_PATH=$symbolizer
status=0
for target in "$@"; do
    work="$build/corpus/$target"
    artifacts="$build/artifacts/$target/"
    mkdir -p "$work" "$artifacts"
    log="$build/$target.log"
    echo "== $target: ${seconds} s"
    # New inputs go to the build folder's corpus; the committed seeds are only read. Full stacks at every allocation,
    # so that the suppressions (other projects' libraries only) can match frames inside Qt, which has no frame
    # pointers for the fast unwinder.
    if QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 LSAN_OPTIONS="suppressions=$here/../tests/sanitizers.supp" \
        "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "$here/corpus/$target" >"$log" 2>&1; then
        grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^Done [0-9]+ runs" "$log" || true
    else
        status=1
        echo "FAIL: $target (see $log; inputs in $artifacts)"
        grep -E "ERROR|SUMMARY|property failed|Test unit written" "$log" | head -20 || true
    fi
done
exit $status
