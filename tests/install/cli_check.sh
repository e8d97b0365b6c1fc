#!/usr/bin/env bash
# The command line: --help and --version answer without a display, and a start without any display ends with one
# sentence that says what to do and status 1 (never Qt's abort). No settings are written by any of them.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
# No display of any kind: no X, no Wayland socket in an empty runtime folder, no platform asked for.
bare=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
      XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime")
fail() { echo "FAIL: $*"; exit 1; }

out=$("${bare[@]}" "$program" --version) || fail "--version ended with status $?"
[ "$out" = "Tempolite 2.0" ] || fail "--version printed: $out"

out=$("${bare[@]}" "$program" --help) || fail "--help ended with status $?"
grep -q -- "--version" <<<"$out" && grep -q -- "--help" <<<"$out" && grep -q "Usage: tempolite" <<<"$out" ||
    fail "--help printed: $out"

# Expect <status> <pattern> <command...>: the command's status and its whole output, which is one line.
Expect() {
    local want=$1 pattern=$2 status=0
    shift 2
    "$@" >"$work/out" 2>&1 || status=$?
    [ "$status" = "$want" ] || fail "$* ended with status $status, expected $want: $(cat "$work/out")"
    [ "$(wc -l <"$work/out")" = 1 ] && grep -Eq "$pattern" "$work/out" || fail "$* printed: $(cat "$work/out")"
}
Expect 1 "no display is available: .*DISPLAY.*WAYLAND_DISPLAY.*xvfb-run" "${bare[@]}" "$program"
Expect 1 "platform \"xcb\" that was asked for" "${bare[@]}" QT_QPA_PLATFORM=xcb "$program"
Expect 1 "platform \"xcb\" that was asked for" "${bare[@]}" "$program" -platform xcb
Expect 1 "no display is available" "${bare[@]}" XDG_SESSION_TYPE=wayland "$program"
Expect 1 "Unknown option 'frobnicate'" "${bare[@]}" QT_QPA_PLATFORM=offscreen "$program" --frobnicate

[ -z "$(ls -A "$work/config")" ] || fail "settings were written: $(ls -R "$work/config")"
echo "PASS"
