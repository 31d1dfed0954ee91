#!/usr/bin/env bash
# Installs the Debian packages Pawline needs. Safe to run again: packages already present are left alone,
# nothing else on the machine is upgraded, and recommended extras are not pulled in.
#   scripts/setup.sh        what building and playing the game needs (make play)
#   scripts/setup.sh dev    that, and what the tests, fuzzing, benchmarks, packaging and Tiled need
set -euo pipefail

# Building and playing.
packages=(
    build-essential cmake pkg-config
    libbox2d-dev libpolyclipping-dev libtweeny-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev
    fonts-comfortaa fonts-dejavu-core
    libsqlite3-dev
)

# Testing and developing: the sanitizer and fuzzing compiler, test and benchmark libraries, the virtual
# display and a window manager for window tests, Tiled for the level maps, and the desktop package's
# validators.
dev_packages=(
    clang-16 libclang-rt-16-dev
    sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool
    tiled
    desktop-file-utils appstream dpkg-dev openbox
)

[ "${1:-}" = dev ] && packages+=("${dev_packages[@]}")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A fresh machine has no package lists yet; refresh them once if an install fails on that.
if ! $sudo apt-get install -y -q --no-upgrade --no-install-recommends "${missing[@]}" > "$log" 2>&1; then
    $sudo apt-get update -q > /dev/null
    if ! $sudo apt-get install -y -q --no-upgrade --no-install-recommends "${missing[@]}" > "$log" 2>&1; then
        cat "$log"
        exit 1
    fi
fi
echo "setup: done"
