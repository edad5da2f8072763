#!/usr/bin/env bash
# An invincible ship that holds no key through a whole battle on Hard: every attack runs out of
# time, the graph card and the final card play their whole time, and the game is back on the
# main menu after the clear; the pools are traced on a few frames of the last two cards
# (whole-battle.py says what is checked). About 33100 frames.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_whole_hard"
rm -rf "$out" && mkdir -p "$out"
last_cards_windows 2 540  # the winter beam lives 540 frames on Hard
battle "$out" run 33200 "hard.txt" --invincible "${windows[@]}"
python3 "$SOURCE_DIR/tests/e2e/whole-battle.py" "$out/run.jsonl" 2 || fail "whole battle on Hard"
echo "whole battle on Hard: ok"
