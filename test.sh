#!/usr/bin/env bash
# Installs what is missing, builds twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test of both builds through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build-test --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DRW_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure -j "$jobs"
