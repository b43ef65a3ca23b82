#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang (build-fuzz, -O2)
# and runs each for a while, all at once: bench/fuzz.sh [seconds per target,
# default 600] [target...]. Targets: the readers of the engine's and the
# platform's files (class_data sel_library multicell_data diagram_file
# vector_document help_index ini_file), of the program's own files
# (document_container legend_file version101_file copy_data rtf_reader
# docx_reader manifest_text symbol_library library_copy_data project_template
# label_template colour_schemes global_data library_tabs log_file), the mark a
# write in place leaves beside a shared file (write_mark), and of what
# other processes hand back (export_result preview_report update_server). The
# corpora start from the seeds fuzz_seeds writes (made by the benchmarks'
# diagram generator and the files' own writers) and are kept in
# <tree>/corpus/<target>/; crash files land in <tree>/findings/<target>/.
# Exits non-zero when a target found a fault. With RW_FUZZ_RUNS=N each target
# instead makes exactly N runs with a fixed seed from a fresh corpus
# (<tree>/fresh/<target>), so the result is the same on every machine;
# RW_FUZZ_RUNS=fixed gives each target its own count from the table below:
# ./test.sh runs it that way. RW_FUZZ_TREE names a tree already configured
# with -DRW_FUZZ=ON to build and run the targets in instead of build-fuzz:
# ./test.sh gives its Debug sanitizer tree, which builds them beside the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"; shift || true
targets=("$@")
# The fixed runs of each target (RW_FUZZ_RUNS=fixed), chosen so each target
# gets the same share of CI's cores: about 18 CPU seconds each (the older
# targets had 5 to 80, the newer ones 2 to 4 before), from its runs per CPU
# second in CI's Debug sanitizer tree (./test.sh), the 25 targets at once on
# two pinned cores as bench/ci_time.sh runs them (the last measure found 12 to
# 48 CPU seconds each at the counts before, 685 in all); the fixed phase costs
# about 450 CPU seconds. In the -O2 tree the older targets make two to four
# times the runs.
declare -A fixed_runs=(
  [class_data]=170000 [sel_library]=83000 [multicell_data]=43000 [diagram_file]=12000
  [document_container]=52000 [vector_document]=64000 [legend_file]=240000 [version101_file]=54000
  [copy_data]=26000 [rtf_reader]=7700 [docx_reader]=24000 [manifest_text]=80000
  [symbol_library]=71000 [library_copy_data]=190000 [project_template]=61000 [label_template]=80000
  [colour_schemes]=26000 [ini_file]=23000 [global_data]=9600 [help_index]=120000
  [library_tabs]=22000 [log_file]=66000 [export_result]=56000 [preview_report]=150000
  [update_server]=46000 [write_mark]=60000
)
# The longest input of a target whose reader's time grows with the input
# faster than its coverage does.
declare -A max_len=([manifest_text]=4096)
# The targets whose reader costs less than libFuzzer's entropic bookkeeping
# (the frequencies of rare features, kept per feature of every run): the plain
# schedule makes 1.6 to 3 times their runs per second; the diagram reader's
# many features cost the entropic schedule a seventh of its time (a fifth
# more runs, no fewer features, on the same corpus and seed).
declare -A plain_schedule=([copy_data]=1 [rtf_reader]=1 [library_tabs]=1 [diagram_file]=1)
[ ${#targets[@]} -gt 0 ] || targets=(class_data sel_library multicell_data diagram_file document_container
  vector_document legend_file version101_file copy_data rtf_reader docx_reader manifest_text symbol_library
  library_copy_data project_template label_template colour_schemes ini_file global_data help_index library_tabs
  log_file write_mark export_result preview_report update_server)
tree="${RW_FUZZ_TREE:-build-fuzz}"
if [ -z "${RW_FUZZ_TREE:-}" ]; then
  # Line tables are all a fuzzer's report needs; full debug information costs a
  # quarter of the build.
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DRW_FUZZ=ON -DRW_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$tree" --target fuzz_seeds $(printf 'fuzz_%s ' "${targets[@]}")
corpus=$tree/corpus
if [ -n "${RW_FUZZ_RUNS:-}" ]; then
  corpus=$tree/fresh
  rm -rf "$corpus"
fi
"$tree/bin/fuzz_seeds" "$corpus"
# A quarantine of 16 MB instead of ASan's 256 MB: a run's freed blocks stay
# poisoned for far longer than a run lasts, and the large default made every
# target spend most of its time faulting in fresh pages. No interception of
# __tls_get_addr: clang 14's leak check can die on a thread's dynamic TLS
# block (tests/CMakeLists.txt says how).
export ASAN_OPTIONS="allocator_may_return_null=0:detect_leaks=1:quarantine_size_mb=16:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# One target with its arguments: its output in <tree>/fuzz_<target>.log,
# its user and system CPU seconds in <tree>/fuzz_<target>.cpu.
runTarget() {
  local t="$1" TIMEFORMAT="%U %S"
  shift
  { time "$tree/bin/fuzz_$t" "$@" > "$tree/fuzz_$t.log" 2>&1; } 2> "$tree/fuzz_$t.cpu"
}
# -reload=0: a corpus has one process, and rereading its folder every second
# (to pick up another process's finds) cost a tenth of a target's time.
pids=()
for t in "${targets[@]}"; do
  limit=(-max_total_time="$seconds")
  case "${RW_FUZZ_RUNS:-}" in
    "") ;;
    fixed) limit=(-runs="${fixed_runs[$t]}" -seed=1) ;;
    *) limit=(-runs="$RW_FUZZ_RUNS" -seed=1) ;;
  esac
  [ -z "${max_len[$t]:-}" ] || limit+=(-max_len="${max_len[$t]}")
  [ -z "${plain_schedule[$t]:-}" ] || limit+=(-entropic=0)
  mkdir -p "$tree/findings/$t" "$corpus/$t"
  runTarget "$t" "${limit[@]}" -reload=0 -rss_limit_mb=2048 -malloc_limit_mb=1024 -artifact_prefix="$tree/findings/$t/" \
    "$corpus/$t" &
  pids+=($!)
done
# ", N runs per CPU second" from the target's run count and its CPU time
# (the machine is shared: wall time says little).
perCpuSecond() {
  local count cpu
  count=$(grep -oE "[0-9]+" <<<"$2" | head -1)
  cpu=$(tail -1 "$tree/fuzz_$1.cpu" 2>/dev/null | awk '{print $1 + $2}')
  [ -n "$count" ] && [ -n "$cpu" ] || return 0
  awk -v n="$count" -v s="$cpu" 'BEGIN { if (s > 0) printf ", %.1f CPU s, %d runs per CPU second", s, n / s }'
}
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then status=clean; else status=FAULT; failed=1; fi
  runs=$(grep -oE "Done [0-9]+ runs in [0-9]+ second" "$tree/fuzz_$t.log" | tail -1 || true)
  echo "fuzz_$t: $status, ${runs:-no run count}$(perCpuSecond "$t" "$runs") (log $tree/fuzz_$t.log)"
  [ "$status" = clean ] || grep -E "ERROR|SUMMARY|artifact" "$tree/fuzz_$t.log" | head -5
done
exit $failed
