#!/usr/bin/env bash
# Installs a build tree into a fresh prefix and checks that the installed programs run
# and find their libraries inside it:   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 \
    || { cat "$prefix.log"; rm -f "$prefix.log"; fail "cmake --install"; }
rm -f "$prefix.log"

libdir=$(dirname "$(find "$prefix" -name 'libcorvane.so.1' | head -n 1)")
[ -n "$libdir" ] && [ "$libdir" != . ] || fail "libcorvane not installed"
[ "$libdir" = "$prefix/lib/tarvik-controller" ] || fail "libraries in $libdir"
for f in bin/TarvikController bin/tarvik-sim bin/tarvik-controller \
         share/applications/tarvik-controller.desktop \
         share/icons/hicolor/scalable/apps/tarvik-controller.svg \
         lib/udev/rules.d/60-tarvik-serial.rules \
         share/man/man1/tarvik-sim.1.gz share/man/man1/TarvikController.1.gz \
         share/bash-completion/completions/tarvikctl; do
    [ -e "$prefix/$f" ] || fail "$f not installed"
done
[ -e "$libdir/libvelura.so.1" ] || fail "libvelura not installed beside libcorvane"
# The command-line tool installs itself when it is part of the build.
if [ -e "$build/cli/tarvikctl" ]; then
    [ -x "$prefix/bin/tarvikctl" ] || fail "tarvikctl not installed"
    "$prefix/bin/tarvikctl" --help >/dev/null || fail "installed tarvikctl --help"
    [ -e "$prefix/share/man/man1/tarvikctl.1.gz" ] || fail "tarvikctl(1) not installed"
fi

# Every program resolves the project's libraries inside the prefix, never in the
# build tree.
check_libs() {
    local exe=$1 where=$2 out
    out=$(ldd "$exe")
    for lib in libcorvane.so.1 libvelura.so.1; do
        if ! grep -q "$lib" <<<"$out"; then
            [ "$lib" = libvelura.so.1 ] && continue # the simulator has no widgets
            fail "$exe does not link $lib"
        fi
        local found
        found=$(sed -n "s|^\s*$lib => \(/[^ ]*\) .*|\1|p" <<<"$out")
        [ -n "$found" ] && [ "$(dirname "$(readlink -f "$found")")" = "$(readlink -f "$where")" ] \
            || fail "$exe: $(grep "$lib" <<<"$out")"
    done
}
check_libs "$prefix/bin/TarvikController" "$libdir"
check_libs "$prefix/bin/tarvik-sim" "$libdir"
"$prefix/bin/tarvik-sim" --help | grep -q -- '--fault' || fail "installed tarvik-sim --help"

# Installed, the program keeps its files in the user's data folder (TARVIK_HOME names
# another), says so with --print-paths, through the launcher as well, and makes nothing
# for saying it.
home="$prefix/user-home"
paths() { env -u XDG_DATA_HOME -u TARVIK_HOME HOME="$home" "$@" --print-paths; }
for exe in "$prefix/bin/TarvikController" "$prefix/bin/tarvik-controller"; do
    out=$(paths "$exe") || fail "$exe --print-paths"
    data="$home/.local/share/TarvikController"
    [ "$out" = "settings $data/Settings.ini
database $data/database
log $data/log" ] || fail "$exe --print-paths printed: $out"
    out=$(paths env XDG_DATA_HOME="$prefix/xdg" "$exe")
    [ "$(head -n 1 <<<"$out")" = "settings $prefix/xdg/TarvikController/Settings.ini" ] \
        || fail "$exe --print-paths with XDG_DATA_HOME printed: $out"
    out=$(paths env TARVIK_HOME="$prefix/own" "$exe")
    [ "$(tail -n 1 <<<"$out")" = "log $prefix/own/log" ] \
        || fail "$exe --print-paths with TARVIK_HOME printed: $out"
done
[ ! -e "$home" ] && [ ! -e "$prefix/xdg" ] && [ ! -e "$prefix/own" ] \
    || fail "--print-paths made a folder"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/tarvik-controller.desktop" \
        || fail "desktop entry"
fi
echo "install layout: ok ($prefix)"
