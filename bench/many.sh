#!/usr/bin/env bash
# Many small files through the settings manager on SQLite, each beside its anchor in the same
# run: the full download of 1,000 files of 10 KiB against writing them durably one by one,
# the same download right after another program left 1 GiB unflushed on the same file system
# against the download with none, marking their 1,000 rows against as many read-and-update
# autocommits, emptying a user settings folder of 100,000 files against rm -rf of the same
# tree, and one upload by the qzsettings tool for a user with 2,000 stored files against one
# for a user with none (with the statements each sends). Prints a table; with
# QZ_BENCH_RESULTS naming a file, appends one tab-separated line per pair to it.
#   bench/many.sh [BUILD_DIR] [many_bench options, e.g. --rounds 7 --folder /var/tmp/x]
# (default build folder: build; the work folder must be on the disk the settings live on)
# QZ_BENCH_STORED (2000) sets how many files the first user of the upload has stored, and
# QZ_BENCH_RUNS (5) how often each upload runs; the fastest time counts.
set -euo pipefail
build=${1:-build}
shift || true
bench="$build/bin/many_bench"
tool="$build/bin/qzsettings"
for needed in "$bench" "$tool"; do
  [ -x "$needed" ] || { echo "many.sh: $needed not found; build the many_bench and qzsettings targets first" >&2; exit 1; }
done
command -v rm >/dev/null || { echo "many.sh: rm is needed for the anchor" >&2; exit 1; }
"$bench" "$@"

stored=${QZ_BENCH_STORED:-2000}
runs=${QZ_BENCH_RUNS:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/qz-many-upload.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/Settings/crowd"
for ((i = 0; i < stored; i++)); do echo "setting $i" >"$work/app/Settings/crowd/file$i.ini"; done
echo "one more setting" >"$work/one.ini"
qz() {
  "$tool" --db "$work/pdm.db" --machine bench-pc --app-path "$work/app" --yes "$@" >/dev/null
}
qz --user crowd push
qz --user alone init

# Fastest milliseconds of `runs` uploads of one new file for `user`, each removed again so
# that the next finds the same rows; the statements of the first run are counted in
# $work/<user>.sql.
upload_ms() {
  local user=$1 best= start end ms run
  for ((run = 1; run <= runs; run++)); do
    local trace=/dev/null
    [ "$run" -gt 1 ] || trace="$work/$user.sql"
    start=$(date +%s%N)
    QZ_TRACE_SQL=$trace qz --user "$user" upload "$work/one.ini" "Settings\\$user\\one-more.ini"
    end=$(date +%s%N)
    qz --user "$user" --log-name "$user" remove "Settings\\$user\\one-more.ini"
    ms=$(((end - start) / 1000000))
    [ -n "$best" ] && [ "$best" -le "$ms" ] || best=$ms
  done
  echo "$best"
}
crowd_ms=$(upload_ms crowd)
alone_ms=$(upload_ms alone)
crowd_statements=$(wc -l <"$work/crowd.sql")
alone_statements=$(wc -l <"$work/alone.sql")
awk -v c="$crowd_ms" -v a="$alone_ms" -v n="$stored" -v cs="$crowd_statements" -v as="$alone_statements" 'BEGIN {
  ratio = c / (a > 0 ? a : 1)
  printf "one upload beside %d stored files: %d ms, %d statements; beside none: %d ms, %d statements;" \
         " ratio %.2f, goal <=1.50 %s\n", n, c, cs, a, as, ratio, ratio <= 1.5 ? "met" : "NOT MET"
}'
if [ -n "${QZ_BENCH_RESULTS:-}" ]; then
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' \
    "one upload beside $stored stored files of the user ($crowd_statements statements, SQLite)" \
    "one upload beside none ($alone_statements statements)" \
    "$(awk -v ms="$crowd_ms" 'BEGIN { print ms / 1000 }')" "$(awk -v ms="$alone_ms" 'BEGIN { print ms / 1000 }')" \
    s '<=' 1.5 >>"$QZ_BENCH_RESULTS"
fi
