#!/bin/bash
# The bash completion made from the tool's tables completes commands, the options every
# command takes, and a command's own options only after that command.
# usage: completion.sh COMPLETION_SCRIPT
set -uo pipefail
source "$1"

# Completes the last word of the command line `$1`; prints the candidates on one line.
complete_line() {
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _qzsettings
    echo "${COMPREPLY[*]}"
}

failures=0
expect() {
    local got
    got=$(complete_line "$1")
    if [ "$got" != "$2" ]; then
        echo "completing '$1': got '$got', expected '$2'"; failures=$((failures + 1))
    fi
}
expect "qzsettings up" "upload"
expect "qzsettings hi" "history history-versions"
expect "qzsettings --d" "--db"
expect "qzsettings upload a.ini x --re" "--remark"
expect "qzsettings list --re" ""
expect "qzsettings --user " ""
expect "qzsettings push --dr" "--dry-run"
[ $failures -eq 0 ] && echo "every completion as expected"
exit $((failures > 0))
