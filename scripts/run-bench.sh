#!/usr/bin/env bash
# Runs every benchmark against the build folder given: sorting product-structure items,
# moving a large file through the settings manager (peak memory and time against cp), and
# SQLite against PostgreSQL side by side.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)

echo "== Sorting one million product-structure items"
bash "$here/bench/records.sh" "$build"
echo
echo "== Uploading and downloading a 512 MiB file (SQLite)"
bash "$here/bench/transfer.sh" "$build" 512
echo
echo "== SQLite and PostgreSQL side by side"
bash "$here/bench/settings.sh" "$build"
