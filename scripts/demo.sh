#!/usr/bin/env bash
# The demo: one user's settings roam between two computers, alpha and beta, through a fresh
# SQLite database in a scratch folder. Each step prints the command it runs, what the command
# printed and its exit status. Usage: scripts/demo.sh BUILD_DIR (make demo passes "build").
set -euo pipefail

tool="$(cd "${1:?usage: scripts/demo.sh BUILD_DIR}" && pwd)/bin/qzsettings"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qzsettings-demo.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

number=0
surprises=0

# Quotes an argument for display when the shell would need it.
shown() {
  if [[ "$1" =~ ^[A-Za-z0-9_./=:,-]+$ ]]; then printf '%s' "$1"; else printf "'%s'" "$1"; fi
}

# Prints a step's title and the command line, then the indented output of running it.
show() {
  local title=$1
  shift
  number=$((number + 1))
  printf '\n== %d. %s\n$' "$number" "$title"
  for arg in "$@"; do printf ' %s' "$(shown "$arg")"; done
  printf '\n'
}

# step EXPECTED TITLE COMPUTER ARGS...: runs qzsettings as that computer (its name and its
# application folder) and checks that the exit status is the one the scenario expects.
step() {
  local expected=$1 title=$2 computer=$3 status=0 output
  shift 3
  local args=(--machine "$computer" --app-path "$computer" "$@")
  show "$title" qzsettings "${args[@]}"
  output=$("$tool" "${args[@]}" 2>&1 </dev/null) || status=$?
  [ -n "$output" ] && printf '%s\n' "$output" | sed 's/^/  /'
  printf '  -> exit status %d\n' "$status"
  if [ "$status" -ne "$expected" ]; then
    printf '  !! the scenario expected exit status %d\n' "$expected"
    surprises=$((surprises + 1))
  fi
}

# Shows the settings files below a computer's application folder.
files() {
  show "$1" find "$2" -type f
  (find "$2" -type f | sort | sed 's/^/  /')
}

echo "A fresh SQLite database and two computers, alpha and beta, each with its own"
echo "application folder, in $scratch. bob is logged on to both."
export QZ_DB=pdm.db QZ_USER=bob
echo "\$ export QZ_DB=pdm.db QZ_USER=bob"
mkdir -p alpha/Settings/bob beta
printf 'colour=blue\nfont=Mono 11\n' >alpha/Settings/bob/editor.ini
printf '<toolbar><button>save</button></toolbar>\n' >alpha/Settings/bob/toolbar.xml

step 0 "On alpha, bob stores his editor settings" alpha \
  upload alpha/Settings/bob/editor.ini 'Settings\bob\editor.ini' --remark 'editor colours'
step 0 "... and his toolbar" alpha upload alpha/Settings/bob/toolbar.xml 'Settings\bob\toolbar.xml'
step 1 "bob logs on to beta: does beta hold his settings?" beta check
step 0 "beta syncs, as the client does at log-on: download, then mark" beta sync
files "The files are on beta now" beta
step 0 "The check on beta now says yes" beta check

printf 'colour=green\nfont=Mono 12\n' >beta/Settings/bob/editor.ini
echo
echo "bob changes his colours on beta and uploads the file again; it is already stored, so the"
echo "library asks its question (in Chinese: \"configuration file ... already exists; overwrite?\")."
step 1 "Asked whether to overwrite, he answers No: the stored file stays" beta \
  --no upload beta/Settings/bob/editor.ini 'Settings\bob\editor.ini'
step 0 "This time he answers Yes" beta --yes upload beta/Settings/bob/editor.ini 'Settings\bob\editor.ini'
step 0 "alpha has never marked the settings as downloaded, so its sync fetches the green colours" alpha sync
show "alpha's editor settings" cat alpha/Settings/bob/editor.ini
sed 's/^/  /' alpha/Settings/bob/editor.ini
printf 'F5=save-all\n' >beta/Settings/bob/macros.txt
step 0 "On beta, bob adds a new file; no computer holds it yet" beta upload beta/Settings/bob/macros.txt \
  'Settings\bob\macros.txt' --remark 'keyboard macros'
step 0 "Which computers hold what" beta list
step 1 "So alpha no longer holds all of bob's settings: its next sync fetches the new file" alpha check

echo
if [ "$surprises" -ne 0 ]; then
  echo "The demo ended with $surprises unexpected exit status(es)."
  exit 1
fi
echo "The demo ran to the end; its scratch folder is removed."
