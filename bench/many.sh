#!/usr/bin/env bash
# Many small files through the settings manager on SQLite, each beside its anchor in the same
# run: the full download of 1,000 files of 10 KiB against writing them durably one by one,
# the same download right after another program left 1 GiB unflushed on the same file system
# against the download with none, marking their 1,000 rows against as many read-and-update autocommits, and emptying a user
# settings folder of 100,000 files against rm -rf of the same tree. Prints a table; with
# QZ_BENCH_RESULTS naming a file, appends one tab-separated line per pair to it.
#   bench/many.sh [BUILD_DIR] [many_bench options, e.g. --rounds 7 --folder /var/tmp/x]
# (default build folder: build; the work folder must be on the disk the settings live on)
set -euo pipefail
build=${1:-build}
shift || true
bench="$build/bin/many_bench"
[ -x "$bench" ] || { echo "many.sh: $bench not found; build the many_bench target first" >&2; exit 1; }
command -v rm >/dev/null || { echo "many.sh: rm is needed for the anchor" >&2; exit 1; }
"$bench" "$@"
