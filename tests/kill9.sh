#!/usr/bin/env bash
# kill -9 at a random moment of a full download, a single-file download, an upload of a
# large file or the first upload of a file, again and again, on a SQLite file. A killed first
# upload may leave its row without content: the full download right after the kill must
# still succeed, and the upload run again must fill the row without an overwrite question.
# sync and push are killed too: this computer's record of what it holds is never torn. After each kill: every local file holds one
# stored version of its content byte for byte (temporaries aside), the stored content is one
# whole version, and the database passes its integrity check. Then the same command runs
# again and must succeed, and a full download after it must leave exactly the stored files
# with no temporary file or folder of an earlier run anywhere.
#
#   kill9.sh QZSETTINGS [KILLS]     (30 kills by default)
set -euo pipefail
tool=$(realpath "$1")
kills=${2:-30}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QZ_DB=$work/pdm.db QZ_USER=bob QZ_MACHINE=here QZ_APP_PATH=$work/app QZ_TRACE_SQL=
mkdir -p "$work/app" "$work/versions"
big='Settings\bob\big.bin'
first='Settings\bob\first.bin'
record=$work/app/.qzsettings/bob.record

# Two versions of the large file, and the hashes of every content any file may hold. The
# second is large enough that its upload goes through the rollback journal when the
# database is not shared at that moment, the first through the write-ahead log.
head -c 6000000 /dev/urandom >"$work/versions/a"
head -c 12000000 /dev/urandom >"$work/versions/b"
printf 'small settings\n' >"$work/versions/small"
printf 'kept outside the user settings folder\n' >"$work/versions/config"
sha256sum "$work"/versions/* | cut -d' ' -f1 >"$work/known"

fail() {
  echo "kill9: after kill $1 ($2): $3" >&2
  exit 1
}

"$tool" upload "$work/versions/a" "$big" >/dev/null
"$tool" upload "$work/versions/small" 'Settings\bob\small.ini' >/dev/null
"$tool" upload "$work/versions/config" 'Config\bob.ini' >/dev/null
"$tool" download >/dev/null

# Every file below the application folder, outside the temporaries that a killed run may
# leave, holds one known content.
check_local() {
  local file
  while IFS= read -r -d '' file; do
    grep -qx "$(sha256sum "$file" | cut -d' ' -f1)" "$work/known" || fail "$1" "$2" "torn file ${file#"$work"/}"
  done < <(find "$work/app" \( -name '.qz-*' -o -name .qzsettings \) -prune -o -type f -print0)
}

check_stored() {
  [ "$(sqlite3 "$QZ_DB" 'PRAGMA integrity_check')" = ok ] || fail "$1" "$2" "database integrity check failed"
  local hash
  for hash in $("$tool" list --json | grep -o '"hash":"[0-9a-f]*"' | cut -d'"' -f4); do
    grep -qx "$hash" "$work/known" || fail "$1" "$2" "stored content is no whole version"
  done
}

version=a
for ((i = 1; i <= kills; i++)); do
  case $((RANDOM % 6)) in
    0) what=(download) delay=$((RANDOM % 60)) ;;
    1) what=(download "$big") delay=$((RANDOM % 60)) ;;
    2)
      version=$([ "$version" = a ] && echo b || echo a)
      what=(--yes upload "$work/versions/$version" "$big") delay=$((RANDOM % 200))
      ;;
    3)
      "$tool" --log-name bob remove "$first" >/dev/null 2>&1 || true
      what=(upload "$work/versions/a" "$first") delay=$((RANDOM % 150))
      ;;
    4)
      "$tool" unmark >/dev/null
      what=(sync) delay=$((RANDOM % 60))
      ;;
    5)
      # An edit here, for push to upload: its content is one a file may hold from now on.
      printf 'edit %s\n' "$i" >"$work/app/Settings/bob/small.ini"
      sha256sum "$work/app/Settings/bob/small.ini" | cut -d' ' -f1 >>"$work/known"
      what=(push) delay=$((RANDOM % 60))
      ;;
  esac
  "$tool" "${what[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%03d' "$delay")"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  check_local "$i" "${what[*]}"
  check_stored "$i" "${what[*]}"
  [ ! -e "$record" ] || python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$record" 2>/dev/null ||
    fail "$i" "${what[*]}" "the record of what this computer holds is torn"
  rerun=("${what[@]}")
  if [ "${what[0]}" = upload ]; then
    "$tool" download >/dev/null 2>&1 || fail "$i" "${what[*]}" "the full download beside the killed first upload failed"
    # Content that the killed upload stored in time is asked for before it is overwritten.
    if "$tool" list --json | grep -F 'first.bin' | grep -q '"upload_finished":true'; then rerun=(--yes "${what[@]}"); fi
  fi
  "$tool" "${rerun[@]}" >/dev/null 2>&1 || fail "$i" "${what[*]}" "the run after the kill failed"
  "$tool" download >/dev/null 2>&1 || fail "$i" "${what[*]}" "the full download after the kill failed"
  "$tool" status >/dev/null || fail "$i" "${what[*]}" "the local files are not the stored ones"
  left=$(find "$work/app" -name '.qz-*' | head -1)
  [ -z "$left" ] || fail "$i" "${what[*]}" "left behind: ${left#"$work"/}"
done
echo "kill9: $kills kills survived: no torn file, no whole version lost, integrity ok, every rerun succeeded, nothing left behind"
