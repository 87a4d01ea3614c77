#!/usr/bin/env bash
# Builds the load probe against the catalogue core of a commit, for
# bench_Catalogue --compare=NAME=PROGRAM:
#   bench/probe/build-probe.sh COMMIT [OUT_DIR]
# The commit is checked out in a worktree under OUT_DIR (default
# /tmp/reel-probe-COMMIT) and its core built in Release, as the program
# ships; prints the probe's path.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
commit=$1
out=${2:-/tmp/reel-probe-$commit}
src=$out/src
if [ ! -d "$src" ]; then
  git -C "$root" worktree add --detach "$src" "$commit" >/dev/null
fi
BUILD_TYPE=Release BUILD_DIR="$out/build" JOBS=${JOBS:-3} bash "$src/tools/build.sh" --target reelcore >/dev/null
cmake -S "$root/bench/probe" -B "$out/probe" -DREEL_ROOT="$src" -DREEL_BUILD="$out/build" >/dev/null
cmake --build "$out/probe" >/dev/null
echo "$out/probe/load_probe"
