#!/usr/bin/env bash
# Builds every fuzz target with clang (libraries instrumented for coverage,
# AddressSanitizer and UBSan) into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs
# each one for [seconds] (default 60), a few at a time.
#
#   tools/fuzz.sh [seconds]
#   FUZZ_TARGETS=regex   only the targets whose name matches
#   FUZZ_PARALLEL=n      targets running at once (default 2)
#   FUZZ_RUNS=n          stop a target after n executions, if that comes first
#   FUZZ_LOGS=dir        logs and findings (default <build>/fuzz-logs)
#   JOBS=n               build jobs (default 3)
#
# Each target grows its own corpus in <build>/fuzz-corpus/<target>, seeded
# from the corpus folders of the source tree, which stay untouched. A finding
# leaves the crashing input as <logs>/<target>-crash-* (or leak-, timeout-,
# oom-); replay it with `<build>/tests-bin/<target> <file>`. The summary gives
# executions and coverage per target; the exit code is 1 when any target found
# something.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
logs=${FUZZ_LOGS:-$build/fuzz-logs}
parallel=${FUZZ_PARALLEL:-2}
jobs=${JOBS:-3}

launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DREELSTACKER_FUZZ=ON -DREELSTACKER_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null

targets=()
for f in "$build"/fuzz/*.seeds; do
  t=$(basename "$f" .seeds)
  if [[ -z ${FUZZ_TARGETS:-} || $t =~ $FUZZ_TARGETS ]]; then
    targets+=("$t")
  fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz target matches" >&2
  exit 2
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
# Targets whose readers take a file name rewrite a scratch file per input;
# on a disk file system that alone costs two thirds of their speed.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
# The sanitizer's allocator by default gives freed memory back to the system
# every few seconds and clears the shadow of large blocks by mapping it anew;
# where taking memory from the system is slow (virtual machines), that took
# half to two thirds of the catalogue and settings targets' time. Keeping
# the memory changes nothing that is checked.
# Freed memory waits in a quarantine of 64 MB rather than 256 MB before it is
# used again: still far more than one input frees, so a use after free is
# caught as before. With the larger one the settings target slowed to a
# seventh of its speed after a minute and a half, at about 1 GB in use.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:allocator_release_to_os_interval_ms=-1:clear_shadow_mmap_threshold=33554432:quarantine_size_mb=64}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local t=$1 corpus=$build/fuzz-corpus/$1
  mkdir -p "$corpus"
  # The working corpus starts from the seeds: folders are copied file by
  # file, single files as they are.
  while IFS= read -r seed; do
    [ -z "$seed" ] && continue
    if [ -d "$seed" ]; then
      cp -n "$seed"/* "$corpus"/ 2>/dev/null || true
    elif [ -f "$seed" ]; then
      cp -n "$seed" "$corpus"/
    fi
  done <"$build/fuzz/$t.seeds"
  local limit=(-max_total_time="$seconds")
  if [ -n "${FUZZ_RUNS:-}" ]; then
    limit+=(-runs="$FUZZ_RUNS")
  fi
  local extra
  read -r -a extra <"$build/fuzz/$t.options" || true
  # Each running target keeps to a processor of its own. When a process
  # whose threads have run on several processors gives memory back, every one
  # of them is interrupted to forget the mapping; on virtual machines that
  # took most of the catalogue target's time. The loader sizes its thread
  # pool by the processors it may use, so it runs with one helper thread.
  local pin=()
  if command -v taskset >/dev/null; then
    pin=(taskset -c "$(( ${FUZZ_SLOT:-0} % $(nproc) ))")
  fi
  local rc=0
  "${pin[@]}" "$build/tests-bin/$t" "${limit[@]}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$logs/$t-" "${extra[@]}" "$corpus" >"$logs/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$logs/$t.rc"
}
export -f run_one
export build logs seconds
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" --process-slot-var=FUZZ_SLOT -I{} bash -c 'run_one {}'

status=0
printf '%-32s %14s %8s %8s  %s\n' target executions cov ft result
for t in "${targets[@]}"; do
  log=$logs/$t.log
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  line=$(grep -E '^#[0-9]+' "$log" | grep 'cov:' | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' <<<"$line" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<<"$line" | grep -o '[0-9]*' || true)
  rc=$(cat "$logs/$t.rc" 2>/dev/null || echo '?')
  result=ok
  if [ "$rc" != 0 ]; then
    result="FINDING (exit $rc, see $log)"
    status=1
  fi
  printf '%-32s %14s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
