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
