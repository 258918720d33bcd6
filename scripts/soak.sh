#!/usr/bin/env bash
# Soak run: the program for MINUTES (default 30) against the virtual gripper, polling
# every 50 ms with the charts on and a reciprocating motion running. Prints
# soak.rss_growth_mb (growth after the first minute) and soak.errors. Not part of CI.
#   bash scripts/soak.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
if [ ! -x build/bench/soak/soak_run ]; then
    bash scripts/build.sh build
fi
ninja -C build soak_run >/dev/null
QT_QPA_PLATFORM=offscreen build/bench/soak/soak_run "$minutes"
