#!/usr/bin/env bash
# Runs the report-descriptor fuzz test (tst_reportdescriptorfuzz) for longer,
# in a build with the address and undefined-behaviour sanitizers, kept in its
# own folder: the tree of ./dev sanitize (build-sanitize/ beside build/).
#
#   tests/device/hid/fuzz-descriptors.sh [seconds] [seed]
#
# seconds: how long to fuzz (default 600); seed: the run's seed (default a
# random one). The seed is printed first and a failure names its case, so a
# finding can be run again with the same seed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build="${TESSEL_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
seconds="${1:-600}"
seed="${2:-$(( (RANDOM << 16) ^ (RANDOM << 1) ^ RANDOM ))}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# Leaks are looked for as ./dev sanitize does, with its suppressions of
# leaks inside Qt's own plugins.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/tests/sanitize/leaks.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTESSEL_SANITIZE=ON >/dev/null
set +e
cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" \
    --target tst_reportdescriptorfuzz | grep -v -E '^\[ *[0-9]+%\] '
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || exit "$status"

printf 'Fuzzing the report-descriptor parser for %ss, TESSEL_FUZZ_SEED=0x%x\n' "$seconds" "$seed"
TESSEL_FUZZ_SEED="$seed" TESSEL_FUZZ_SECONDS="$seconds" TESSEL_FUZZ_CASES=4000000000 \
    QT_QPA_PLATFORM=offscreen "$build/bin/tst_reportdescriptorfuzz"
