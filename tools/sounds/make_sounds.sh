#!/usr/bin/env bash
# Makes the clock's sound files: the talking clock's 26 word files with espeak-ng and the alarm's two-tone beeps
# with sox, all mono 22050 Hz 16-bit, silence trimmed and levels normalised.
#
# Usage: tools/sounds/make_sounds.sh [options] [voice] [folder]
#   voice   an espeak-ng voice (espeak-ng --voices lists them); default en-us
#   folder  where to write: <folder>/wave/*.WAV and <folder>/alarm.wav; default the repository's data/
# Options:
#   -t TEXT  what time.WAV says (default "the time is"); give it in the voice's language
#   -a TEXT  what AM.WAV says (default "A M", spoken as letters)
#   -p TEXT  what pm.WAV says (default "P M")
#   -w       words only: leave alarm.wav alone
# Numbers are handed to espeak-ng as digits, so every voice says them in its own language.
set -euo pipefail

time_text="the time is"
am_text="A M"
pm_text="P M"
words_only=0
while getopts "t:a:p:wh" opt; do
    case $opt in
    t) time_text=$OPTARG ;;
    a) am_text=$OPTARG ;;
    p) pm_text=$OPTARG ;;
    w) words_only=1 ;;
    *) sed -n '2,15s/^# \{0,1\}//p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
voice=${1:-en-us}
folder=${2:-$(cd "$(dirname "$0")/../.." && pwd)/data}

for tool in espeak-ng sox; do
    command -v "$tool" >/dev/null || { echo "$tool is needed: apt-get install $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$folder/wave"

format=(-r 22050 -c 1 -b 16 -e signed-integer)
# No dither: the same voice makes the same bytes, so regenerating shows no change in git.

# One word file: spoken, silence trimmed from both ends, normalised to -1 dBFS, with a few milliseconds of fade so
# the cut edges do not click.
say() {
    local text=$1 out=$2
    espeak-ng -v "$voice" -w "$work/raw.wav" -- "$text"
    sox -D "$work/raw.wav" "${format[@]}" "$out" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% fade q 0.02 reverse \
        fade q 0.005 norm -1
    [ -s "$out" ] || { echo "espeak-ng said nothing for \"$text\" in voice $voice" >&2; exit 1; }
}

say "$time_text" "$folder/wave/time.WAV"
for n in $(seq 1 20) 30 40 50; do
    say "$n" "$folder/wave/$n.WAV"
done
say "$am_text" "$folder/wave/AM.WAV"
say "$pm_text" "$folder/wave/pm.WAV"

if [ "$words_only" -eq 0 ]; then
    # About 3 s: four pairs of short low-high beeps with soft edges and a pause after each pair.
    sox -D -n "${format[@]}" "$work/low.wav" synth 0.12 sine 880 fade h 0.01 0.12 0.05
    sox -D -n "${format[@]}" "$work/high.wav" synth 0.12 sine 1320 fade h 0.01 0.12 0.05
    sox -D -n "${format[@]}" "$work/gap.wav" trim 0 0.06
    sox -D -n "${format[@]}" "$work/pause.wav" trim 0 0.45
    pair=("$work/low.wav" "$work/gap.wav" "$work/high.wav" "$work/pause.wav")
    sox -D "${pair[@]}" "${pair[@]}" "${pair[@]}" "${pair[@]}" "${format[@]}" "$folder/alarm.wav" norm -3
fi

echo "Wrote the word files to $folder/wave$([ "$words_only" -eq 0 ] && echo " and $folder/alarm.wav")"
