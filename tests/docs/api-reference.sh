#!/bin/bash
# Makes the API reference with the build folder's Doxyfile into a temporary folder and fails
# when Doxygen warns about anything: an undocumented public member, a comment it cannot read.
# The warnings are printed, each with its header and line.
# usage: api-reference.sh BUILD_DIR [EXTRA_HEADER_DIR]
#   EXTRA_HEADER_DIR is read too; the tests give one with an undocumented member, to see that
#   such a member is reported.
# Exit status 0 with no warning; 1 with warnings or when the reference was not made.
set -euo pipefail
build=$(realpath "$1")
extra=${2:-}
work=$(mktemp -d /tmp/qz-doc.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "api-reference: $*" >&2
  exit 1
}

command -v doxygen >/dev/null || fail "doxygen is not installed (scripts/deps.sh installs it)"
[ -f "$build/doc/Doxyfile" ] || fail "$build/doc/Doxyfile is missing: configure the build folder first"

# The build's settings, with the output and the warnings moved here; later lines win.
{
  cat "$build/doc/Doxyfile"
  echo "OUTPUT_DIRECTORY = $work"
  echo "WARN_LOGFILE = $work/warnings.log"
  [ -z "$extra" ] || echo "INPUT += $(realpath "$extra")"
} >"$work/Doxyfile"
(cd "$work" && doxygen "$work/Doxyfile") >"$work/doxygen.log" 2>&1 || {
  cat "$work/doxygen.log"
  fail "doxygen failed"
}
[ -f "$work/html/index.html" ] || fail "no html/index.html was made"
if [ -s "$work/warnings.log" ]; then
  cat "$work/warnings.log"
  fail "$(wc -l <"$work/warnings.log") warning(s)"
fi
echo "api-reference: no warnings"
