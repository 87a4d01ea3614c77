#!/usr/bin/env bash
# Builds the Debian package the way a distribution does, from the source
# package with dpkg-buildpackage and debhelper, beside the package cpack
# makes from build/ (or $BUILD_DIR), and compares the two: the files they
# hold, their dependencies and lintian's findings on each (by default and
# with --pedantic). It takes a full build of the programs; the test suite
# checks only the source package (tests/dist/tst_DebianSource.cpp).
#
#   tools/debian-package.sh [output folder]   (default build-deb/)
#   JOBS=n   build jobs (default 3)
#
# Exit code 1 when the packages differ or lintian reports anything that is
# not overridden.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-deb}
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-3}
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
src=$out/vividreelstacker-${version%-*}

rm -rf "$out"
mkdir -p "$src" "$out/cpack"
# A clean copy of the tree, as the source package holds it: no build
# folders, no repository.
tar -C "$root" --exclude-vcs --exclude='./build*' --exclude=./.cache -cf - . | tar -C "$src" -xf -
if command -v ccache >/dev/null 2>&1; then
  # CMake takes its compiler launcher from the environment.
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$src
fi
echo "dpkg-buildpackage -us -uc -b in $src (log: $out/dpkg-buildpackage.log)"
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) >"$out/dpkg-buildpackage.log" 2>&1; then
  tail -40 "$out/dpkg-buildpackage.log"
  exit 1
fi
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER CCACHE_BASEDIR
deb=$(ls "$out"/vividreelstacker_*.deb)

echo "cpack -G DEB from $build"
JOBS=$jobs BUILD_DIR=$build bash "$root/tools/build.sh" >/dev/null
(cd "$build" && cpack -G DEB -B "$out/cpack") >"$out/cpack.log" 2>&1
cdeb=$(ls "$out"/cpack/vividreelstacker_*.deb)

status=0
# Mode, owner and name of every entry; the archive's root entry "./",
# which dpkg-deb writes and cpack does not, is no file of the package.
files() { dpkg-deb -c "$1" | awk '$6 != "./" { $3 = $4 = $5 = ""; print }' | sort; }
echo
echo "== files: $(basename "$cdeb") (cpack) against $(basename "$deb") (dpkg-buildpackage)"
if diff <(files "$cdeb") <(files "$deb"); then
  echo "the same $(files "$deb" | wc -l) entries"
else
  status=1
fi
echo
echo "== control fields"
for field in Package Version Architecture Section Priority Maintainer Depends Recommends Description; do
  a=$(dpkg-deb -f "$cdeb" "$field")
  b=$(dpkg-deb -f "$deb" "$field")
  if [ "$a" = "$b" ]; then
    echo "$field: the same"
  else
    printf '%s differs:\n  cpack:             %s\n  dpkg-buildpackage: %s\n' "$field" "$a" "$b"
    status=1
  fi
done
for d in "$cdeb" "$deb"; do
  for mode in "" --pedantic; do
    echo
    echo "== lintian -I ${mode:+$mode }$(basename "$(dirname "$d")")/$(basename "$d")"
    found=$(lintian -I $mode --tag-display-limit 0 --fail-on none "$d")
    if [ -n "$found" ]; then
      echo "$found"
      status=1
    else
      echo "(nothing)"
    fi
  done
done
exit $status
