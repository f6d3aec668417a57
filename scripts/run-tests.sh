#!/usr/bin/env bash
# Runs the whole suite in each build folder given, with a private PostgreSQL server started
# for the run and stopped afterwards, also when tests fail.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/postgres.sh"
trap pg_stop EXIT
pg_start

status=0
for build in "$@"; do
  echo "== ctest in $build"
  # The tests that need a display start their own; none may meet the desktop's.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    env -u DISPLAY ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900 || status=1
done
exit $status
