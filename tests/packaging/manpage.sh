#!/bin/bash
# A manual page made at build time renders without a warning from man, has a section for
# every command that the tool's --help lists, and mentions each of the texts given.
# usage: manpage.sh PAGE TOOL [TEXT...]
set -euo pipefail
page=$1 tool=$2
shift 2

warnings=$(MANWIDTH=100 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "man warns about $page:"; echo "$warnings"; exit 1
fi
text=$(MANWIDTH=100 man -l "$page" 2>/dev/null)
# Every command that --help lists has a section of its own in the page.
commands=$("$tool" --help | sed -n '/^commands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
[ -n "$commands" ] || { echo "no commands found in $tool --help"; exit 1; }
for command in $commands; do
    grep -qE "^   $command\$" <<<"$text" || { echo "the page has no section for $command"; exit 1; }
done
for needed in 'EXIT STATUS' "$@"; do
    grep -qF -- "$needed" <<<"$text" || { echo "the page does not mention $needed"; exit 1; }
done
echo "the page renders cleanly with $(wc -w <<<"$commands") commands"
