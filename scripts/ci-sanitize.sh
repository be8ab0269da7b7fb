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

fuzz_one() {
  local target="$1" name corpus log seeds status=0
  name=$(basename "$target")
  corpus="$work/$name.corpus"
  log="$work/$name.log"
  mkdir "$corpus"
  seeds="fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  # Full stacks, so that a leak inside a library matches its suppression.
  ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" \
    "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus" >"$log" 2>&1 ||
    status=$?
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
    echo "fuzz: $name passed: $(grep -m1 '^Done ' "$log" || echo "no runs reported")"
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
