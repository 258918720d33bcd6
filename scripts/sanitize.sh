#!/usr/bin/env bash
# Runs the tests under the sanitizers. Slow (two instrumented builds; on two cores
# roughly 20-30 min each from scratch), so it is not part of scripts/test.sh.
#
#   scripts/sanitize.sh [asan] [tsan]      (no argument: both, in that order)
#
# asan: the whole tree built with AddressSanitizer + UndefinedBehaviorSanitizer in
#       build-asan-full; every test except those labelled bench.
#       Any UB report ends the test (halt_on_error). LeakSanitizer stays on; the only
#       leaks it is told to ignore are the process-lifetime caches of the system
#       libraries listed in scripts/sanitizers/lsan.supp.
# tsan: ThreadSanitizer build in build-tsan-gui of only the targets below: the
#       communication engine (tests/comm, tests/rot), the page tests and the GUI
#       end-to-end tests. scripts/sanitizers/tsan.supp names only frames inside Qt's own
#       uninstrumented libraries, never our code. Qt is not instrumented, so the
#       ordering it gives (queued and blocking signals, a thread joined) is stated to the
#       detector by ThreadHandoff (comm/threadhandoff.h), and the allocator calls made
#       from inside Qt are left unchecked (ignore_noninstrumented_modules).
#
#   scripts/sanitize.sh --tsan-options    prints the TSAN_OPTIONS both runs use
#
# Environment: JOBS (parallel build and test jobs, default nproc), NICE (niceness of the
# builds, default 5). Exit status is non-zero when a build or any test fails. The time
# each part took is printed at the end.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=${JOBS:-$(nproc)}
niceness=${NICE:-5}
tsan_options="halt_on_error=1:ignore_noninstrumented_modules=1:second_deadlock_stack=1"
tsan_options+=":die_after_fork=0:suppressions=$root/scripts/sanitizers/tsan.supp"
if [ "${1:-}" = "--tsan-options" ]; then
    echo "$tsan_options"
    exit 0
fi

parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(asan tsan)

export QT_QPA_PLATFORM=offscreen
status=0
timings=()

tsan_tests=(
    # engine
    tst_codecs tst_framebuilder tst_transports tst_communicationinterface
    tst_machinethread tst_communicationmanager
    tst_rotreply tst_rotscripted tst_rotpymodbus
    # pages on the page base, and the reciprocating motion's pacing thread
    tst_controlpages tst_settingspages tst_registergroup tst_advancedunits
    tst_recipmotionthread
    # the real window end to end against the in-process simulator
    tst_connection tst_controle2e tst_settingstabs tst_advancede2e
)

configure_and_build() { # dir sanitizer [targets...]
    local dir=$1 san=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTARVIK_SANITIZE="$san" -DTARVIK_BUILD_BENCH=OFF >/dev/null \
        && nice -n "$niceness" ninja -C "$dir" -j "$jobs" "$@"
}

run_part() { # name command...
    local name=$1 start rc
    shift
    echo "== $name"
    start=$(date +%s)
    "$@"
    rc=$?
    timings+=("$name: $(( $(date +%s) - start )) s (exit $rc)")
    [ $rc -ne 0 ] && status=1
    return $rc
}

asan_tests() {
    ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS=suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$root/build-asan-full" -LE bench -j "$jobs" --output-on-failure
}

tsan_run_tests() {
    local regex
    regex="^($(IFS='|'; echo "${tsan_tests[*]}"))\$"
    TSAN_OPTIONS=$tsan_options \
        ctest --test-dir "$root/build-tsan-gui" -R "$regex" -j "$jobs" --output-on-failure
}

for part in "${parts[@]}"; do
    case $part in
    asan)
        run_part "asan build" configure_and_build build-asan-full asan \
            && run_part "asan tests" asan_tests
        ;;
    tsan)
        run_part "tsan build" configure_and_build build-tsan-gui tsan "${tsan_tests[@]}" \
            && run_part "tsan tests" tsan_run_tests
        ;;
    *)
        echo "unknown part: $part (asan or tsan)" >&2
        exit 2
        ;;
    esac
done

echo "== timings"
printf '%s\n' "${timings[@]}"
exit $status
