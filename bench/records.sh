#!/usr/bin/env bash
# Sorts one million product-structure codes five ways and prints how their times compare:
# by CompByCodeNum, by glibc's strverscmp, by CompByCode and by strcmp inside records_bench, and with GNU `sort -V`
# as a whole process (reading, sorting and writing the same codes). Times are CPU
# milliseconds (user plus system), so other work on the machine stretches them less; each is
# the best of three runs, the benchmark's runs interleaved so that a busy moment does not
# fall on one sort alone.
#   bench/records.sh [BUILD_DIR]      (default: build)
# With QZ_BENCH_RESULTS naming a file, one tab-separated line per measured pair is appended
# to it: work, anchor, project ms, anchor ms, unit, goal operator, goal ratio.
set -euo pipefail
build=${1:-build}
bench="$build/bin/records_bench"
[ -x "$bench" ] || { echo "records.sh: $bench not found; build the records_bench target first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-codes="$work/codes.txt"
"$bench" --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json

# CPU milliseconds per sort of one benchmark: the least over its repetitions in the JSON
# report (aggregates skipped).
bench_ms() {
  awk -v name="$1" '
    /"name":/ { found = index($0, "\"" name "/") > 0 }
    /"run_type": "aggregate"/ { found = 0 }
    found && /"cpu_time":/ {
      gsub(/[^0-9.e+-]/, "", $2)
      if (best == "" || $2 + 0 < best + 0) best = $2
    }
    END { printf "%.0f\n", best }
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

by_code_num=$(bench_ms BM_SortByCodeNum)
by_versions=$(bench_ms BM_SortByStrverscmp)
by_code=$(bench_ms BM_SortByCode)
by_strcmp=$(bench_ms BM_SortByStrcmp)
sort_v=$(sort_ms)

# work, anchor, project ms, anchor ms, goal operator, goal: one line per measured pair.
pairs=$(printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
  "Sort 1,000,000 codes by CompByCodeNum" "GNU sort -V (whole process)" "$by_code_num" "$sort_v" "<" 1 \
  "Sort 1,000,000 codes by CompByCodeNum" "sort by glibc strverscmp" "$by_code_num" "$by_versions" "<=" 1.2 \
  "Sort 1,000,000 codes by CompByCodeNum" "sort by CompByCode" "$by_code_num" "$by_code" "<=" 1.5 \
  "Sort 1,000,000 codes by CompByCode" "sort by strcmp" "$by_code" "$by_strcmp" "<=" 2)

awk -v num="$by_code_num" -v versions="$by_versions" -v code="$by_code" -v bytes="$by_strcmp" -v sv="$sort_v" 'BEGIN {
  printf "\nSorting 1,000,000 codes (CPU ms):\n"
  printf "  CompByCodeNum      %8.0f\n", num
  printf "  strverscmp         %8.0f\n", versions
  printf "  CompByCode         %8.0f\n", code
  printf "  strcmp             %8.0f\n", bytes
  printf "  sort -V (process)  %8.0f\n", sv
  printf "Ratios (goal):\n"
}'
printf '%s\n' "$pairs" | awk -F'\t' '{
  printf "  %-38s / %-28s %5.2f  (%s %s)\n", $1, $2, $3 / $4, $5, $6
}'

if [ -n "${QZ_BENCH_RESULTS:-}" ]; then
  printf '%s\n' "$pairs" | awk -F'\t' -v OFS='\t' '{ print $1, $2, $3, $4, "ms", $5, $6 }' >> "$QZ_BENCH_RESULTS"
fi
