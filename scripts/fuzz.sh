#!/usr/bin/env bash
# Builds every libFuzzer target under fuzz/* with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a number of seconds with its seed corpus:
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR]        (defaults: 600, build-fuzz)
#
# A target is an executable named fuzz_* defined in fuzz/<area>/CMakeLists.txt; its
# seeds are in fuzz/<area>/corpus/<target>/ when that folder exists, else in
# fuzz/<area>/corpus/. New inputs go to BUILD_DIR/fuzz-corpus/<target>/ and crashing
# inputs to BUILD_DIR/fuzz-artifacts/, so the source tree stays as it is.
# Exits non-zero when any target finds a crash or fails to build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
dir=${2:-build-fuzz}
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVIK_FUZZ=ON -DTARVIK_SANITIZE=asan -DTARVIK_BUILD_TESTS=OFF \
    -DTARVIK_BUILD_BENCH=OFF >/dev/null

mapfile -t targets < <(ninja -C "$dir" -t targets all \
    | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | grep -v '_autogen' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets found"
    exit 0
fi
echo "== building ${targets[*]}"
ninja -C "$dir" -j "$(nproc)" "${targets[@]}"

status=0
mkdir -p "$dir/fuzz-artifacts"
for target in "${targets[@]}"; do
    exe=$(find "$dir/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
    if [ -z "$exe" ]; then
        echo "== $target: executable not found"
        status=1
        continue
    fi
    area=$(basename "$(dirname "$exe")")
    seeds="$root/fuzz/$area/corpus/$target"
    [ -d "$seeds" ] || seeds="$root/fuzz/$area/corpus"
    work="$dir/fuzz-corpus/$target"
    mkdir -p "$work"
    echo "== $target for ${seconds}s (seeds: ${seeds#"$root"/})"
    seed_args=()
    [ -d "$seeds" ] && seed_args=("$seeds")
    if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/fuzz-artifacts/$target-" "$work" "${seed_args[@]}" \
        >"$dir/fuzz-artifacts/$target.log" 2>&1; then
        echo "   clean: $(grep -E 'stat::number_of_executed_units' \
            "$dir/fuzz-artifacts/$target.log" | awk '{print $2}') runs," \
            "$(find "$work" -type f | wc -l) inputs in the corpus"
    else
        echo "   FAILED, see $dir/fuzz-artifacts/$target.log"
        tail -n 40 "$dir/fuzz-artifacts/$target.log"
        status=1
    fi
done
exit $status
