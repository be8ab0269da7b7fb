#!/usr/bin/env bash
# Second CI tree: clang with AddressSanitizer and UndefinedBehaviorSanitizer builds the whole
# suite and every fuzz target; the suite runs there, then each fuzz target for a bounded time.
set -euo pipefail
build="${1:-build-asan}"
fuzz_seconds="${FUZZ_SECONDS:-15}"
jobs="${JOBS:-$(nproc)}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGATRIX_WERROR=ON -DGATRIX_SANITIZE=ON -DGATRIX_FUZZ=ON -DGATRIX_BENCH=OFF
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# Each target's output goes to a log of its own: a target that fails is named and its whole log
# printed (the crash report is at its end, the input that caused it is kept in the artifacts
# folder); a target that passes gets one line. Every target runs even after one has failed. A
# target runs on one core, so as many run side by side as there are jobs, each for its full time.
shopt -s nullglob
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"

# One fuzzing run of `target` on `corpus` for `seconds`, its output added to `log`; `unwind` is
# ASan's fast_unwind_on_malloc. The entropic schedule is off: it looks every feature of every run
# up in a list of rare features that grows with the coverage, which took a fifth of the time of
# the target that reaches the most features (two thirds before the product was built at -O1),
# and it pays off over hours, not in a run of seconds.
fuzz_run() {
  local target="$1" corpus="$2" log="$3" seconds="$4" unwind="$5" name
  name=$(basename "$target")
  ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=$unwind" \
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -entropic=0 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus" >>"$log" 2>&1
}

# Whether every input that leaked (`leak-` artifacts, none when the leak showed only at exit)
# runs clean with full stacks, where the suppressions see the frames inside the libraries.
leaks_suppressed() {
  local target="$1" log="$2" name input found=1
  name=$(basename "$target")
  for input in "$artifacts/$name-leak-"*; do
    found=0
    echo "fuzz: $name: running the input that leaked again with full stacks" >>"$log"
    ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" "$target" "$input" >>"$log" 2>&1 ||
      return 1
  done
  return "$found"
}

# Malloc's stacks are taken by the fast unwinder: full stacks on every allocation cost a third
# of a run. A leak's stack then misses the frames of libraries built without frame pointers, so
# a leak is checked again with full stacks: a leak that the suppressions take there is not ours,
# and the target runs its remaining time with full stacks; a leak seen only at exit sends the
# whole run again with full stacks.
fuzz_one() {
  local target="$1" name corpus log seeds status=0 started=$SECONDS left
  name=$(basename "$target")
  corpus="$work/$name.corpus"
  log="$work/$name.log"
  mkdir "$corpus"
  seeds="fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  fuzz_run "$target" "$corpus" "$log" "$fuzz_seconds" 1 || status=$?
  if [ "$status" -ne 0 ] && grep -q 'ERROR: LeakSanitizer' "$log"; then
    if leaks_suppressed "$target" "$log"; then
      rm -f "$artifacts/$name-leak-"*
      left=$((fuzz_seconds - (SECONDS - started)))
      [ "$left" -ge 1 ] || left=1
      echo "fuzz: $name: the leak is suppressed; $left more seconds with full stacks" >>"$log"
      status=0
      fuzz_run "$target" "$corpus" "$log" "$left" 0 || status=$?
    elif ! compgen -G "$artifacts/$name-leak-*" >/dev/null; then
      echo "fuzz: $name: a leak at exit; the whole run again with full stacks" >>"$log"
      status=0
      fuzz_run "$target" "$corpus" "$log" "$fuzz_seconds" 0 || status=$?
    fi
  fi
  echo "$status" >"$work/$name.status"
}

targets=("$build"/bin/fuzz_*)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  log="$work/$name.log"
  status=$(cat "$work/$name.status" 2>/dev/null || echo "unknown")
  if [ "$status" = "0" ]; then
    done_line=$(grep '^Done ' "$log" | tail -n 1 || true)
    speed=$(grep 'stat::average_exec_per_sec' "$log" | tail -n 1 | awk '{print $2}' || true)
    echo "fuzz: $name passed: ${done_line:-no runs reported}${speed:+ ($speed inputs a second)}"
  else
    echo "fuzz: $name FAILED (exit $status); its whole output:"
    cat "$log"
    echo "fuzz: $name FAILED (exit $status); inputs kept in $artifacts"
    failed+=("$name")
  fi
done
if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzz: failed targets: ${failed[*]}"
  exit 1
fi
