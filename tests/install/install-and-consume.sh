#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR and a prefix) and builds and runs the two
# example consumers against the installed files only: the CMake package, then pkg-config.
# Checks on the way that the libraries carry their sonames, that the installed tools and
# consumers find their libraries without LD_LIBRARY_PATH, and that every installed header
# compiles on its own (so none reaches for a header that was not installed).
#   install-and-consume.sh BUILD_DIR SOURCE_DIR [EXTRA_COMPILER_FLAGS]
# Exit status 0 when all holds; otherwise 1, with the step that failed.
set -euo pipefail

build=$(realpath "$1")
source=$(realpath "$2")
extra_flags=${3:-}
work=$(mktemp -d /tmp/qz-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
unset LD_LIBRARY_PATH CMAKE_PREFIX_PATH PKG_CONFIG_PATH

fail() {
  echo "install-and-consume: $*" >&2
  exit 1
}

# A prefix that exists nowhere else, so that nothing can be found at it but what was staged.
DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/qzusersettings >"$work/install.log" \
  || { cat "$work/install.log"; fail "cmake --install failed"; }
prefix="$work/stage/opt/qzusersettings"
libdir=$(dirname "$(find "$prefix" -name 'libQZUserSettings.so' -print -quit)")
[ -d "$libdir" ] || fail "libQZUserSettings.so was not installed"

for library in QZUserSettings qzframework qzframeworkwindows QZDBConnection QZSaveFile QZUserManage QZPDMFC; do
  soname=$(readelf -d "$libdir/lib$library.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = "lib$library.so.1" ] || fail "lib$library.so has the soname '$soname', not lib$library.so.1"
  [ -L "$libdir/$soname" ] || fail "$soname is not a link to the versioned file"
  ls "$libdir/lib$library.so.1."*.* >/dev/null 2>&1 || fail "lib$library.so.1.x.y is missing"
done

# Installed programs find every library without help from the environment.
for program in "$prefix"/bin/qzsettings "$prefix"/bin/qztree "$libdir"/libQZUserSettings.so; do
  missing=$(ldd "$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program cannot find: $missing"
done
"$prefix/bin/qzsettings" --help >/dev/null || fail "the installed qzsettings does not run"

includes="$prefix/include/qzusersettings"
for header in $(cd "$includes" && find . -name '*.h' | sort); do
  echo "#include \"${header#./}\"" | ${CXX:-c++} -std=c++20 $extra_flags -fsyntax-only -I"$includes" -x c++ - \
    || fail "the installed header ${header#./} does not compile on its own"
done

# The consumers are copied out of the source tree, so that nothing of it is in their way.
cp -r "$source/examples/consumer-cmake" "$source/examples/consumer-pkgconfig" "$work/"

cmake -S "$work/consumer-cmake" -B "$work/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$extra_flags" >"$work/cmake.log" || { cat "$work/cmake.log"; fail "find_package failed"; }
cmake --build "$work/cmake-build" >"$work/cmake-build.log" \
  || { cat "$work/cmake-build.log"; fail "the CMake consumer does not build"; }
"$work/cmake-build/roam" "$work/run-cmake" || fail "the CMake consumer failed"

PKG_CONFIG_PATH="$libdir/pkgconfig" CXXFLAGS="$extra_flags" make -s -C "$work/consumer-pkgconfig" \
  || fail "the pkg-config consumer does not build"
"$work/consumer-pkgconfig/roam" "$work/run-pkgconfig" || fail "the pkg-config consumer failed"

# Both consumers must have used the staged libraries, not the build tree's.
installed=$(realpath "$libdir/libQZUserSettings.so.1")
for consumer in "$work/cmake-build/roam" "$work/consumer-pkgconfig/roam"; do
  loaded=$(ldd "$consumer" | sed -n 's/.*libQZUserSettings\.so\.1 => \(.*\) (.*/\1/p')
  [ -n "$loaded" ] && [ "$(realpath "$loaded")" = "$installed" ] \
    || fail "$consumer loads '$loaded', not the installed library"
done
echo "install-and-consume: installed, found by CMake and pkg-config, and roamed a file both ways"
