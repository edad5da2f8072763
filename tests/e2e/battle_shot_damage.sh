#!/usr/bin/env bash
# A battle in which the ship stays under the boss and holds Shot: normal attack 1 loses hit
# points to the shots, with the hit sounds, and ends by damage long before its 30 seconds
# run out. The run uses --invincible so that deaths (which move the ship and stop its fire)
# don't interfere.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_shot_damage"
rm -rf "$out" && mkdir -p "$out"
battle "$out" run 781 shoot-boss.txt --invincible

python3 - "$out/run.jsonl" <<'PY'
import sys

from tracecheck import check, fail, finish, read

lines = read(sys.argv[1])

FIRST = 303  # normal attack 1's first frame (timer 0 when it runs, 1 on the line)
battle = [l for l in lines if "boss" in l]
first = next(l for l in battle if l["boss"]["phase"] == 1)
check(first["f"] == FIRST, f"normal attack 1 starts on frame {first['f']}, not {FIRST}")
check(first["boss"]["attackIndex"] == 0 and first["boss"]["maxHp"] == 27500, "the first attack is not normal attack 1")

# From the first frame to the one on which attack 1 ends: hit points fall only, and each fall
# comes with hit.wav, or final_hit.wav once they are below a tenth of 27500.
prev = first["boss"]["hp"]
# The ship sees the boss as the previous frame left it, between attacks: no damage yet.
check(prev == 27500, f"damage in the first fighting frame: hp {prev}")
check(lines[FIRST + 5 - 1]["boss"]["hp"] < 27500, "no damage by the sixth fighting frame")
end = None
for l in battle[battle.index(first) + 1:]:
    b, snd = l["boss"], l["snd"]
    if b["hp"] > prev:
        fail(f"frame {l['f']}: hit points rose from {prev} to {b['hp']}")
    if b["hp"] < prev:
        want = "./dat/se/final_hit.wav" if b["hp"] < 2750 else "./dat/se/hit.wav"
        check(want in snd, f"frame {l['f']}: hp {prev} -> {b['hp']} without {want} ({snd})")
    else:
        check("./dat/se/hit.wav" not in snd and "./dat/se/final_hit.wav" not in snd,
              f"frame {l['f']}: a hit sound without damage")
    prev = b["hp"]
    if b["attackIndex"] == 1:
        end = l
        break
    check(b["phase"] == 1, f"frame {l['f']}: attack 1 left the fight without ending")

if end is None:
    fail("normal attack 1 never ended")
else:
    b = end["boss"]
    seconds = (end["f"] - FIRST) / 60
    print(f"normal attack 1 beaten on frame {end['f']}, {seconds:.1f} s in, with {b['timeLeft']} s left")
    check(b["hp"] == 0 and b["phase"] == 0 and b["timer"] == -240, f"frame {end['f']}: not the pause after attack 1: {b}")
    # Ended by damage: seconds were still left, and well before the 30 s.
    check(b["timeLeft"] >= 15, f"only {b['timeLeft']} s were left when attack 1 ended")
    check(seconds < 15, f"attack 1 took {seconds:.1f} s")
    check(end["player"]["lives"] == 3, "the invincible ship lost a life")

finish()
PY
echo "battle shot damage: ok"
