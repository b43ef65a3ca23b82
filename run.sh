#!/usr/bin/env bash
# Installs what is missing, builds and starts Relaywright: the program, its
# libraries and its data only (no tests, no benchmarks). RW_BUILD_ONLY=1
# stops after the build (bench/ci_time.sh times it so).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/phase.sh
phase install scripts/setup-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRW_BUILD_TESTS=OFF -DRW_BUILD_BENCH=OFF
[ -z "${RW_BUILD_ONLY:-}" ] || exit 0
exec build/bin/relaywright "$@"
