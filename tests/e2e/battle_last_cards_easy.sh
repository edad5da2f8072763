#!/usr/bin/env bash
# An invincible ship that holds no key on Easy from the graph card (--attack its slot) to the end of the
# battle: both cards play their whole time, and the game is back on the main menu after the
# clear; the pools are traced on a few frames of the two cards (whole-battle.py says what is
# checked). battle_whole_hard.sh plays the whole battle, on Hard. About 10450 frames.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_last_cards_easy"
rm -rf "$out" && mkdir -p "$out"
slot=$(attacks slot "curve graph")
graph=$(attacks first-frame 0 "curve graph" "$slot")  # the graph card's first frame
final=$(attacks first-frame 0 "season familiars" "$slot")  # the final card's first frame
life=300  # the winter beam's life
windows=()
for f in $graph $((graph + 300)) $final $((final + 600)) $((final + 690)) $((final + 780)) \
         $((final + 580 + life)) $((final + 600 + life)) $((final + 4320)); do
  windows+=(--trace-bullets-frames $f-$f)
done
battle "$out" run 10500 "easy.txt" --invincible --attack "$slot" "${windows[@]}"
python3 "$SOURCE_DIR/tests/e2e/whole-battle.py" "$out/run.jsonl" 0 "$slot" || fail "the last two cards on Easy"
echo "the last two cards on Easy: ok"
