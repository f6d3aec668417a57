#!/usr/bin/env bash
# Keeps the folders layered: each folder's sources include only their own folder and the
# folders of lower layers, never one above (no client library includes a module header, the
# module never includes a tool's). A target builds sources of its own folder, and of no
# other but inlinemembers/, the members that the client libraries' declarations define
# inline and that two libraries carry.
#   check-includes.sh [SOURCE_DIR]   exit status 0 when the rules hold, 1 with each breach named
set -uo pipefail

cd "${1:-$(dirname "$0")/../..}" || exit 2

# One line a layer, lowest first; folders on one line may not include each other.
layers=(
  "os"
  "framework"
  "platform"
  "core"
  "clientlibs/usermanage clientlibs/dbconnection clientlibs/pdmfc"
  "clientlibs/savefile"
  "inlinemembers"
  "include"
  "resources records tree uihelpers"
  "settings"
  "tools/qzsettings tools/qztree"
  "fuzz"
  "tests bench examples"
)
# Where a quoted include is looked for after the including file's own folder, in the order
# the build's include paths give.
roots=(os/include framework/include framework/src platform core/include clientlibs/usermanage/include
  clientlibs/dbconnection/include clientlibs/savefile/include clientlibs/pdmfc/include include .
  tests fuzz tools/qzsettings tools/qztree)

declare -A rank
folders=()
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do
    rank[$folder]=$i
    folders+=("$folder")
  done
done

# The layered folder that holds PATH (the longest folder name that is a prefix of it).
folder_of() {
  local path=$1 best="" folder
  for folder in "${folders[@]}"; do
    if [[ $path == "$folder"/* && ${#folder} -gt ${#best} ]]; then best=$folder; fi
  done
  printf '%s' "$best"
}

# The file that `#include "NAME"` in a file of folder DIR reaches, or nothing.
resolve() {
  local dir=$1 name=$2 root
  if [ -f "$dir/$name" ]; then
    realpath --relative-to=. "$dir/$name"
    return
  fi
  for root in "${roots[@]}"; do
    if [ -f "$root/$name" ]; then
      realpath --relative-to=. "$root/$name"
      return
    fi
  done
}

breaches=0
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line name; do
    target=$(resolve "$(dirname "$file")" "$name")
    [ -n "$target" ] || continue  # a system header
    to=$(folder_of "$target")
    [ -n "$to" ] || continue
    if [ "$to" != "$folder" ] && [ "${rank[$to]}" -ge "${rank[$folder]}" ]; then
      echo "$file:$line: includes \"$name\" from $to/, which is not below $folder/"
      breaches=$((breaches + 1))
    fi
  done < <(grep -rnoE --include='*.cpp' --include='*.c' --include='*.h' '^\s*#\s*include\s*"[^"]+"' "$folder" |
    sed -E 's/^([^:]+):([0-9]+):.*"([^"]+)"$/\1:\2:\3/')
done

# Sources named from outside a folder's own CMakeLists must be in inlinemembers/.
while IFS=: read -r file line text; do
  echo "$file:$line: builds a source of another folder: $text"
  breaches=$((breaches + 1))
done < <(grep -rnE --include=CMakeLists.txt --exclude-dir='build*' '(SOURCE_DIR\}/|\.\./)[^ )]*\.(c|cpp)\b' . |
  grep -vE 'CMAKE_SOURCE_DIR\}/inlinemembers/[A-Za-z]+\.cpp')

if [ "$breaches" -gt 0 ]; then
  echo "check-includes: $breaches breach(es) of the folder layers" >&2
  exit 1
fi
echo "check-includes: every folder includes only itself and the folders below it"
