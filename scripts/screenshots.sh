#!/usr/bin/env bash
# Saves pictures of the main window, connected to the virtual gripper, in both themes
# and both languages into docs/screenshots/. Builds nothing: it uses the helper
# tarvik-screenshot of an existing build tree.
#   scripts/screenshots.sh [BUILD_DIR]        (default: build)
# Runs under xvfb-run (the Debian package xvfb; scripts/deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
helper="$build/packaging/tarvik-screenshot"
if [ ! -x "$helper" ]; then
    echo "missing $helper: build the target tarvik-screenshot first" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null; then
    bash scripts/deps.sh
fi
out=docs/screenshots
mkdir -p "$out"
# A common laptop screen; the pages are the main tabs Connect (0), Control (1) and
# Settings (3), each with one device; "devices" is the Settings page with three devices
# on the line and their list.
for language in 0:zh_CN 1:en_GB; do
    for theme in 0:light 1:dark; do
      for page in 0:main:1 1:control:1 3:settings:1 3:devices:3; do
        name=${page#*:}
        file="$out/${name%%:*}-${language#*:}-${theme#*:}.png"
        xvfb-run -a -s "-screen 0 1366x768x24" \
            "$helper" "$file" "${language%%:*}" "${theme%%:*}" "${page%%:*}" "${name#*:}"
        # A palette of 256 colours and recompression keep the pictures small, where
        # pngquant and optipng (Debian packages of those names) are installed.
        if command -v pngquant >/dev/null; then
            pngquant --force --skip-if-larger --quality 70-95 --output "$file" "$file" || true
        fi
        if command -v optipng >/dev/null; then
            optipng -quiet -o2 "$file"
        fi
        echo "$file: $(stat -c %s "$file") bytes"
      done
    done
done
