# Starts and stops a private PostgreSQL server for a test run: initdb in a temporary folder,
# listening on loopback only, on a free port. Source this file, then call pg_start and
# pg_stop. The server refuses to run as root, so as root it runs as the postgres user.
# pg_start exports QZ_TEST_PG_URL for the tests. The server skips flushing to disk, which
# tests do not need; set QZ_PG_FSYNC=on for figures that compare with a durable database.

# The server's tools: pg_config's folder when it has them (pg_config may come from a client
# package of another version than the server's), else the newest installed server's.
pg_bindir() {
  local dir
  dir=$(pg_config --bindir 2>/dev/null || true)
  if [ -x "$dir/initdb" ]; then
    echo "$dir"
    return
  fi
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$dir/initdb" ] || { echo "no PostgreSQL server tools (initdb) installed" >&2; return 1; }
  echo "$dir"
}

pg_as() {
  if [ "$(id -u)" -eq 0 ]; then
    # From a folder the postgres user may enter, so the tools need not warn.
    (cd / && runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

# A port on loopback that nothing listens on: one that refuses a connection.
pg_free_port() {
  local port attempt
  for attempt in $(seq 1 100); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "no free port found on 127.0.0.1" >&2
  return 1
}

pg_start() {
  local bin
  bin=$(pg_bindir) || return 1
  PG_DIR=$(mktemp -d /tmp/qz-pg.XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PG_DIR"
  chmod 700 "$PG_DIR"
  PG_PORT=$(pg_free_port) || return 1
  pg_as "$bin/initdb" -D "$PG_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 \
    || { cat "$PG_DIR/initdb.log"; return 1; }
  pg_as "$bin/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $PG_PORT -k $PG_DIR -c max_connections=200 -c fsync=${QZ_PG_FSYNC:-off}" start >/dev/null \
    || { cat "$PG_DIR/server.log"; return 1; }
  export QZ_TEST_PG_URL="postgresql://postgres@127.0.0.1:$PG_PORT/postgres"
  echo "PostgreSQL started on 127.0.0.1:$PG_PORT"
}

pg_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  pg_as "$(pg_bindir)/pg_ctl" -D "$PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  PG_DIR=""
  echo "PostgreSQL stopped"
}
