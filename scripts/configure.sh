#!/usr/bin/env bash
# Configures a build folder (default build/) the one way ./play and ./check both use, so that
# running one after the other rebuilds nothing: Release, warnings as errors. Further options
# are passed on to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRITOU_WERROR=ON "$@" >/dev/null
