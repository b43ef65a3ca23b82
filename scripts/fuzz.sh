#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz) and runs each reader for a
# while: scripts/fuzz.sh [seconds per target, default 600] [target...]
# Corpora and crash files are kept in build-fuzz/corpus/<target>/ and
# build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(class_data sel_library diagram_file)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DRW_FUZZ=ON -DRW_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_seeds $(printf 'fuzz_%s ' "${targets[@]}")
build-fuzz/bin/fuzz_seeds build-fuzz/corpus
export ASAN_OPTIONS="allocator_may_return_null=0:detect_leaks=1"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/findings/$t"
  "build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="build-fuzz/findings/$t/" "build-fuzz/corpus/$t" > "build-fuzz/fuzz_$t.log" 2>&1 &
done
wait
for t in "${targets[@]}"; do
  echo "== $t"; grep -E "Done [0-9]+ runs|ERROR|SUMMARY" "build-fuzz/fuzz_$t.log" || tail -3 "build-fuzz/fuzz_$t.log"
done
