#!/bin/sh
# Installs the build into a scratch prefix and checks what a player's system gets: the program,
# the desktop entry (valid, when desktop-file-validate is there), the icon, and a program that
# finds its assets beside itself and renders the main menu from them.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/wreckdoll"
test -f "$prefix/share/icons/hicolor/scalable/apps/wreckdoll.svg"
desktop="$prefix/share/applications/wreckdoll.desktop"
test -f "$desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
unset WRECKDOLL_ASSETS
"$prefix/bin/wreckdoll" --screenshot "$prefix/menu.png" --screen Menu --frames 2 2>"$prefix/log"
grep -q "assets: $prefix/share/wreckdoll/assets" "$prefix/log"
test -s "$prefix/menu.png"
echo "installed and rendered from $prefix"
