#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full suite, every fuzz
# target for a few seconds, then the communication engine's tests again under
# AddressSanitizer + UndefinedBehaviorSanitizer and under ThreadSanitizer.
#
# At the end it prints how long the run took as "name: value" lines: ci.build_s (the
# four builds), ci.total_s (everything, the package check included) and each part. A
# run that started without any of the build trees and with an empty compiler cache
# prints the same two figures as ci.fresh_build_s and ci.fresh_total_s: what a
# newcomer's first run costs.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$(date +%s)
fresh=1
for dir in build build-fuzz build-asan build-tsan; do
    [ -e "$dir" ] && fresh=0
done
if command -v ccache >/dev/null &&
    [ "$(ccache --print-stats 2>/dev/null | awk '$1 == "files_in_cache" {print $2}')" != 0 ]
then
    fresh=0
fi
timings=()
build_s=0
# Runs a part and notes how long it took: timed NAME BUILD(1|0) COMMAND...
timed() {
    local name=$1 counts=$2 start rc=0
    shift 2
    start=$(date +%s)
    "$@" || rc=$?
    local took=$(( $(date +%s) - start ))
    timings+=("ci.${name}_s: $took")
    [ "$counts" = 1 ] && build_s=$(( build_s + took ))
    return $rc
}

timed deps 0 bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# The tests spend most of their time waiting on their peers (a simulator, a serial line
# at 9600 baud, a timer), so two run on each core; the ThreadSanitizer run, whose tests
# keep the cores busy, runs one a core.
test_jobs=$(( 2 * jobs ))
status=0

echo "== build"
timed build_main 1 bash scripts/build.sh build
echo "== every package used is installed by scripts/deps.sh"
bash scripts/check-deps.sh build || status=1
echo "== tests"
timed tests_main 0 ctest --test-dir build -LE bench --output-on-failure -j "$test_jobs" \
    || status=1

echo "== fuzz targets build (clang) and run a few seconds on their seed corpora"
FUZZ_BUILD_ONLY=1 timed build_fuzz 1 bash scripts/fuzz.sh 5 build-fuzz || status=1
# One target a core, each for its full five seconds.
FUZZ_JOBS=${FUZZ_JOBS:-$jobs} timed fuzz_runs 0 bash scripts/fuzz.sh 5 build-fuzz || status=1

echo "== engine tests under AddressSanitizer + UndefinedBehaviorSanitizer"
timed build_asan 1 bash scripts/build.sh build-asan -DTARVIK_ENGINE_ONLY=ON \
    -DTARVIK_SANITIZE=asan -DTARVIK_BUILD_BENCH=OFF
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timed tests_asan 0 ctest --test-dir build-asan -LE bench --output-on-failure -j "$test_jobs" \
    || status=1

echo "== engine tests under ThreadSanitizer"
timed build_tsan 1 bash scripts/build.sh build-tsan -DTARVIK_ENGINE_ONLY=ON \
    -DTARVIK_SANITIZE=tsan -DTARVIK_BUILD_BENCH=OFF
TSAN_OPTIONS=$(bash scripts/sanitize.sh --tsan-options) \
    timed tests_tsan 0 ctest --test-dir build-tsan -LE bench --output-on-failure -j "$jobs" \
    || status=1

total_s=$(( $(date +%s) - started ))
echo "== timings"
printf '%s\n' "${timings[@]}"
echo "ci.build_s: $build_s"
echo "ci.total_s: $total_s"
if [ $fresh = 1 ]; then
    echo "ci.fresh_build_s: $build_s"
    echo "ci.fresh_total_s: $total_s"
fi
exit $status
