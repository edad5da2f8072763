#!/usr/bin/env bash
# Practice of one attack: with --attack 1 the battle on Normal starts at normal attack 2. From
# its first battle frame on the trace shows slot 1 and never slot 0: the boss flies in from
# above as at any battle start, in its spring costume, slot 1 begins on frame 303 with its own
# seconds and hit points and its first volley, times out, and the battle goes on to slot 2.
# Both programs refuse a slot outside 0..10 as bad usage.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_practice"
rm -rf "$out" && mkdir -p "$out"
battle "$out" run 2300 "" --invincible --attack 1 --screenshot 400:"$out/slot1.png"

python3 - "$out/run.jsonl" <<'PY'
import sys

from tracecheck import check, finish, read

lines = read(sys.argv[1])
FIRST = 303  # as for normal attack 1 in a whole battle: the same fly-in and conversation before it
battle = [l for l in lines if "boss" in l]
check(battle and battle[0]["f"] == 61, f"the battle starts on frame {battle and battle[0]['f']}")
start = battle[0]["boss"]
want = dict(attackIndex=1, costume=0, x=336, y=-300, timer=-180, phase=0, exitMode=100)
check({k: start[k] for k in want} == want, f"frame 61: {start}")
check(all(l["boss"]["attackIndex"] >= 1 for l in battle), "slot 0 shows in the trace")

fight = next((l for l in battle if l["boss"]["phase"] == 1), None)
check(fight is not None and fight["f"] == FIRST, f"the first fighting frame is {fight and fight['f']}")
if fight:
    b = fight["boss"]
    check((b["attackIndex"], b["timeLeft"], b["maxHp"], b["x"], b["y"]) == (1, 30, 20000, 336, 150),
          f"frame {FIRST}: {b}")
    # Normal attack 2 tosses its first three barriers at once: vx, vy and tag each.
    check([m for m, _ in fight["rand"]] == [400, 300, 2000] * 3, f"frame {FIRST}: rand {fight['rand']}")
    check("./dat/se/enemy_shot1.wav" in fight["snd"], f"frame {FIRST}: sounds {fight['snd']}")

# Slot 1 times out after 30 s (exit mode 0: a 120-frame pause) and slot 2 follows.
end = FIRST + 60 * 30 - 2
check(lines[end - 1]["boss"]["attackIndex"] == 2 and lines[end - 2]["boss"]["attackIndex"] == 1,
      f"slot 1 does not end on frame {end}")
check(lines[end + 121 - 1]["boss"]["phase"] == 1 and lines[end + 121 - 1]["boss"]["maxHp"] == 50000,
      f"slot 2 does not start on frame {end + 121}")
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
