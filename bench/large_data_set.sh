#!/usr/bin/env bash
# Times the host's commands on the large data set (5,000 groups with every set, 20,000 users in
# five groups each, 2,000 workstation groups of ten workstations): builds a home that holds it
# once, then runs `groups`, `tree`, `perms` and `add-group` through the built gatrix-host, each
# under /usr/bin/time -v, and prints each command's wall time and peak memory.
#
#   bench/large_data_set.sh [BUILD_DIR] [HOME]
#
# BUILD_DIR is a build with the benchmarks (default build-bench, a Release build); HOME is kept
# when given, so that later runs time the commands without building the data set again.
set -euo pipefail
build="${1:-build-bench}"
host="$build/bin/gatrix-host"
writer="$build/bin/bench_large_data_set"
for program in "$host" "$writer" /usr/bin/time; do
  [ -x "$program" ] || { echo "large_data_set.sh: $program is missing" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
home="${2:-$work/home}"
mkdir -p "$home"
# A new data set's "Administrator" logs in with an empty password and may edit access control.
as_admin() {
  "$host" --home "$home" --user Administrator --password-stdin "$@" <<<""
}

if [ ! -f "$home/large-data-set" ]; then
  echo "building the large data set in $home" >&2
  "$host" --home "$home" register >/dev/null
  # The first check-in commits the new data set, which export then writes out.
  as_admin checkout >/dev/null
  as_admin checkin >/dev/null
  mkdir "$work/streams"
  "$host" --home "$home" export "$work/streams" >/dev/null
  "$writer" --write-streams="$work/streams"
  as_admin checkout >/dev/null
  as_admin import "$work/streams" >/dev/null
  as_admin checkin >/dev/null
  touch "$home/large-data-set"
fi

# Runs one command under /usr/bin/time -v; prints its wall time and peak memory.
measure() {
  local label="$1"
  shift
  local report="$work/time.txt"
  if ! /usr/bin/time -v -o "$report" "$host" --home "$home" --user Administrator \
      --password-stdin "$@" <<<"" >"$work/out.txt" 2>"$work/err.txt"; then
    echo "large_data_set.sh: $label failed:" >&2
    cat "$work/err.txt" >&2
    exit 1
  fi
  local wall peak lines
  wall="$(sed -n 's/^.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report")"
  peak="$(sed -n 's/^.*Maximum resident set size (kbytes): //p' "$report")"
  lines="$(wc -l <"$work/out.txt")"
  printf '%-10s wall %8s  peak %7d KiB  %7d lines\n' "$label" "$wall" "$peak" "$lines"
}

measure groups groups
measure tree tree
measure perms perms u0000000 Melcor
as_admin checkout >/dev/null
measure add-group add-group "Large$(date +%s)"
# The new group is given up again (the undo's question answered yes), so that a kept home
# stays as it was built.
echo yes >"$work/yes"
as_admin --answers "$work/yes" undo-checkout >/dev/null
