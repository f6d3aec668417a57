#!/usr/bin/env bash
# Runs every benchmark against the build folder given, each beside the tool a user would
# otherwise use, and writes the report of the run (Markdown and a PNG chart) to
# BUILD_DIR/bench-report: sorting product-structure items, moving a large file through the
# settings manager, many small files, marks and emptying a folder, the pattern search,
# paging through a large tree view on a display, SQLite against PostgreSQL side by side,
# what per-user access costs a user, and a log-on storm of 1,000 computers on PostgreSQL,
# straight and through PgBouncer.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh" bench

report="$build/bench-report"
mkdir -p "$report"
export QZ_BENCH_RESULTS="$report/rows.tsv"
: >"$QZ_BENCH_RESULTS"

echo "== Sorting one million product-structure items"
bash "$here/bench/records.sh" "$build"
echo
echo "== Uploading and downloading a 512 MiB file (SQLite, and PostgreSQL flushing to disk)"
(
  source "$here/scripts/postgres.sh"
  trap pg_stop EXIT
  QZ_PG_FSYNC=on pg_start >/dev/null
  bash "$here/bench/transfer.sh" "$build" 512
  echo
  echo "== A user's check and sync of 50 files with per-user access on PostgreSQL, and without it"
  "$build/bin/access_bench" --pg "$QZ_TEST_PG_URL"
)
echo
echo "== Many small files: full download, marking and emptying a folder (SQLite)"
bash "$here/bench/many.sh" "$build"
echo
echo "== The pattern search"
"$build/bin/stringfind_bench"
echo
echo "== Paging through 100,000 tree-view items in a window on a private Xvfb"
"$build/bin/treepaging_bench"
echo
echo "== SQLite and PostgreSQL side by side"
bash "$here/bench/settings.sh" "$build"
echo
echo "== A log-on storm: 1,000 syncs and checks of 500 users, 20 at a time, on PostgreSQL and through PgBouncer"
bash "$here/bench/storm.sh" "$build"
echo
bash "$here/bench/report.sh" "$QZ_BENCH_RESULTS" "$report"
