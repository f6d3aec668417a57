#!/usr/bin/env bash
# Runs settings_bench on SQLite and on a private PostgreSQL server started for the run (and
# stopped afterwards, flushing to disk like a real one), and prints their figures side by side.
#   bench/settings.sh [BUILD_DIR] [settings_bench options, e.g. --large-mib 1024]
# (default build folder: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
shift || true
bench="$build/bin/settings_bench"
[ -x "$bench" ] || { echo "settings.sh: $bench not found; build the settings_bench target first" >&2; exit 1; }

source "$here/../scripts/postgres.sh"
trap pg_stop EXIT
QZ_PG_FSYNC=on pg_start
"$bench" --pg "$QZ_TEST_PG_URL" "$@"
