#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [DIR] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
# A compiler cache makes rebuilds of unchanged files (a fresh clone, another build
# tree) almost free.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    # Paths below the checkout count relative to it, so another clone of the same
    # sources (CI's) finds the objects already compiled.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
    # The precompiled Qt headers (cmake/TarvikPch.cmake) are cached only when ccache may
    # ignore their time stamps and the macros they were made with; the compiler itself
    # checks those when it loads one.
    sloppy=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-$sloppy}
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
