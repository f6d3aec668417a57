#!/usr/bin/env bash
# Peak memory and time of uploading and downloading one large file through the settings
# manager (the qzsettings tool), against `cp` of the same file, with the ratios.
#   bench/transfer.sh [BUILD_DIR] [SIZE_MIB] [DB_ADDRESS]
# Defaults: build folder "build", 512 MiB, a fresh SQLite file in the scratch folder. The
# goal is a peak below 64 MiB for each transfer, whatever the file's size.
set -euo pipefail
build=${1:-build}
mib=${2:-512}
tool="$build/bin/qzsettings"
[ -x "$tool" ] || { echo "transfer.sh: $tool not found; build the qzsettings target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "transfer.sh: /usr/bin/time is needed (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qz-transfer.XXXXXX")
trap 'rm -rf "$work"' EXIT
db=${3:-$work/pdm.db}
mkdir -p "$work/app"
head -c $((mib * 1024 * 1024)) /dev/urandom >"$work/big.bin"

# Runs the command and sets peak_kib and seconds from its figures.
measure() {
  /usr/bin/time -f '%M %e' -o "$work/figures" "$@" >/dev/null
  read -r peak_kib seconds <"$work/figures"
}

qz=("$tool" --db "$db" --user bench --machine bench-pc --app-path "$work/app" --yes)

measure cp "$work/big.bin" "$work/copy.bin"
cp_kib=$peak_kib cp_s=$seconds
measure "${qz[@]}" upload "$work/big.bin" 'Settings\bench\big.bin'
up_kib=$peak_kib up_s=$seconds
measure "${qz[@]}" download 'Settings\bench\big.bin' --to "$work/back.bin"
down_kib=$peak_kib down_s=$seconds
cmp -s "$work/big.bin" "$work/back.bin" || { echo "transfer.sh: the downloaded file differs" >&2; exit 1; }

echo "one file of $mib MiB, database $db"
awk -v cp_kib="$cp_kib" -v cp_s="$cp_s" -v up_kib="$up_kib" -v up_s="$up_s" \
    -v down_kib="$down_kib" -v down_s="$down_s" 'BEGIN {
  printf "%-10s %10s %10s %12s %12s %8s\n", "operation", "peak MiB", "seconds", "time vs cp", "peak vs cp", "goal"
  row("cp", cp_kib, cp_s, 0)
  row("upload", up_kib, up_s, 1)
  row("download", down_kib, down_s, 1)
}
function row(name, kib, s, judged) {
  printf "%-10s %10.1f %10.2f %11.2fx %11.2fx %8s\n", name, kib / 1024, s, s / (cp_s > 0 ? cp_s : 0.01),
         kib / cp_kib, judged ? (kib < 64 * 1024 ? "<64 MiB" : "OVER") : ""
}'
