#!/usr/bin/env bash
# Runs every test binary of a built tree whole, in shuffled order, once per
# seed: bench/shuffle_tests.sh [tree, default build-asan] [seed...] (default
# seeds 1 2 3); RW_SHUFFLE_BINARIES="app_tests ..." runs only those. CI runs
# the suites in their fixed order (in shards); this finds the fixtures that
# leave something behind for a later test. Each run
# has the environment CTest gives the suites and a temporary folder of its
# own; at most RW_SHUFFLE_JOBS runs (default 3) at once, under nice. Prints
# one line per binary and seed, the failed tests and what tests left behind
# (RW_TEST_LEFTOVERS); exits non-zero when one failed. A failure repeats with
#   <tree>/bin/<binary> --gtest_shuffle --gtest_random_seed=<seed>
# in that environment (the line printed says it).
set -uo pipefail
cd "$(dirname "$0")/.."
tree="${1:-build-asan}"; shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
jobs="${RW_SHUFFLE_JOBS:-3}"
binaries=(app_tests gdi_tests engine_tests engine_abi_tests shared_tests user_tests rw16convert_tests
  rw16se_tests profile_tests cad_tests exporter_tests)
[ -z "${RW_SHUFFLE_BINARIES:-}" ] || read -r -a binaries <<<"$RW_SHUFFLE_BINARIES"
logs="$tree/shuffle"
rm -rf "$logs"
mkdir -p "$logs"
work="/tmp/relaywright-shuffle-$$"
# One binary under one seed; its exit status goes beside its log.
run() {
  local binary="$1" seed="$2" tmp="$work/$1.$2"
  mkdir -p "$tmp"
  TEST_TMPDIR="$tmp" QT_QPA_PLATFORM=offscreen RW16_FLOW_CHECK=1 RW_TEST_LEFTOVERS=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:intercept_tls_get_addr=0" \
    nice "$tree/bin/$binary" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$binary.$seed.log" 2>&1
  echo $? >"$logs/$binary.$seed.status"
  rm -rf "$tmp"
}
export -f run
export tree logs work
for binary in "${binaries[@]}"; do
  [ -x "$tree/bin/$binary" ] || { echo "$binary: not built in $tree"; continue; }
  for seed in "${seeds[@]}"; do echo "$binary $seed"; done
done | xargs -P "$jobs" -L 1 bash -c 'run "$0" "$1"'
failed=0
for binary in "${binaries[@]}"; do
  for seed in "${seeds[@]}"; do
    log="$logs/$binary.$seed.log"
    [ -f "$logs/$binary.$seed.status" ] || continue
    if [ "$(cat "$logs/$binary.$seed.status")" = 0 ]; then
      echo "$binary seed $seed: passed ($(grep -oE '[0-9]+ tests? from [0-9]+ test suites? ran\. \([0-9]+ ms' "$log" | tail -1)))"
    else
      failed=1
      echo "$binary seed $seed: FAILED (log $log; $tree/bin/$binary --gtest_shuffle --gtest_random_seed=$seed)"
      grep -E '^\[  FAILED  \] [A-Za-z]' "$log" | sort -u | head -20
      grep -E 'ERROR: (Address|Leak|Undefined)Sanitizer' "$log" | head -3
    fi
    grep -E '^\[ LEFTOVER \]' "$log" | sort -u | head -20
  done
done
rm -rf "$work"
exit $failed
