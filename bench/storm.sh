#!/usr/bin/env bash
# A log-on storm on a private PostgreSQL server (started for the run, flushing to disk like a
# real one, stopped afterwards): stores 20 files of 20 KiB for each of 500 users, then runs
# `qzsettings sync` on 1,000 computers (each user on two, each computer with its own
# application folder), 20 at a time, then `qzsettings check` on each, and prints throughput,
# p50/p99/max latency and the CPU time of the clients and the server. Then the same storm on
# 1,000 new computers through PgBouncer in transaction mode. After each storm every computer
# must hold exactly the user's stored files, byte for byte; any failure ends the script with
# exit status 1. With QZ_BENCH_RESULTS naming a file, appends the p99 of each phase against
# its limit to it.
#   bench/storm.sh [BUILD_DIR]     (default build folder: build)
# STORM_USERS, STORM_FILES and STORM_PARALLEL change the counts (500, 20, 20).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
tool="$build/bin/qzsettings"
bench="$build/bin/storm_bench"
for program in "$tool" "$bench"; do
  [ -x "$program" ] || { echo "storm.sh: $program not found; build the qzsettings and storm_bench targets first" >&2; exit 1; }
done
tool=$(cd "$(dirname "$tool")" && pwd)/qzsettings
users=${STORM_USERS:-500}
files=${STORM_FILES:-20}
parallel=${STORM_PARALLEL:-20}

source "$here/../scripts/postgres.sh"
work=$(mktemp -d /tmp/qz-storm.XXXXXX)
cleanup() {
  pgbouncer_stop >/dev/null
  pg_stop >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
QZ_PG_FSYNC=on pg_start
server_pid=$(head -n 1 "$PG_DIR/data/postmaster.pid")
# Loopback without TLS: the connection's handshake is not what the storm measures.
direct="$QZ_TEST_PG_URL?sslmode=disable"

# The tables, made by the tool itself; then every user's files, stored the way the settings
# manager stores them: one row per file with its content in a large object, its SHA-256 in
# hex, when and from where it was stored. Each file's bytes differ from every other's: 2 KiB
# of hex digits that do not compress (the size of one page of a large object), ten times.
mkdir -p "$work/setup"
"$tool" init --db "$direct" --user storm --machine storm-setup --app-path "$work/setup" >/dev/null
started=$(date +%s%N)
psql -q -v ON_ERROR_STOP=1 "$direct" <<SQL
INSERT INTO UserSettings (UserLogName, FilePathName, Remark, DocContent, ContentHash, StoredAt, StoredBy)
SELECT userName, 'Settings\\' || userName || '\\file' || fileNumber || '.ini', '', lo_from_bytea(0, content),
       encode(sha256(content), 'hex'), to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"'), 'storm-setup'
FROM (SELECT userName, fileNumber,
             (SELECT convert_to(repeat(string_agg(md5(userName || '/' || fileNumber || '/' || piece), ''), 10), 'UTF8')
              FROM generate_series(1, 64) AS piece) AS content
      FROM (SELECT 'user' || lpad(u::text, 4, '0') AS userName FROM generate_series(1, $users) AS u) AS people,
           generate_series(1, $files) AS fileNumber) AS stored;
SQL
echo "Stored $((users * files)) files of 20 KiB for $users users in $((($(date +%s%N) - started) / 1000000)) ms"
# What the stored files take on the server: the rows and their indexes, the large objects.
psql -At -v ON_ERROR_STOP=1 "$direct" -c "SELECT 'On the server: rows ' || pg_size_pretty(pg_total_relation_size('usersettings'))
  || ', contents ' || pg_size_pretty(pg_total_relation_size('pg_largeobject') + pg_total_relation_size('pg_largeobject_metadata'))
  || ', ' || pg_size_pretty((pg_total_relation_size('usersettings') + pg_total_relation_size('pg_largeobject')
  + pg_total_relation_size('pg_largeobject_metadata')) / $users) || ' a user'"
psql -At -v ON_ERROR_STOP=1 "$direct" \
  -c "SELECT UserLogName, replace(FilePathName, '\\', '/'), ContentHash FROM UserSettings" >"$work/stored.txt"

# The computers of a storm: each user on two of them, named after the storm.
computers() {
  local prefix=$1 side user
  for side in a b; do
    for user in $(seq -f 'user%04g' 1 "$users"); do
      echo "$user $prefix-$side-$user"
    done
  done
}

# Every computer of the list must hold exactly its user's stored files in its user settings
# folder: the same names and the same SHA-256. Prints the differences and fails on any.
check_folders() {
  local list=$1 root=$2
  awk -F'|' 'NR == FNR { count[$1]++; stored[$1, count[$1]] = $2 " " $3; next }
             { split($0, computer, " ")
               for (i = 1; i <= count[computer[1]]; i++) print computer[2] " " stored[computer[1], i] }' \
    "$work/stored.txt" "$list" | sort >"$work/expected.txt"
  (cd "$root" && find . -path ./logs -prune -o -path '*/Settings/*' -type f -print0 | xargs -0 -r sha256sum) |
    awk '{ path = substr($2, 3); computer = substr(path, 1, index(path, "/") - 1)
           print computer " " substr(path, length(computer) + 2) " " $1 }' | sort >"$work/held.txt"
  if ! diff -q "$work/expected.txt" "$work/held.txt" >/dev/null; then
    echo "storm.sh: the computers do not hold exactly the stored files:" >&2
    diff "$work/expected.txt" "$work/held.txt" | head -n 20 >&2
    return 1
  fi
  echo "Every one of $(wc -l <"$list") computers holds exactly its user's $files stored files"
}

# One storm: the syncs, then the checks, then the computers' folders.
storm() {
  local name=$1 address=$2 label=$3
  shift 3
  local root="$work/$name"
  mkdir -p "$root/logs"
  computers "$name" >"$work/$name.txt"
  (cd "$root" && awk '{ print $2 }' "$work/$name.txt" | xargs mkdir)
  "$bench" --tool "$tool" --db "$address" --computers "$work/$name.txt" --root "$root" \
    --parallel "$parallel" --server-pid "$server_pid" --label "$label" "$@"
  check_folders "$work/$name.txt" "$root"
  rm -rf "$root"
}

echo "== $((2 * users)) log-ons of $users users, $parallel at a time, straight to PostgreSQL"
storm direct "$direct" ""
echo
pgbouncer_start
echo "== The same on $((2 * users)) other computers through PgBouncer in transaction mode"
storm pooled "$QZ_TEST_PGBOUNCER_URL?sslmode=disable" "through PgBouncer" --pooler-pid "$PGBOUNCER_PID"
