#!/bin/bash
# The manual page made at build time renders without a warning from man, and names every
# command of the tool and the configuration files.
# usage: manpage.sh PAGE TOOL
set -euo pipefail
page=$1 tool=$2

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
for needed in /etc/qzsettings.conf '~/.config/qzsettings.conf' 'EXIT STATUS' QZ_DB; do
    grep -qF -- "$needed" <<<"$text" || { echo "the page does not mention $needed"; exit 1; }
done
echo "the page renders cleanly with $(wc -w <<<"$commands") commands"
