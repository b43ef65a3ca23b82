#!/usr/bin/env bash
# Times what CI runs as a cold CI machine would: .ci/run in a fresh clone of
# the checkout's HEAD (no build tree, configured as on a fresh machine) on two
# pinned cores (taskset -c 0,1). Prints each phase of ./test.sh, which .ci/run
# calls (install, configure, build, tests, fuzz), and the total, then the same
# measure of ./run.sh's build (program, libraries, data).
# bench/ci_time.sh [test|run] times one of the two; default both.
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-both}"
work=$(mktemp -d /tmp/rw_ci_time.XXXXXX)
trap 'rm -rf "$work"' EXIT
git clone -q . "$work/clone"

# Runs one script of the clone on cores 0 and 1 and prints its phases.
timed() {
  local name="$1" start=$SECONDS log="$work/$1.log"
  shift
  if ! (cd "$work/clone" && taskset -c 0,1 env "$@") >"$log" 2>&1; then
    cp "$log" "/tmp/rw_ci_time_${name#./}.log"
    grep -E '^\[  FAILED  \]|Failure$' -A4 "$log" | head -60
    echo "$name: FAILED after $((SECONDS - start)) s (whole log: /tmp/rw_ci_time_${name#./}.log)"
    exit 1
  fi
  echo "$name on two cold cores:"
  grep -E '^phase ' "$log" | sed 's/^phase /  /'
  local total=$((SECONDS - start))
  echo "  total: ${total} s ($((total / 60)) min $((total % 60)) s)"
}

if [ "$what" = both ] || [ "$what" = test ]; then timed ./test.sh .ci/run; fi
if [ "$what" = both ] || [ "$what" = run ]; then timed ./run.sh RW_BUILD_ONLY=1 ./run.sh; fi
