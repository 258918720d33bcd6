#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full suite, every fuzz
# target for a few seconds, then the communication engine's tests again under
# AddressSanitizer + UndefinedBehaviorSanitizer and under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
status=0

echo "== build"
bash scripts/build.sh build
echo "== every package used is installed by scripts/deps.sh"
bash scripts/check-deps.sh build || status=1
echo "== tests"
ctest --test-dir build -LE bench --output-on-failure -j "$jobs" || status=1

echo "== fuzz targets build (clang) and run a few seconds on their seed corpora"
bash scripts/fuzz.sh 5 build-fuzz || status=1

echo "== engine tests under AddressSanitizer + UndefinedBehaviorSanitizer"
bash scripts/build.sh build-asan -DTARVIK_ENGINE_ONLY=ON -DTARVIK_SANITIZE=asan \
    -DTARVIK_BUILD_BENCH=OFF
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan -LE bench --output-on-failure -j "$jobs" || status=1

echo "== engine tests under ThreadSanitizer"
bash scripts/build.sh build-tsan -DTARVIK_ENGINE_ONLY=ON -DTARVIK_SANITIZE=tsan \
    -DTARVIK_BUILD_BENCH=OFF
TSAN_OPTIONS=$(bash scripts/sanitize.sh --tsan-options) \
    ctest --test-dir build-tsan -LE bench --output-on-failure -j "$jobs" || status=1

exit $status
