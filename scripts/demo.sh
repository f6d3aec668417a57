#!/usr/bin/env bash
# The demo: one user's settings roam between two computers, alpha and beta, through a fresh
# SQLite database in a scratch folder. Each step prints the command it runs, what the command
# printed and its exit status. Usage: scripts/demo.sh BUILD_DIR (make demo passes "build").
set -euo pipefail

tool="$(cd "${1:?usage: scripts/demo.sh BUILD_DIR}" && pwd)/bin/qzsettings"
examples="$(cd "$(dirname "${BASH_SOURCE[0]}")/../examples" && pwd)"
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
step 0 "Which computers hold what, and the hash of each stored file" beta list
step 1 "So alpha no longer holds all of bob's settings: its next sync fetches the new file" alpha check
step 0 "alpha syncs" alpha sync

printf 'colour=green\nfont=Mono 14\n' >alpha/Settings/bob/editor.ini
echo
echo "On alpha, bob makes his font larger and overwrites the stored file. The overwrite clears"
echo "every computer's mark, so beta, which holds the older version, downloads the new one."
step 0 "alpha overwrites the stored editor settings" alpha --yes upload alpha/Settings/bob/editor.ini 'Settings\bob\editor.ini'
step 1 "beta's check now says no" beta check
step 0 "beta syncs and gets the larger font" beta sync
show "beta's editor settings" cat beta/Settings/bob/editor.ini
sed 's/^/  /' beta/Settings/bob/editor.ini
step 0 "beta's copies are the stored ones, by their hashes" beta status

printf 'colour=red\n' >beta/Settings/bob/editor.ini
printf 'scratch\n' >beta/Settings/bob/notes.txt
echo
echo "bob edits a file on beta and leaves a note there. Before a sync would replace the folder,"
echo "status tells what differs, without downloading anything."
step 1 "What a sync on beta would change" beta status
step 0 "At log-off, beta pushes what changed here: the edit and the new note" beta push
step 1 "alpha's status: the editor settings changed there, the note is missing here" alpha status

echo
echo "Every overwrite and every removal keeps the content it replaces as a version."
step 0 "The versions of the editor settings" beta history 'Settings\bob\editor.ini'
step 0 "bob wants his blue colours back: version 1 becomes the stored content again" beta \
  restore 'Settings\bob\editor.ini' --version 1
step 0 "alpha syncs and has the blue colours again" alpha sync
show "alpha's editor settings" cat alpha/Settings/bob/editor.ini
sed 's/^/  /' alpha/Settings/bob/editor.ini

printf 'colour=yellow\n' >beta/Settings/bob/editor.ini
echo
echo "Meanwhile bob edited the file on beta again. A sync never replaces an edit without a trace:"
echo "it keeps a copy first and says where, and status lists the kept copies."
step 0 "beta syncs: its edit is kept, then the restored file takes its place" beta sync
step 0 "beta's status" beta status

echo
echo "A product structure with Chinese names, shown as the module's tree control paints it."
qztree="$(dirname "$tool")/qztree"
show "The structure as an indented tree" qztree print "$examples/gearbox.csv"
"$qztree" print "$examples/gearbox.csv" | sed 's/^/  /'
show "The structure as a picture" qztree render "$examples/gearbox.csv" --out gearbox.png
status=0
"$qztree" render "$examples/gearbox.csv" --out gearbox.png | sed 's/^/  /' || status=$?
printf '  -> exit status %d\n' "$status"
[ "$status" -eq 0 ] || surprises=$((surprises + 1))
echo "  (examples/gearbox.png in the repository is this picture; the README shows it)"

echo
if [ "$surprises" -ne 0 ]; then
  echo "The demo ended with $surprises unexpected exit status(es)."
  exit 1
fi
echo "The demo ran to the end; its scratch folder is removed."
