#!/usr/bin/env bash
# Sorts one million product-structure codes three ways and prints how their times compare:
# by CompByCodeNum and by CompByCode inside records_bench, and with GNU `sort -V` as a whole
# process (reading, sorting and writing the same codes). Times are CPU seconds (user plus
# system), so other work on the machine does not stretch them.
#   bench/records.sh [BUILD_DIR]      (default: build)
set -euo pipefail
build=${1:-build}
bench="$build/bin/records_bench"
[ -x "$bench" ] || { echo "records.sh: $bench not found; build the records_bench target first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-codes="$work/codes.txt"
"$bench" --benchmark_out="$work/bench.json" --benchmark_out_format=json

# CPU milliseconds per sort of one benchmark, from the JSON report.
bench_ms() {
  awk -v name="$1" '
    /"name":/ { found = index($0, "\"" name "\"") > 0 }
    found && /"cpu_time":/ { gsub(/[^0-9.e+-]/, "", $2); print $2; exit }
  ' "$work/bench.json"
}

# CPU milliseconds of the fastest of three runs of `sort -V` over the codes.
sort_ms() {
  local best=""
  for _ in 1 2 3; do
    local ms
    ms=$( { LC_ALL=C TIMEFORMAT='%U %S'; time sort -V "$work/codes.txt" > /dev/null; } 2>&1 |
          awk '{ printf "%.0f", ($1 + $2) * 1000 }')
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

by_code_num=$(bench_ms BM_SortByCodeNum/iterations:3)
by_code=$(bench_ms BM_SortByCode/iterations:3)
sort_v=$(sort_ms)

awk -v num="$by_code_num" -v code="$by_code" -v sv="$sort_v" 'BEGIN {
  printf "\nSorting 1,000,000 codes (CPU ms):\n"
  printf "  CompByCodeNum      %8.0f\n", num
  printf "  CompByCode         %8.0f\n", code
  printf "  sort -V (process)  %8.0f\n", sv
  printf "Ratios:\n"
  printf "  CompByCodeNum / CompByCode  %5.2f\n", num / code
  printf "  CompByCodeNum / sort -V     %5.2f\n", num / sv
  printf "  CompByCode / sort -V        %5.2f\n", code / sv
}'
