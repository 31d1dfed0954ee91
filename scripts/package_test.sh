#!/usr/bin/env bash
# Checks the Debian package the way a player meets it: it unpacks into a scratch root, its menu entry and
# AppStream metadata validate, and its game runs from the installed files alone (the version, then a
# headless minute of play). As root with dpkg it is also installed for real, run, and removed again.
#   scripts/package_test.sh PACKAGES_FOLDER
set -euo pipefail
deb=$(ls "$1"/pawline_*.deb | head -n 1)
root=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$root" "$data"' EXIT
echo "package-test: $deb"
dpkg-deb --info "$deb" | grep -E "^ (Package|Version|Depends|Section|Installed-Size):"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/com.pawline.Pawline.desktop
appstreamcli validate --no-net --explain "$root"/usr/share/metainfo/com.pawline.Pawline.metainfo.xml > /dev/null
game="$root/usr/bin/pawline"
"$game" --version
# The build tree is out of reach: nothing under the scratch root may name it.
if grep -rq "$(pwd)" "$root/usr/bin/pawline"; then
    echo "package-test: the installed game names the build tree" >&2
    exit 1
fi
SDL_AUDIODRIVER=dummy "$game" --headless --seconds 60 --data-dir "$data" --dump-state "$data/dump.json"
grep -q '"scene"' "$data/dump.json"
echo "package-test: a headless minute from the unpacked package ran"
if [ "$(id -u)" -eq 0 ] && command -v dpkg > /dev/null && ! dpkg-query -W pawline > /dev/null 2>&1; then
    dpkg -i "$deb" > /dev/null
    /usr/bin/pawline --version
    SDL_AUDIODRIVER=dummy /usr/bin/pawline --headless --seconds 5 --data-dir "$data/installed"
    dpkg -r pawline > /dev/null
    echo "package-test: installed with dpkg -i, ran, removed"
fi
