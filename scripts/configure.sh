#!/usr/bin/env bash
# Configures a build folder (default build/) the one way ./play and ./check both use, so that
# running one after the other rebuilds nothing: Release, warnings as errors. With --game (./play)
# the tests are left out, and GoogleTest with them; without it (./check) they are built.
# Further options are passed on to cmake.
#   scripts/configure.sh [--game] [DIR] [CMAKE-OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
tests=ON
if [[ ${1:-} == --game ]]; then
  tests=OFF
  shift
fi
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRITOU_WERROR=ON -DKIRITOU_TESTS=$tests "$@" >/dev/null
