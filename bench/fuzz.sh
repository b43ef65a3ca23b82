#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang (build-fuzz) and
# runs each for a while, all at once: bench/fuzz.sh [seconds per target,
# default 600] [target...]. Targets: class_data sel_library multicell_data
# diagram_file document_container vector_document legend_file version101_file copy_data
# rtf_reader docx_reader manifest_text. The corpora start from the seeds fuzz_seeds
# writes (made by the benchmarks' diagram generator) and are kept in
# build-fuzz/corpus/<target>/; crash files land in build-fuzz/findings/<target>/.
# Exits non-zero when a target found a fault. With RW_FUZZ_RUNS=N each target
# instead makes exactly N runs with a fixed seed from a fresh corpus
# (build-fuzz/fresh/<target>), so the result is the same on every machine:
# ./test.sh runs it that way.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(class_data sel_library multicell_data diagram_file document_container vector_document legend_file version101_file copy_data rtf_reader docx_reader manifest_text)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-fuzz -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DRW_FUZZ=ON -DRW_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_seeds $(printf 'fuzz_%s ' "${targets[@]}")
corpus=build-fuzz/corpus
limit=(-max_total_time="$seconds")
if [ -n "${RW_FUZZ_RUNS:-}" ]; then
  corpus=build-fuzz/fresh
  rm -rf "$corpus"
  limit=(-runs="$RW_FUZZ_RUNS" -seed=1)
fi
build-fuzz/bin/fuzz_seeds "$corpus"
export ASAN_OPTIONS="allocator_may_return_null=0:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/findings/$t"
  "build-fuzz/bin/fuzz_$t" "${limit[@]}" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="build-fuzz/findings/$t/" "$corpus/$t" > "build-fuzz/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then status=clean; else status=FAULT; failed=1; fi
  runs=$(grep -oE "Done [0-9]+ runs in [0-9]+ second" "build-fuzz/fuzz_$t.log" | tail -1 || true)
  echo "fuzz_$t: $status, ${runs:-no run count} (log build-fuzz/fuzz_$t.log)"
  [ "$status" = clean ] || grep -E "ERROR|SUMMARY|artifact" "build-fuzz/fuzz_$t.log" | head -5
done
exit $failed
