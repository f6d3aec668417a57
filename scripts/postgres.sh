# Starts and stops a private PostgreSQL server for a test run: initdb in a temporary folder,
# listening on loopback only, on a free port. Source this file, then call pg_start and
# pg_stop. The server refuses to run as root, so as root it runs as the postgres user.
# pg_start exports QZ_TEST_PG_URL for the tests. The server skips flushing to disk, which
# tests do not need; set QZ_PG_FSYNC=on for figures that compare with a durable database.
# The server also speaks TLS, with a certificate for localhost signed by a certificate
# authority made for the run: QZ_TEST_PG_TLS_URL connects through it and checks the server's
# name and certificate (sslmode=verify-full); QZ_TEST_PG_OTHER_CA is the certificate of
# another authority, which must not be trusted for this server. Plain connections still work.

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

# A certificate authority and a server certificate for localhost (from it) in the data
# folder, and the certificate of an unrelated authority beside it; the authorities' keys are
# thrown away once they have signed.
pg_make_certificates() {
  local data=$PG_DIR/data
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=qz test authority" \
    -keyout "$PG_DIR/ca.key" -out "$data/root.crt" 2>/dev/null || return 1
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=qz other authority" \
    -keyout "$PG_DIR/other.key" -out "$data/other-root.crt" 2>/dev/null || return 1
  openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
    -keyout "$data/server.key" -out "$PG_DIR/server.csr" 2>/dev/null || return 1
  openssl x509 -req -in "$PG_DIR/server.csr" -CA "$data/root.crt" -CAkey "$PG_DIR/ca.key" -CAcreateserial \
    -CAserial "$PG_DIR/ca.srl" -days 2 -extfile <(printf 'subjectAltName=DNS:localhost\n') \
    -out "$data/server.crt" 2>/dev/null || return 1
  rm -f "$PG_DIR/ca.key" "$PG_DIR/other.key" "$PG_DIR/server.csr" "$PG_DIR/ca.srl"
  chmod 600 "$data/server.key"
  chmod 644 "$data/root.crt" "$data/other-root.crt"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$data/server.key" "$data/server.crt" "$data/root.crt" "$data/other-root.crt"
  return 0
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
  pg_make_certificates || { echo "openssl could not make the test certificates" >&2; return 1; }
  pg_as "$bin/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $PG_PORT -k $PG_DIR -c max_connections=200 -c fsync=${QZ_PG_FSYNC:-off} -c ssl=on" start >/dev/null \
    || { cat "$PG_DIR/server.log"; return 1; }
  export QZ_TEST_PG_URL="postgresql://postgres@127.0.0.1:$PG_PORT/postgres"
  export QZ_TEST_PG_TLS_URL="postgresql://postgres@localhost:$PG_PORT/postgres?sslmode=verify-full&sslrootcert=$PG_DIR/data/root.crt"
  export QZ_TEST_PG_OTHER_CA="$PG_DIR/data/other-root.crt"
  echo "PostgreSQL started on 127.0.0.1:$PG_PORT"
}

pg_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  pg_as "$(pg_bindir)/pg_ctl" -D "$PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  PG_DIR=""
  echo "PostgreSQL stopped"
}

# A PgBouncer in transaction mode in front of the server pg_start started, as large sites put
# one before PostgreSQL: each transaction gets one of at most QZ_POOL_SIZE (20) server
# connections, and nothing of a session carries over from one transaction to the next.
# Exports QZ_TEST_PGBOUNCER_URL (the same database and user, through the pooler) and
# PGBOUNCER_PID. Clients log on to the pooler without a password, as to the server. A SET
# that a client sends outside a transaction stays with whichever server connection ran it, so
# the lock timeout the settings manager sets on its session (30 s) is set on every server
# connection as it opens instead.
pgbouncer_start() {
  [ -n "${PG_DIR:-}" ] || { echo "pgbouncer_start: start the server first (pg_start)" >&2; return 1; }
  command -v pgbouncer >/dev/null || { echo "pgbouncer_start: pgbouncer is not installed" >&2; return 1; }
  local dir=$PG_DIR/pgbouncer port
  port=$(pg_free_port) || return 1
  mkdir -p "$dir"
  printf '"postgres" ""\n' >"$dir/users.txt"
  cat >"$dir/pgbouncer.ini" <<INI
[databases]
postgres = host=127.0.0.1 port=$PG_PORT dbname=postgres user=postgres connect_query='SET lock_timeout = 30000'
[pgbouncer]
listen_addr = 127.0.0.1
listen_port = $port
unix_socket_dir =
auth_type = trust
auth_file = $dir/users.txt
pool_mode = transaction
default_pool_size = ${QZ_POOL_SIZE:-20}
max_client_conn = 1000
logfile = $dir/pgbouncer.log
pidfile = $dir/pgbouncer.pid
INI
  [ "$(id -u)" -eq 0 ] && chown -R postgres:postgres "$dir"
  pg_as pgbouncer -q -d "$dir/pgbouncer.ini" || { cat "$dir/pgbouncer.log" 2>/dev/null; return 1; }
  # The daemon writes its process id once it listens.
  local attempt
  for attempt in $(seq 1 100); do
    [ -s "$dir/pgbouncer.pid" ] && break
    sleep 0.1
  done
  PGBOUNCER_PID=$(cat "$dir/pgbouncer.pid" 2>/dev/null) || { echo "PgBouncer did not start" >&2; cat "$dir/pgbouncer.log"; return 1; }
  export PGBOUNCER_PID
  export QZ_TEST_PGBOUNCER_URL="postgresql://postgres@127.0.0.1:$port/postgres"
  echo "PgBouncer started on 127.0.0.1:$port (transaction mode)"
}

pgbouncer_stop() {
  [ -n "${PGBOUNCER_PID:-}" ] || return 0
  kill "$PGBOUNCER_PID" 2>/dev/null || true
  PGBOUNCER_PID=""
  echo "PgBouncer stopped"
}
