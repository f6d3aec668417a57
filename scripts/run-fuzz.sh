#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time from its corpus under fuzz/corpus
# (new inputs go to a scratch folder, findings to fuzz/findings), and prints per target its
# executions and whether it found anything.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-60}
status=0
for program in "$build"/bin/fuzz_*; do
  target=${program##*/fuzz_}
  corpus=$here/fuzz/corpus/$(echo "$target" | sed -E 's/([a-z])([A-Z])/\1_\2/g' | tr 'A-Z' 'a-z')
  scratch=$(mktemp -d)
  mkdir -p "$here/fuzz/findings"
  log=$scratch/log
  "$program" -max_total_time="$seconds" -artifact_prefix="$here/fuzz/findings/$target-" "$scratch" "$corpus" >"$log" 2>&1
  result=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  [ -n "$runs" ] || runs=$(grep -oE '#[0-9]+' "$log" | tail -1 | tr -d '#')
  if [ $result -eq 0 ]; then
    echo "fuzz $target: $runs executions in ${seconds}s, no finding"
  else
    echo "fuzz $target: FINDING after $runs executions (see fuzz/findings):"
    tail -30 "$log"
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
