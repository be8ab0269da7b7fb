#!/usr/bin/env bash
# Second CI tree: clang with AddressSanitizer and UndefinedBehaviorSanitizer builds the whole
# suite and every fuzz target; the suite runs there, then each fuzz target for a bounded time.
set -euo pipefail
build="${1:-build-asan}"
fuzz_seconds="${FUZZ_SECONDS:-15}"
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGATRIX_WERROR=ON -DGATRIX_SANITIZE=ON -DGATRIX_FUZZ=ON -DGATRIX_BENCH=OFF
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

shopt -s nullglob
for target in "$build"/bin/fuzz_*; do
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "fuzz: $name for ${fuzz_seconds}s"
  "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
  status=${PIPESTATUS[0]}
  rm -rf "$corpus"
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $name failed"
    exit 1
  fi
done
