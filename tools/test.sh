#!/usr/bin/env bash
# Installs what is missing, builds everything (the programs, every test and
# benchmark: the target reel_checks), and runs every test.
#
# SANITIZE=1 builds into build-asan/ (or $BUILD_DIR) with AddressSanitizer and
# UBSan and runs the suite there; a sanitizer finding fails its test. Findings
# inside third-party libraries are suppressed in tools/sanitizers/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"
if [ "${SANITIZE:-0}" = 1 ]; then
  export BUILD_DIR=${BUILD_DIR:-$root/build-asan}
  export JOBS=${JOBS:-3}
  # Configured once here; build.sh keeps the cached options.
  cmake -S "$root" -B "$BUILD_DIR" -DREELSTACKER_SANITIZE=ON -DREELSTACKER_BUILD_BENCH=OFF >/dev/null
  bash "$root/tools/build.sh" --target reel_checks
  san=$root/tools/sanitizers
  # Qt WebEngine frees some of its objects through a base type of another
  # size, inside its own code; that check cannot be narrowed to a library.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-new_delete_type_mismatch=0:detect_leaks=1:strict_string_checks=1:check_initialization_order=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$san/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$san/ubsan.supp}
else
  bash "$root/tools/build.sh" --target reel_checks
fi
build=${BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
