#!/usr/bin/env bash
# An invincible ship that holds no key on Easy from the graph card (--attack its slot) to the end of the
# battle: both cards play their whole time, and the game is back on the main menu after the
# clear; the pools are traced on a few frames of the two cards (whole-battle.py says what is
# checked). battle_whole_hard.sh plays the whole battle, on Hard. About 10450 frames.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_last_cards_easy"
rm -rf "$out" && mkdir -p "$out"
slot=$(attacks slot "curve graph")
last_cards_windows 0 300 "$slot"  # the winter beam lives 300 frames on Easy
battle "$out" run 10500 "easy.txt" --invincible --attack "$slot" "${windows[@]}"
python3 "$SOURCE_DIR/tests/e2e/whole-battle.py" "$out/run.jsonl" 0 "$slot" || fail "the last two cards on Easy"
echo "the last two cards on Easy: ok"
