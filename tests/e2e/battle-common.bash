# Shared by the battle end-to-end scripts (sourced, not a test of its own): where things are,
# and a runner call that goes through the menus into a battle with a script of battle keys.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
runner="$BUILD_DIR/kiritou-headless"
inputs="$SOURCE_DIR/tests/e2e/inputs"
# The scripts' Python reads the trace with tests/e2e/tracecheck.py.
export PYTHONPATH="$SOURCE_DIR/tests/e2e${PYTHONPATH:+:$PYTHONPATH}"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The battle's attacks as tracecheck.py lists them: `attacks slot NAME` prints an attack's slot,
# `attacks first-frame DIFFICULTY NAME [FIRST_SLOT]` its first frame when every attack before it
# runs out of time.
attacks() { python3 "$SOURCE_DIR/tests/e2e/tracecheck.py" "$@"; }

[[ -x "$runner" ]] || fail "$runner is not built"
# Sounds are reported only when their files load, so the generated dat/ must be there.
[[ -d "$BUILD_DIR/dat" ]] || fail "$BUILD_DIR/dat is missing (the asset generator makes it)"

# battle OUT_DIR NAME FRAMES BATTLE_KEYS [runner options...]: the menu walk of
# inputs/to-battle.txt, the conversation read through with left Control held
# (inputs/read-conversation.txt: normal attack 1 starts on frame 303), then BATTLE_KEYS (files
# under inputs/, space-separated, or "" for none), run with seed 1 for FRAMES frames with the
# trace in OUT_DIR/NAME.jsonl.
battle() {
  local out=$1 name=$2 frames=$3 keys=$4
  shift 4
  cat "$inputs/to-battle.txt" "$inputs/read-conversation.txt" >"$out/$name.keys"
  for k in $keys; do cat "$inputs/$k" >>"$out/$name.keys"; done
  "$runner" --frames "$frames" --seed 1 --dat "$BUILD_DIR" --input "$out/$name.keys" \
    --trace "$out/$name.jsonl" "$@" 2>"$out/$name.err" || fail "$name: runner exited with $? ($(cat "$out/$name.err"))"
}

# last_cards_windows DIFFICULTY LIFE [FIRST_SLOT]: in $windows the runner's options that trace
# the pools on the frames of the graph and final cards whole-battle.py reads, in a battle on
# DIFFICULTY started at FIRST_SLOT (default 0) in which every attack runs out of time; LIFE is
# the winter beam's life on that difficulty.
last_cards_windows() {
  local graph final life=$2
  graph=$(attacks first-frame "$1" "curve graph" "${3:-0}")
  final=$(attacks first-frame "$1" "season familiars" "${3:-0}")
  windows=()
  for f in $graph $((graph + 300)) $final $((final + 600)) $((final + 690)) $((final + 780)) \
           $((final + 580 + life)) $((final + 600 + life)) $((final + 4320)); do
    windows+=(--trace-bullets-frames "$f-$f")
  done
}

# practise_cards NAME DIFFICULTY AGAIN AGAIN_FRAMES WHAT: each attack of $cards (names as
# tracecheck.py lists them) on that difficulty (0 Easy, 1 Normal, 2 Hard), practised from its own
# slot from its first fighting frame $start to its last, bullets traced in its ${windows[name]},
# in $out/slotN.jsonl (N its slot) with out=$BUILD_DIR/e2e/NAME_easy|normal|hard; the attack
# AGAIN is played a second time for AGAIN_FRAMES frames and must trace the same bytes (WHAT
# names it in the failure).
practise_cards() {
  local name=$1 difficulty=$2 again=$3 again_frames=$4 what=$5
  local keys=("easy.txt" "" "hard.txt") names=(easy normal hard)
  out="$BUILD_DIR/e2e/${name}_${names[$difficulty]}"
  rm -rf "$out" && mkdir -p "$out"
  for card in "${cards[@]}"; do
    local options=() slot seconds
    slot=$(attacks slot "$card")
    seconds=$(attacks seconds "$difficulty" "$card")
    for w in ${windows[$card]}; do options+=(--trace-bullets-frames "$w"); done
    battle "$out" "slot$slot" $((start + 60 * seconds - 2)) "${keys[$difficulty]}" --invincible \
      --attack "$slot" "${options[@]}"
    if [[ $card == "$again" ]]; then
      battle "$out" "slot$slot-again" "$again_frames" "${keys[$difficulty]}" --invincible --attack "$slot" "${options[@]}"
      head -n "$again_frames" "$out/slot$slot.jsonl" | cmp - "$out/slot$slot-again.jsonl" ||
        fail "two runs of $what with the same seed traced differently"
    fi
  done
}
