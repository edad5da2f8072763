#!/usr/bin/env bash
# A kill at any moment of writing never leaves a damaged file: the writer of replays, settings
# and records (the game's own classes) killed with SIGKILL at 220 random moments, and after each
# kill every settings and records file whole and every replay playing to its last whole line.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$(pwd)}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$SOURCE_DIR/scripts/kill-while-writing.py" "$BUILD_DIR/fault-writer" "$out" 220
