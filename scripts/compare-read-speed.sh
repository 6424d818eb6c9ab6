#!/usr/bin/env bash
# Compares the CPU time of the engine's calendar reads with those of an earlier commit, on this
# machine and in one run: both benchmark programs run in turn, round after round, so that the
# load of a shared machine falls on both alike; the medians of the rounds are compared.
#
#   scripts/compare-read-speed.sh [--rounds N] [--limit R] [--first-limit R] [--base COMMIT]
#                                 [--jobs N] [--this-build DIR] [BENCHMARK...]
#
# Two kinds of read are measured:
#  - the first read of a process (BM_FirstRead...): what a one-shot export and the window's
#    first open wait for. One iteration per process, each on a fresh copy of the side's
#    calendar files; the profile and its store are opened inside the timed read.
#  - warm reads (the others): the same read repeated in one process, as a window reads again.
# BENCHMARK defaults to the first reads of the busy calendar's month and year and the dense
# 100k and 1M calendars' month, and the warm reads of the same. COMMIT defaults to 9944e05, the
# last commit before the series' clocks moved onto the zone data. Both sides run this
# checkout's benchmark sources (bench/engine is copied over the earlier commit's), so that
# they time the same reads.
#
# The calendars are made once, by this checkout's build, and copied for each side, which then
# opens its copy once untimed (a side may mend or add to a file another made). Both sides must
# read the same number of records from each calendar; a difference ends the run with 2.
# The earlier commit is exported and built under build/compare (kept for the next run), with
# at most N jobs (default: the processors the machine's load leaves free, at least 1, at most
# 3). Ends with 1 when a median exceeds R times the earlier one (warm reads 0.7, first reads
# 0.9 unless given), 0 otherwise. --this-build names a RelWithDebInfo build folder of this
# checkout to use (default build/compare/this-build).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds=11
limit=0.7
firstLimit=0.9
base=9944e05
jobs=""
thisBuild=""
benchmarks=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --limit) limit="$2"; shift 2 ;;
    --first-limit) firstLimit="$2"; shift 2 ;;
    --base) base="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --this-build) thisBuild="$2"; shift 2 ;;
    -h|--help) sed -n '2,28p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) benchmarks+=("$1"); shift ;;
  esac
done
[ ${#benchmarks[@]} -gt 0 ] || benchmarks=(
  BM_FirstReadBusyMonth BM_FirstReadBusyYear BM_FirstReadDense100kMonth BM_FirstReadDense1MMonth
  BM_BusyCalendarOneMonth BM_BusyCalendarOneYear BM_DenseCalendarOneMonth100k
  BM_DenseCalendarOneMonth1M)
if [ -z "$jobs" ]; then
  free="$(awk -v n="$(nproc)" '{ f = int(n - $1); print (f < 1 ? 1 : f) }' /proc/loadavg)"
  jobs=$(( free > 3 ? 3 : free ))
fi

compare="$here/build/compare"
mkdir -p "$compare"
thisBuild="$(realpath -m "${thisBuild:-$compare/this-build}")"

build() { # source folder, build folder
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  if [ ! -f "$2/CMakeCache.txt" ]; then
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_BUILD_TESTS=OFF \
      "${launcher[@]}" >/dev/null
  fi
  nice -n 5 cmake --build "$2" -j "$jobs" --target bench_engine >/dev/null
}

# The earlier commit as plain files (no worktree of the repository), with this checkout's
# benchmark sources.
base_full="$(git -C "$here" rev-parse "$base^{commit}")"
if [ "$(cat "$compare/source.commit" 2>/dev/null)" != "$base_full" ]; then
  rm -rf "$compare/source"
  mkdir -p "$compare/source"
  git -C "$here" archive "$base_full" | tar -x -C "$compare/source"
  echo "$base_full" >"$compare/source.commit"
fi
rm -rf "$compare/source/bench/engine"
cp -r "$here/bench/engine" "$compare/source/bench/engine"
echo "building $base and this checkout with $jobs jobs ..."
build "$compare/source" "$compare/base-build"
build "$here" "$thisBuild"

build_of() { if [ "$1" = base ]; then echo "$compare/base-build"; else echo "$thisBuild"; fi; }
is_first() { [[ "$1" == BM_FirstRead* ]]; }
# The calendar a benchmark reads, by the folder name it keeps under.
calendar_of() {
  case "$1" in
    *Busy*) echo busy ;;
    *100k*) echo dense100k ;;
    *1M*) echo grown1m ;;
    *Sample*) echo sample ;;
    *) echo series ;;
  esac
}
# A warm benchmark that makes a calendar (the first reads only read kept ones).
maker_of() {
  case "$(calendar_of "$1")" in
    busy) echo BM_BusyCalendarOneMonth ;;
    dense100k) echo BM_DenseCalendarOneMonth100k ;;
    grown1m) echo BM_DenseCalendarOneMonth1M ;;
    sample) echo BM_SampleProfileOneMonth ;;
    *) echo BM_OccurrenceCost ;;
  esac
}

# One run of a benchmark: "CPU-milliseconds records" (the benchmark's CSV, read by its header).
run() { # build folder, data folder, benchmark, [min time]
  TV_BENCH_KEEP="$2" "$1/bench/engine/bench_engine" --benchmark_filter="^$3(/|\$)" \
    --benchmark_min_time="${4:-0.4}" --benchmark_format=csv 2>/dev/null |
    awk -F, -v b="$3" '
      /^name,/ { for (i = 1; i <= NF; ++i) col[$i] = i; next }
      index($1, b) == 1 || index($1, "\"" b) == 1 {
        if ($col["error_occurred"] == "true") exit 1
        print $col["cpu_time"], $col["\"records\""]
      }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The calendars, made once by this checkout; each side's copy, opened once by that side.
for b in "${benchmarks[@]}"; do
  name="$(calendar_of "$b")"
  if [ ! -f "$compare/calendars/$name/done" ]; then
    echo "making the calendar $name ..."
    run "$thisBuild" "$compare/calendars" "$(maker_of "$b")" 0 >/dev/null || true
  fi
  for side in base this; do
    if [ ! -f "$compare/$side-data/$name/ids" ]; then
      rm -rf "$compare/$side-data/$name"
      mkdir -p "$compare/$side-data"
      cp -r "$compare/calendars/$name" "$compare/$side-data/$name"
      run "$(build_of "$side")" "$compare/$side-data" "$(maker_of "$b")" 0 >/dev/null || true
    fi
  done
done

# A first read: one process on a fresh copy of the side's calendar.
first_run() { # side, benchmark
  local scratch="$compare/scratch-$1"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  cp -r "$compare/$1-data/$(calendar_of "$2")" "$scratch/"
  run "$(build_of "$1")" "$scratch" "$2" 0
  rm -rf "$scratch"
}
one() { # side, benchmark
  if is_first "$2"; then first_run "$1" "$2"; else run "$(build_of "$1")" "$compare/$1-data" "$2"; fi
}

echo "$(nproc) cores; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
for b in "${benchmarks[@]}"; do
  old=(); new=(); oldRecords=""; newRecords=""
  if ! is_first "$b"; then # the first run of each side warms the page cache: not counted
    one base "$b" >/dev/null; one this "$b" >/dev/null
  fi
  for _ in $(seq "$rounds"); do
    read -r ms records < <(one base "$b") || { echo "$b: $base failed"; exit 2; }
    old+=("$ms"); oldRecords="$records"
    read -r ms records < <(one this "$b") || { echo "$b: this checkout failed"; exit 2; }
    new+=("$ms"); newRecords="$records"
  done
  if [ "$oldRecords" != "$newRecords" ]; then
    echo "$b: $base read $oldRecords records, this checkout $newRecords"
    exit 2
  fi
  mo="$(printf '%s\n' "${old[@]}" | median)"
  mn="$(printf '%s\n' "${new[@]}" | median)"
  ratio="$(awk -v n="$mn" -v o="$mo" 'BEGIN { printf "%.3f", n / o }')"
  bound="$limit"; is_first "$b" && bound="$firstLimit"
  echo "$b: $base ${mo} ms, this ${mn} ms CPU (medians of $rounds rounds, $newRecords records): ratio $ratio"
  echo "  $base: ${old[*]}"
  echo "  this: ${new[*]}"
  if awk -v r="$ratio" -v l="$bound" 'BEGIN { exit !(r > l) }'; then
    echo "  more than $bound times $base"
    status=1
  fi
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
