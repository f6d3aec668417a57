#!/usr/bin/env bash
# Time and peak memory of uploading and downloading one large file through the settings
# manager (the qzsettings tool), beside the tools one would use instead, all in one run:
#   - `cp` of the file followed by `sync` (a durable copy);
#   - the sqlite3 command-line tool storing the file with readfile() into a blob, in WAL
#     mode and with the rollback journal, and writing it back with writefile();
#   - qzsettings upload, download and removal on a fresh SQLite file;
#   - qzsettings upload, download and removal on PostgreSQL, when a server is given, beside
#     psql storing the file as a large object with \lo_import, the server's own lo_import()
#     reading it from the disk (both with LZ4 set for the transaction, as the settings manager
#     stores), and psql writing it back with \lo_export followed by `sync`; each download
#     runs after the row was read once, so that both find the server's cache alike.
#
#   bench/transfer.sh [BUILD_DIR] [SIZE_MIB] [--db postgresql://...]
#
# Defaults: build folder "build", 512 MiB. The PostgreSQL server is the --db address, else
# QZ_TEST_PG_URL (scripts/postgres.sh pg_start sets it); without either that part is left
# out. On PostgreSQL every run stores the file for a user of its own and removes the row
# afterwards (its content then stays as a version in the history, like any removal); the
# large objects of the psql anchors are removed too. The server's lo_import() reads the file
# itself: it runs only when the server is on this machine (the file is made readable to it).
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
for needed in /usr/bin/time sqlite3 ${pg:+psql}; do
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

# psql on the benchmark's server, as a user would run it: quiet, unaligned, stopping at the
# first error.
pg_sql() {
  psql "$pg" -X -q -A -t -v ON_ERROR_STOP=1 "$@"
}

# Whether the server can read files of this machine: it answers from the same computer.
server_is_local() {
  local host
  host=$(pg_sql -c "SELECT COALESCE(host(inet_server_addr()), 'socket')") || return 1
  case $host in socket | 127.* | ::1) return 0 ;; *) return 1 ;; esac
}

# The psql scripts of the anchors: the transaction asks for LZ4 as the settings manager's
# does, and the new large object's number is written to a file of its own.
write_anchor_scripts() {
  local lz4="SELECT pg_catalog.set_config('default_toast_compression', 'lz4', true);"
  printf '%s\n' "BEGIN;" "$lz4" "\\lo_import '$big'" "\\o '$work/client.oid'" "\\qecho :LASTOID" "\\o" \
    "COMMIT;" >"$work/client-import.sql"
  printf '%s\n' "BEGIN;" "$lz4" "SELECT pg_catalog.lo_import('$big') AS imported \\gset" "\\o '$work/server.oid'" \
    "\\qecho :imported" "\\o" "COMMIT;" >"$work/server-import.sql"
}

# Removes the large object whose number the file $1 holds, and the file.
drop_object() {
  pg_sql -c "SELECT pg_catalog.lo_unlink($(head -n 1 "$1"))" >/dev/null
  rm -f "$1"
}

run_postgres() {
  local user="bench-$$-$1" object
  local qz=("$tool" --db "$pg" --user "$user" --machine bench-pc --app-path "$work/app" --yes)
  measure pg-upload "${qz[@]}" upload "$big" 'Settings\bench\big.bin'
  measure psql-import psql "$pg" -X -q -v ON_ERROR_STOP=1 -f "$work/client-import.sql"
  drop_object "$work/client.oid"
  if [ "$server_reads" = yes ]; then
    measure server-import psql "$pg" -X -q -v ON_ERROR_STOP=1 -f "$work/server-import.sql"
    drop_object "$work/server.oid"
  fi
  object=$(pg_sql -c "SELECT DocContent FROM UserSettings WHERE UserLogName = '$user'")
  # The row's first read, outside the figures.
  pg_sql -c "\\lo_export $object '$work/back.bin'" >/dev/null
  rm -f "$work/back.bin"
  measure pg-download "${qz[@]}" download 'Settings\bench\big.bin' --to "$work/back.bin"
  same_or_fail "$work/back.bin" "the PostgreSQL download"
  measure psql-export sh -c 'psql "$1" -X -q -c "\\lo_export $2 '"'"'$3'"'"'" && sync' sh "$pg" "$object" "$work/back.bin"
  same_or_fail "$work/back.bin" "psql \\lo_export"
  measure pg-remove "${qz[@]}" --log-name "$user" remove 'Settings\bench\big.bin'
}

server_reads=no
if [ -n "$pg" ]; then
  write_anchor_scripts
  if server_is_local; then
    # The server may run as another account than this script.
    chmod a+rx "$work" && chmod a+r "$big" && server_reads=yes
  fi
fi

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
  row "psql lo_import, LZ4" psql-import
  [ "$server_reads" = no ] || row "server lo_import(), LZ4" server-import
  row "psql lo_export + sync" psql-export
fi
echo "goals: SQLite upload <= 1x sqlite3 rollback, download <= 1.5x cp+sync; PG against cp+sync for scale only;" \
     "PG upload <= 1x psql \\lo_import and server lo_import(), download <= 1x \\lo_export + sync;" \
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
  # The physical limit, for scale: the server writes a large object as one catalog row per
  # 2 KiB, which no client can go under, so these two rows carry no goal.
  result "upload of a $size, PostgreSQL" "cp then sync (for scale)" "${best_s[pg-upload]}" "${best_s[cp+sync]}" s - -
  result "download of a $size, PostgreSQL" "cp then sync (for scale)" "${best_s[pg-download]}" "${best_s[cp+sync]}" s - -
  lz4="default_toast_compression=lz4 in the transaction, as ours"
  result "upload of a $size, PostgreSQL" "psql \\lo_import, $lz4" "${best_s[pg-upload]}" "${best_s[psql-import]}" \
    s '<=' 1
  [ "$server_reads" = no ] ||
    result "upload of a $size, PostgreSQL" "the server's lo_import() of the file, $lz4" "${best_s[pg-upload]}" \
      "${best_s[server-import]}" s '<=' 1
  result "download of a $size, PostgreSQL" "psql \\lo_export then sync, both after the row's first read" \
    "${best_s[pg-download]}" "${best_s[psql-export]}" s '<=' 1
  result "peak memory of the upload, PostgreSQL" "limit of 64 MiB" "$(peak_mib pg-upload)" 64 MiB '<' 1
  result "peak memory of the download, PostgreSQL" "limit of 64 MiB" "$(peak_mib pg-download)" 64 MiB '<' 1
  result "peak memory of the removal, PostgreSQL (kept as a version)" "limit of 64 MiB" "$(peak_mib pg-remove)" 64 MiB '<' 1
fi
