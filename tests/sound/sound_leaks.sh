#!/usr/bin/env bash
# Guards memory lost for good at every run of sounds (SDL keeps some per thread, and each run has a worker thread of
# its own): the loss LeakSanitizer reports after few plays must equal the loss after many.
# Usage: sound_leaks.sh <tl_sound_leaks> <tl_wav_check> <few> <many>
set -u
player=$1
checker=$2
few=$3
many=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$checker" tone "$dir/short.wav" 0.01 || { echo "FAIL: cannot write the sound"; exit 1; }

# Bytes LeakSanitizer reports lost at exit after $1 plays; 0 when it reports nothing.
lost() {
    local out
    out=$(SDL_AUDIODRIVER=dummy LSAN_OPTIONS="${LSAN_OPTIONS:-}:exitcode=0" "$player" "$dir/short.wav" "$1" 2>&1)
    grep -q "^plays=$1 started=$1\$" <<<"$out" || { echo "FAIL: not every play started: $out" >&2; exit 1; }
    grep -A3 "^Direct leak\|^Indirect leak" <<<"$out" | head -40 >&2
    sed -n 's/^SUMMARY: [A-Za-z]*Sanitizer: \([0-9]*\) byte(s) leaked.*/\1/p' <<<"$out" | tail -1 | grep . || echo 0
}
a=$(lost "$few") || exit 1
b=$(lost "$many") || exit 1
echo "bytes lost after $few plays: $a; after $many plays: $b"
[ "$a" = "$b" ] || { echo "FAIL: the loss grows with the number of plays"; exit 1; }
echo PASS
