#!/usr/bin/env bash
# Installs every Debian package Pawline needs to build, test and play. Safe to run again:
# packages already present are left alone, and nothing else on the machine is upgraded.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-16 libclang-rt-16-dev
    libbox2d-dev libpolyclipping-dev libtweeny-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev
    fonts-comfortaa fonts-dejavu-core
    libsqlite3-dev sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool
    tiled
)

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
# A fresh machine has no package lists yet; refresh them once if an install fails on that.
if ! $sudo apt-get install -y --no-upgrade "${missing[@]}"; then
    $sudo apt-get update
    $sudo apt-get install -y --no-upgrade "${missing[@]}"
fi
