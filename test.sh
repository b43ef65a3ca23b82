#!/usr/bin/env bash
# What CI runs: installs what is missing, builds once with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer and warnings as errors (every
# test runs in that build; clang builds it in about half of g++'s time), runs
# every test through CTest, then runs each file reader's fuzz target for a
# fixed number of runs with a fixed seed (RW_FUZZ_RUNS: default "fixed", each
# target's own count from bench/fuzz.sh's table; a number gives every target
# that many) from the seeds fuzz_seeds writes, so every machine fuzzes the same
# inputs. The fuzz targets and the benchmarks are built in the same tree
# (RW_FUZZ: the readers' layers carry the fuzzer's coverage), so CI builds
# every target once, configured as a plain cmake configure is (scripts/build.sh:
# unity batches on precompiled headers), and checks that no file of a unity
# batch takes a name from another (RW_UNITY_CHECK, CTest unity.references).
# bench/fuzz.sh runs the fuzz targets longer in an -O2 tree of their own;
# scripts/build.sh builds any other tree (the plain Debug tree build-test, a
# Release tree for bench/).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/phase.sh
phase install scripts/setup-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DRW_SANITIZE=ON -DRW_WERROR=ON -DRW_BUILD_BENCH=ON \
  -DRW_FUZZ=ON -DRW_UNITY_CHECK=ON
phase tests ctest --test-dir build-asan --output-on-failure -j "$jobs"

export RW_FUZZ_RUNS="${RW_FUZZ_RUNS:-fixed}" RW_FUZZ_TREE=build-asan
phase fuzz bench/fuzz.sh
