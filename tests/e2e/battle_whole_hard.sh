#!/usr/bin/env bash
# An invincible ship that holds no key through a whole battle on Hard: every attack runs out of
# time, the graph card and the final card play their whole time, and the game is back on the
# main menu after the clear; the pools are traced on a few frames of the last two cards
# (whole-battle.py says what is checked). About 33100 frames.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_whole_hard"
rm -rf "$out" && mkdir -p "$out"
graph=$(attacks first-frame 2 "curve graph")  # the graph card's first frame
final=$(attacks first-frame 2 "season familiars")  # the final card's first frame
life=540  # the winter beam's life
windows=()
for f in $graph $((graph + 300)) $final $((final + 600)) $((final + 690)) $((final + 780)) \
         $((final + 580 + life)) $((final + 600 + life)) $((final + 4320)); do
  windows+=(--trace-bullets-frames $f-$f)
done
battle "$out" run 33200 "hard.txt" --invincible "${windows[@]}"
python3 "$SOURCE_DIR/tests/e2e/whole-battle.py" "$out/run.jsonl" 2 || fail "whole battle on Hard"
echo "whole battle on Hard: ok"
