#!/usr/bin/env bash
# Whole runs of the headless runner built with the address and undefined-behaviour sanitizers
# (build-sanitize, KIRITOU_SANITIZE=ON): per difficulty and seed, FRAMES frames of random keys
# from scripts/random-keys.py with a mortal ship, so that it moves, shoots, focuses, bombs, dies,
# abandons battles with Escape and walks the menus after. Any sanitizer report (memory fault,
# leak of ours, undefined behaviour) ends the runner with a nonzero status and fails the script.
#
# usage: scripts/sanitized-battles.sh [FRAMES [SEEDS]]
#   ./check runs the short default, 1200 frames with seed 1 per difficulty; a longer sweep:
#   scripts/sanitized-battles.sh 36000 "1 2 3 4 5"   (15 runs of ten minutes of play each)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1200}
seeds=${2:-1}
build=${BUILD:-build-sanitize}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIRITOU_WERROR=ON -DKIRITOU_SANITIZE=ON >/dev/null
cmake --build "$build" --target kiritou-headless
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
for seed in $seeds; do
  for difficulty in 0 1 2; do
    name="difficulty $difficulty, seed $seed"
    scripts/random-keys.py "$difficulty" "$seed" "$frames" >"$tmp/keys.txt"
    started=$SECONDS
    set +e
    timeout 1800 "$build/kiritou-headless" --frames "$frames" --seed "$seed" --dat "$build" \
      --input "$tmp/keys.txt" --trace "$tmp/trace.jsonl" 2>"$tmp/err"
    status=$?
    set -e
    # What the run went through, from the trace: deaths (the ship respawning or the game over)
    # and bombs (the beam switched on).
    seen=$(python3 -c 'import json, sys
deaths = bombs = 0
state, beam = 1, False
for line in open(sys.argv[1]):
    p = json.loads(line).get("player")
    if not p:
        state, beam = 1, False
        continue
    deaths += p["state"] != state and p["state"] in (2, -1)
    bombs += p["beamOn"] and not beam
    state, beam = p["state"], p["beamOn"]
print(f"{deaths} deaths, {bombs} bombs")' "$tmp/trace.jsonl" 2>/dev/null || echo "no trace")
    if [[ $status != 0 ]]; then
      echo "sanitized-battles: $name: status $status after $((SECONDS - started)) s; the end of its stderr:" >&2
      tail -n 60 "$tmp/err" >&2
      failed=1
    else
      echo "sanitized-battles: $name: $frames frames in $((SECONDS - started)) s, clean: $seen"
    fi
  done
done
exit $failed
