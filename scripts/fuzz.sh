#!/usr/bin/env bash
# Builds every libFuzzer target under fuzz/* with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a number of seconds with its seed corpus:
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR] [TARGET...]   (defaults: 600, build-fuzz, all)
#
# FUZZ_JOBS=N runs N targets at a time (default 1); each target still gets SECONDS.
# FUZZ_BUILD_ONLY=1 builds the targets and runs none.
#
# A target is an executable named fuzz_* built from fuzz/<area>/<target>.cpp (listed in
# fuzz/CMakeLists.txt); its seeds are in fuzz/<area>/corpus/<target>/ when that folder
# exists, else in fuzz/<area>/corpus/. New inputs go to BUILD_DIR/fuzz-corpus/<target>/ and crashing
# inputs to BUILD_DIR/fuzz-artifacts/, so the source tree stays as it is.
# Exits non-zero when any target finds a crash or fails to build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
dir=${2:-build-fuzz}
shift 2 2>/dev/null || shift $#
wanted=("$@")
jobs=${FUZZ_JOBS:-1}
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac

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
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DTARVIK_FUZZ=ON -DTARVIK_SANITIZE=asan -DTARVIK_BUILD_TESTS=OFF \
    -DTARVIK_BUILD_BENCH=OFF >/dev/null

mapfile -t targets < <(ninja -C "$dir" -t targets all \
    | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | grep -v '_autogen' | sort -u)
if [ ${#wanted[@]} -gt 0 ]; then
    for target in "${wanted[@]}"; do
        printf '%s\n' "${targets[@]}" | grep -qx "$target" \
            || { echo "no fuzz target $target"; exit 2; }
    done
    targets=("${wanted[@]}")
fi
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets found"
    exit 0
fi
echo "== building ${targets[*]}"
ninja -C "$dir" -j "$(nproc)" "${targets[@]}"
[ "${FUZZ_BUILD_ONLY:-0}" = 1 ] && exit 0

mkdir -p "$dir/fuzz-artifacts"
# Runs one target; prints its summary and returns non-zero on a finding.
run_target() {
    local target=$1 exe area seeds work out
    exe=$(find "$dir/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
    if [ -z "$exe" ]; then
        echo "== $target: executable not found"
        return 1
    fi
    area=$(basename "$(dirname "$(find "$root/fuzz" -name "$target.cpp" | head -n 1)")")
    seeds="$root/fuzz/$area/corpus/$target"
    [ -d "$seeds" ] || seeds="$root/fuzz/$area/corpus"
    work="$dir/fuzz-corpus/$target"
    mkdir -p "$work"
    out="== $target for ${seconds}s (seeds: ${seeds#"$root"/})"
    local seed_args=()
    [ -d "$seeds" ] && seed_args=("$seeds")
    if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/fuzz-artifacts/$target-" "$work" "${seed_args[@]}" \
        >"$dir/fuzz-artifacts/$target.log" 2>&1; then
        echo "$out"
        echo "   clean: $(grep -E 'stat::number_of_executed_units' \
            "$dir/fuzz-artifacts/$target.log" | awk '{print $2}') runs," \
            "$(find "$work" -type f | wc -l) inputs in the corpus"
    else
        echo "$out"
        echo "   FAILED, see $dir/fuzz-artifacts/$target.log"
        tail -n 40 "$dir/fuzz-artifacts/$target.log"
        return 1
    fi
}

status=0
pids=()
for target in "${targets[@]}"; do
    # Keep at most $jobs targets running; each reports when it ends.
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || status=1
    done
    run_target "$target" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
