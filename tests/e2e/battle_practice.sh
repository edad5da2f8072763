#!/usr/bin/env bash
# Practice of one attack: with --attack and the slot of normal attack 2 (barrier toss) the
# battle on Normal starts at it. From its first battle frame on the trace shows that slot and
# never an earlier one: the boss flies in from above as at any battle start, in the costume of
# that slot, the attack begins on frame 303 with its own seconds and hit points and its first
# volley, times out, and the battle goes on to the next slot.
# Both programs refuse a slot outside 0..10 as bad usage.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_practice"
rm -rf "$out" && mkdir -p "$out"
slot=$(attacks slot "barrier toss")
battle "$out" run 2300 "" --invincible --attack "$slot" --screenshot 400:"$out/slot$slot.png"

python3 - "$out/run.jsonl" <<'PY'
import sys

from tracecheck import EXITS, HP, SLOT, check, costume, finish, read, seconds

lines = read(sys.argv[1])
FIRST = 303  # as for normal attack 1 in a whole battle: the same fly-in and conversation before it
PRACTISED = SLOT["barrier toss"]
NEXT = PRACTISED + 1
SECONDS = seconds(1)[PRACTISED]
battle = [l for l in lines if "boss" in l]
check(battle and battle[0]["f"] == 61, f"the battle starts on frame {battle and battle[0]['f']}")
start = battle[0]["boss"]
want = dict(attackIndex=PRACTISED, costume=costume(PRACTISED), x=336, y=-300, timer=-180, phase=0, exitMode=100)
check({k: start[k] for k in want} == want, f"frame 61: {start}")
check(all(l["boss"]["attackIndex"] >= PRACTISED for l in battle), "an earlier slot shows in the trace")

fight = next((l for l in battle if l["boss"]["phase"] == 1), None)
check(fight is not None and fight["f"] == FIRST, f"the first fighting frame is {fight and fight['f']}")
if fight:
    b = fight["boss"]
    check((b["attackIndex"], b["timeLeft"], b["maxHp"], b["x"], b["y"]) == (PRACTISED, SECONDS, HP[PRACTISED], 336, 150),
          f"frame {FIRST}: {b}")
    # Normal attack 2 tosses its first three barriers at once: vx, vy and tag each.
    check([m for m, _ in fight["rand"]] == [400, 300, 2000] * 3, f"frame {FIRST}: rand {fight['rand']}")
    check("./dat/se/enemy_shot1.wav" in fight["snd"], f"frame {FIRST}: sounds {fight['snd']}")

# The attack times out after its seconds (then a pause of 120 frames, or 240 if the boss leaves)
# and the next slot follows with its own hit points.
end = FIRST + 60 * SECONDS - 2
pause = 241 if EXITS[PRACTISED] > 0 else 121
check(lines[end - 1]["boss"]["attackIndex"] == NEXT and lines[end - 2]["boss"]["attackIndex"] == PRACTISED,
      f"slot {PRACTISED} does not end on frame {end}")
check(lines[end + pause - 1]["boss"]["phase"] == 1 and lines[end + pause - 1]["boss"]["maxHp"] == HP[NEXT],
      f"slot {NEXT} does not start on frame {end + pause}")
finish()
PY

# Bad slots: status 2 and the reason, before any window opens.
refuses() {  # PROGRAM ARGS...
  local program=$1 status
  shift
  set +e
  "$BUILD_DIR/$program" "$@" >/dev/null 2>"$out/err"
  status=$?
  set -e
  [[ $status == 2 ]] || fail "$program $*: exit status $status, want 2"
  grep -q -- "--attack wants an attack slot from 0 to 10" "$out/err" || fail "$program $*: $(cat "$out/err")"
}
for slot in 11 -1 x; do
  refuses kiritou-headless --frames 5 --attack "$slot"
  refuses kiritou --attack "$slot"
done
echo "battle practice: ok"
