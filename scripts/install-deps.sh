#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; does nothing when all are present.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config dpkg-dev
    qt6-base-dev libgl-dev qt6-wayland
    libsdl2-dev libsndfile1-dev libgif-dev
    libgtest-dev libgmock-dev libbenchmark-dev tzdata
    # A second start's activation token asked of the Wayland compositor (xdg-activation, generated at build time).
    libwayland-dev libwayland-bin wayland-protocols
    # The end of an X11 launcher's startup notice for a second start, sent on Qt's own X11 connection.
    libxcb1-dev
)
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--bench" ]; then
    packages+=(xvfb xauth x11-utils xdotool faketime pulseaudio pulseaudio-utils imagemagick)
    # The desktop files' validators, the package's checker, and real time zones for the zone-change test.
    packages+=(desktop-file-utils appstream lintian tzdata)
    # The format check of .ci/run.
    packages+=(clang-format)
    # End-to-end runs: each in a session bus of its own (dbus-run-session), with dbus-x11 present so that a
    # program that would autolaunch a bus of its own has the means to; a window manager for the alert's paint; sox
    # for the sounds they play.
    packages+=(dbus-daemon dbus-x11 openbox sox)
    # The face read the way a screen reader reads it (the accessibility bus and its Python client), a fixed font
    # for the dialogs' layout at each size, and a headless Wayland compositor for activation and the idle bench.
    packages+=(at-spi2-core python3-pyatspi fonts-dejavu-core sway)
fi
if [ "${1:-}" = "--bench" ]; then
    packages+=(valgrind x11-apps procps)
fi
# ---- Sanitizer and fuzz gates: LeakSanitizer for the sound leak test, ASan/UBSan for make test-asan, and
# clang's libFuzzer for make fuzz.
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--bench" ]; then
    packages+=(liblsan0 libasan8 libubsan1 util-linux)
fi
# The sanitizers name a leak's frames only through llvm-symbolizer (clang merely recommends it); the suppressions
# match those names, so without it every suppressed leak of Qt's or libdbus's fails the run.
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--bench" ] || [ "${1:-}" = "--fuzz" ]; then
    packages+=(llvm-14)
fi
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi
# ---- end of the sanitizer and fuzz gates

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
