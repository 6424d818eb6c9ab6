#!/usr/bin/env bash
# Compares the CPU time of the engine's calendar reads with those of an earlier commit, on this
# machine and in one run: both benchmark programs run in turn, round after round, so that the
# load of a shared machine falls on both alike; the medians of the rounds are compared.
#
#   scripts/compare-read-speed.sh [--rounds N] [--limit R] [--base COMMIT] [BENCHMARK...]
#
# BENCHMARK defaults to BM_BusyCalendarOneYear and BM_BusyCalendarOneMonth; COMMIT to 9944e05,
# the last commit before the series' clocks moved onto the zone data. The earlier commit is
# built in a worktree under build/compare (kept for the next run). Ends with 1 when a median
# exceeds R times the earlier one (0.7 unless given), 0 otherwise.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds=11
limit=0.7
base=9944e05
benchmarks=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --limit) limit="$2"; shift 2 ;;
    --base) base="$2"; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) benchmarks+=("$1"); shift ;;
  esac
done
[ ${#benchmarks[@]} -gt 0 ] || benchmarks=(BM_BusyCalendarOneYear BM_BusyCalendarOneMonth)

jobs="$(( $(nproc) > 4 ? 4 : $(nproc) ))"
compare="$here/build/compare"
mkdir -p "$compare"

build() { # source folder, build folder
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_BUILD_TESTS=OFF >/dev/null
  cmake --build "$2" -j "$jobs" --target bench_engine >/dev/null
}

if [ ! -d "$compare/source" ]; then
  git -C "$here" worktree add --detach "$compare/source" "$base" >/dev/null
else
  git -C "$compare/source" checkout --quiet --detach "$base"
fi
echo "building $base and this checkout ..."
build "$compare/source" "$compare/base-build"
build "$here" "$compare/this-build"

# Each side keeps its own calendars between its runs (the files of one may not suit the other).
mkdir -p "$compare/base-data" "$compare/this-data"
run() { # build folder, data folder, benchmark -> CPU milliseconds
  TV_BENCH_KEEP="$2" "$1/bench/engine/bench_engine" --benchmark_filter="^$3/" \
    --benchmark_min_time=0.4 2>/dev/null | awk -v b="$3" '$1 ~ "^" b "/" { print $4 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "$(nproc) cores; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
for b in "${benchmarks[@]}"; do
  old=(); new=()
  # The first run of each side makes its calendar: not counted.
  run "$compare/base-build" "$compare/base-data" "$b" >/dev/null
  run "$compare/this-build" "$compare/this-data" "$b" >/dev/null
  for _ in $(seq "$rounds"); do
    old+=("$(run "$compare/base-build" "$compare/base-data" "$b")")
    new+=("$(run "$compare/this-build" "$compare/this-data" "$b")")
  done
  mo="$(printf '%s\n' "${old[@]}" | median)"
  mn="$(printf '%s\n' "${new[@]}" | median)"
  ratio="$(awk -v n="$mn" -v o="$mo" 'BEGIN { printf "%.3f", n / o }')"
  echo "$b: $base ${mo} ms, this ${mn} ms CPU (medians of $rounds rounds): ratio $ratio"
  echo "  $base: ${old[*]}"
  echo "  this: ${new[*]}"
  if awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r > l) }'; then
    echo "  more than $limit times $base"
    status=1
  fi
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
