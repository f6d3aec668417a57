#!/bin/bash
# Makes the Debian packages from a build folder into a temporary folder (one cpack run) and
# checks them: each expected file is in its own package and in no other, the dependencies on
# other packages were computed from the binaries, the -dev and tools packages depend on the
# runtime package of their own version, the user unit names the tool in /usr/bin, and lintian
# finds no error (its warnings are printed and let pass).
# usage: debs.sh BUILD_DIR
# Exit status 0 when all holds; otherwise 1, with what failed.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d /tmp/qz-debs.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "debs: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(dpkg-deb -f "$work"/libqzusersettings1_*.deb Version)
runtime=$work/libqzusersettings1_${version}_$(dpkg --print-architecture).deb
dev=${runtime/libqzusersettings1_/libqzusersettings-dev_}
tools=${runtime/libqzusersettings1_/qzsettings_}
for deb in "$runtime" "$dev" "$tools"; do
  [ -f "$deb" ] || fail "$(basename "$deb") was not made"
  dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' >"$deb.files"
done

# Files in the right package: a path pattern and the package it must be found in.
expect() {
  local deb=$1 pattern=$2
  grep -qE "^$pattern\$" "$deb.files" || fail "$(basename "$deb") lacks $pattern"
}
for library in qzos qzframework qzframeworkwindows QZDBConnection QZSaveFile QZUserManage QZPDMFC QZUserSettings; do
  expect "$runtime" "/usr/lib/(.*/)?lib$library\\.so\\.1"
  expect "$runtime" "/usr/lib/(.*/)?lib$library\\.so\\.1\\.[0-9]+\\.[0-9]+"
  expect "$dev" "/usr/lib/(.*/)?lib$library\\.so"
done
expect "$dev" "/usr/include/qzusersettings/QZUserSettings/.*\\.h"
expect "$dev" "/usr/lib/(.*/)?cmake/QZUserSettings/QZUserSettingsConfig\\.cmake"
expect "$dev" "/usr/lib/(.*/)?pkgconfig/qzusersettings\\.pc"
expect "$dev" "/usr/share/doc/libqzusersettings-dev/html/index\\.html"
for file in /usr/bin/qzsettings /usr/bin/qztree /usr/share/man/man1/qzsettings\\.1\\.gz /usr/share/man/man1/qztree\\.1\\.gz \
  /usr/share/bash-completion/completions/qzsettings /usr/lib/systemd/user/qzsettings-sync\\.service \
  /usr/share/qzusersettings/qzsettings\\.conf; do
  expect "$tools" "$file"
done
for deb in "$runtime" "$dev" "$tools"; do
  name=$(dpkg-deb -f "$deb" Package)
  expect "$deb" "/usr/share/doc/$name/copyright"
  expect "$deb" "/usr/share/doc/$name/changelog\\.gz"
done
# Only the runtime package holds shared objects with a soname; nothing outside /usr.
grep -E '\.so\.' "$dev.files" "$tools.files" && fail "a versioned library is outside the runtime package"
cat "$runtime.files" "$dev.files" "$tools.files" | grep -v '^/usr/' && fail "files outside /usr"
twice=$(cat "$runtime.files" "$dev.files" "$tools.files" | sort | uniq -d)
[ -z "$twice" ] || fail "in two packages: $twice"

# Dependencies: computed ones name the C library and the database clients; the others pin
# the runtime package to the same version.
depends() { dpkg-deb -f "$1" Depends; }
for lib in 'libc6 \(>= ' 'libsqlite3-0' 'libpq5' 'libstdc\+\+6'; do
  depends "$runtime" | grep -qE "(^|, )$lib" || fail "the runtime package does not depend on $lib: $(depends "$runtime")"
done
for deb in "$dev" "$tools"; do
  depends "$deb" | grep -qF "libqzusersettings1 (= $version)" \
    || fail "$(basename "$deb") does not depend on libqzusersettings1 (= $version): $(depends "$deb")"
done
depends "$tools" | grep -qE '(^|, )libc6 \(>= ' || fail "the tools package has no computed dependencies: $(depends "$tools")"

unit=$(dpkg-deb --fsys-tarfile "$tools" | tar -xO ./usr/lib/systemd/user/qzsettings-sync.service)
grep -qxF 'ExecStart=-/usr/bin/qzsettings sync' <<<"$unit" || fail "the unit does not run /usr/bin/qzsettings: $unit"

# lintian's errors fail; its warnings are shown. Its status is 1 when it found errors, above
# that when it could not run.
status=0
lintian --allow-root "$runtime" "$dev" "$tools" >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
[ "$status" -le 1 ] || fail "lintian could not run (status $status)"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"
echo "debs: $(basename "$runtime"), $(basename "$dev"), $(basename "$tools") pass"
