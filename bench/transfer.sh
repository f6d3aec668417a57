#!/usr/bin/env bash
# Time and peak memory of uploading and downloading one large file through the settings
# manager (the qzsettings tool), beside the tools one would use instead, all in one run:
#   - `cp` of the file followed by `sync` (a durable copy);
#   - the sqlite3 command-line tool storing the file with readfile() into a blob, in WAL
#     mode and with the rollback journal, and writing it back with writefile();
#   - qzsettings upload, download and removal on a fresh SQLite file;
#   - qzsettings upload, download and removal on PostgreSQL, when a server is given.
#
#   bench/transfer.sh [BUILD_DIR] [SIZE_MIB] [--db postgresql://...]
#
# Defaults: build folder "build", 512 MiB. The PostgreSQL server is the --db address, else
# QZ_TEST_PG_URL (scripts/postgres.sh pg_start sets it); without either that part is left
# out. On PostgreSQL every run stores the file for a user of its own and removes the row
# afterwards (its content then stays as a version in the history, like any removal).
# QZ_BENCH_RUNS (3 by default) sets how often each command runs; the fastest time and the
# highest peak count. When QZ_BENCH_RESULTS names a file, one line per measured pair is
# appended to it: work, anchor, project value, anchor value, unit, goal operator, goal.
set -euo pipefail
build=build
mib=512
pg=${QZ_TEST_PG_URL:-}
positional=()
while [ $# -gt 0 ]; do
  case $1 in
    --db) pg=$2; shift 2 ;;
    --db=*) pg=${1#--db=}; shift ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -gt 0 ] && build=${positional[0]}
[ ${#positional[@]} -gt 1 ] && mib=${positional[1]}
runs=${QZ_BENCH_RUNS:-3}
tool="$build/bin/qzsettings"
[ -x "$tool" ] || { echo "transfer.sh: $tool not found; build the qzsettings target first" >&2; exit 1; }
for needed in /usr/bin/time sqlite3; do
  command -v "$needed" >/dev/null || { echo "transfer.sh: $needed is needed (scripts/deps.sh installs it)" >&2; exit 1; }
done
case $pg in
  "" | postgres://* | postgresql://*) ;;
  *) echo "transfer.sh: --db takes a postgresql:// address, not '$pg'" >&2; exit 1 ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/qz-transfer.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app"
big="$work/big.bin"
head -c $((mib * 1024 * 1024)) /dev/urandom >"$big"

# Best seconds and highest peak (KiB) per measured command, by name.
declare -A best_s peak_kib

# Runs the command under /usr/bin/time after flushing what earlier commands left unwritten,
# and keeps its figures under `name`.
measure() {
  local name=$1 kib seconds
  shift
  sync
  /usr/bin/time -f '%M %e' -o "$work/figures" "$@" >/dev/null
  read -r kib seconds <"$work/figures"
  if [ -z "${best_s[$name]:-}" ] || awk -v a="$seconds" -v b="${best_s[$name]}" 'BEGIN { exit !(a < b) }'; then
    best_s[$name]=$seconds
  fi
  [ "${peak_kib[$name]:-0}" -ge "$kib" ] || peak_kib[$name]=$kib
}

same_or_fail() {
  cmp -s "$big" "$1" || { echo "transfer.sh: $2 gave back different bytes" >&2; exit 1; }
  rm -f "$1"
}

run_anchors() {
  measure cp+sync sh -c 'cp "$1" "$2" && sync' sh "$big" "$work/copy.bin"
  same_or_fail "$work/copy.bin" cp
  rm -f "$work"/cli.db*
  measure cli-wal sqlite3 "$work/cli.db" "PRAGMA journal_mode=WAL; CREATE TABLE t(b BLOB);
    INSERT INTO t VALUES (readfile('$big'));"
  rm -f "$work"/cli.db*
  measure cli-rollback sqlite3 "$work/cli.db" "CREATE TABLE t(b BLOB); INSERT INTO t VALUES (readfile('$big'));"
  measure cli-writefile sqlite3 "$work/cli.db" "SELECT writefile('$work/cli.bin', b) FROM t;"
  same_or_fail "$work/cli.bin" "sqlite3 writefile()"
  rm -f "$work"/cli.db*
}

run_sqlite() {
  local qz=("$tool" --db "$work/pdm.db" --user bench --machine bench-pc --app-path "$work/app" --yes)
  rm -f "$work"/pdm.db*
  measure upload "${qz[@]}" upload "$big" 'Settings\bench\big.bin'
  measure download "${qz[@]}" download 'Settings\bench\big.bin' --to "$work/back.bin"
  same_or_fail "$work/back.bin" "the SQLite download"
  measure remove "${qz[@]}" --log-name bench remove 'Settings\bench\big.bin'
}

run_postgres() {
  local user="bench-$$-$1"
  local qz=("$tool" --db "$pg" --user "$user" --machine bench-pc --app-path "$work/app" --yes)
  measure pg-upload "${qz[@]}" upload "$big" 'Settings\bench\big.bin'
  measure pg-download "${qz[@]}" download 'Settings\bench\big.bin' --to "$work/back.bin"
  same_or_fail "$work/back.bin" "the PostgreSQL download"
  measure pg-remove "${qz[@]}" --log-name "$user" remove 'Settings\bench\big.bin'
}

for ((run = 1; run <= runs; run++)); do
  run_anchors
  run_sqlite
  [ -z "$pg" ] || run_postgres "$run"
done

echo "one file of $mib MiB; fastest of $runs runs, highest peak; ratios against anchors of the same run"
printf '%-28s %10s %10s %12s %12s\n' command seconds "peak MiB" "vs cp+sync" "vs sqlite3"
row() {
  awk -v name="$1" -v s="${best_s[$2]}" -v kib="${peak_kib[$2]}" -v cp="${best_s[cp+sync]}" \
      -v cli="${best_s[cli-rollback]}" 'BEGIN {
    printf "%-28s %10.2f %10.1f %11.2fx %11.2fx\n", name, s, kib / 1024, s / cp, s / cli
  }'
}
row "cp + sync" cp+sync
row "sqlite3 readfile() WAL" cli-wal
row "sqlite3 readfile() rollback" cli-rollback
row "sqlite3 writefile()" cli-writefile
row "qzsettings upload, SQLite" upload
row "qzsettings download, SQLite" download
row "qzsettings remove, SQLite" remove
if [ -n "$pg" ]; then
  row "qzsettings upload, PG" pg-upload
  row "qzsettings download, PG" pg-download
  row "qzsettings remove, PG" pg-remove
fi
echo "goals: SQLite upload <= 1x sqlite3 rollback, download <= 1.5x cp+sync; PG each <= 3x cp+sync;" \
     "every peak below 64 MiB (a removal keeps the content as a version)"

# One result line: work, anchor, project value, anchor value, unit, goal operator, goal.
result() {
  [ -n "${QZ_BENCH_RESULTS:-}" ] || return 0
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$QZ_BENCH_RESULTS"
}
peak_mib() {
  awk -v kib="${peak_kib[$1]}" 'BEGIN { printf "%.1f", kib / 1024 }'
}
size="$mib MiB file"
cli="sqlite3 readfile() into a blob, rollback journal"
result "upload of a $size, SQLite" "$cli" "${best_s[upload]}" "${best_s[cli-rollback]}" s '<=' 1
result "download of a $size, SQLite" "cp then sync" "${best_s[download]}" "${best_s[cp+sync]}" s '<=' 1.5
result "peak memory of the upload, SQLite" "limit of 64 MiB" "$(peak_mib upload)" 64 MiB '<' 1
result "peak memory of the download, SQLite" "limit of 64 MiB" "$(peak_mib download)" 64 MiB '<' 1
result "peak memory of the removal, SQLite (kept as a version)" "limit of 64 MiB" "$(peak_mib remove)" 64 MiB '<' 1
if [ -n "$pg" ]; then
  result "upload of a $size, PostgreSQL" "cp then sync" "${best_s[pg-upload]}" "${best_s[cp+sync]}" s '<=' 3
  result "download of a $size, PostgreSQL" "cp then sync" "${best_s[pg-download]}" "${best_s[cp+sync]}" s '<=' 3
  result "peak memory of the upload, PostgreSQL" "limit of 64 MiB" "$(peak_mib pg-upload)" 64 MiB '<' 1
  result "peak memory of the download, PostgreSQL" "limit of 64 MiB" "$(peak_mib pg-download)" 64 MiB '<' 1
  result "peak memory of the removal, PostgreSQL (kept as a version)" "limit of 64 MiB" "$(peak_mib pg-remove)" 64 MiB '<' 1
fi
