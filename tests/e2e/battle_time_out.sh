#!/usr/bin/env bash
# An invincible ship that holds no key after the conversation through a whole battle on Normal: every attack runs out
# of time, in table order, with the pauses between them; after the last the defeat sequence
# plays and the game is back on the main menu 300 frames after it began. About 32550 frames;
# some 20 s on one core.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_time_out"
rm -rf "$out" && mkdir -p "$out"
battle "$out" run 32600 "" --invincible

python3 - "$out/run.jsonl" <<'PY'
import sys

from tracecheck import ATTACKS, EXITS, FIRST, check, fail, finish, read, seconds

lines = read(sys.argv[1])

# Seconds on Normal and exit modes of the attacks; a run of s seconds fights from its
# first frame F to F + 60 s - 2 (timer 60 s - 1 after that frame), then pauses 240 frames
# when the boss flies off (exit mode above 0), else 120, and the next attack starts on the
# frame after.
SECONDS = seconds(1)
LAST = len(ATTACKS) - 1

# Where each attack starts and ends, from the trace.
starts, ends, order = {}, {}, []
prev = None
for l in lines:
    b = l.get("boss")
    if b is None:
        prev = None
        continue
    if prev is not None:
        if b["attackIndex"] < prev["attackIndex"]:
            fail(f"frame {l['f']}: attackIndex went back to {b['attackIndex']}")
        if prev["phase"] == 0 and b["phase"] in (1, 2):
            starts[b["attackIndex"]] = l
            order.append(b["attackIndex"])
        if prev["phase"] in (1, 2) and b["phase"] in (0, 10):
            ends[prev["attackIndex"]] = l
        check(l["player"]["lives"] == 3, f"frame {l['f']}: the invincible ship lost a life")
        check(b["hp"] in (b["maxHp"], 0), f"frame {l['f']}: damage without shots")
    prev = b
check(order == list(range(len(ATTACKS))), f"attacks ran in the order {order}")

expected = FIRST
for slot in range(len(ATTACKS)):
    s, e = starts.get(slot), ends.get(slot)
    if s is None or e is None:
        fail(f"attack {slot} did not run to its end")
        break
    check(s["f"] == expected, f"attack {slot} starts on frame {s['f']}, expected {expected}")
    check(s["boss"]["timeLeft"] == SECONDS[slot], f"attack {slot} has {s['boss']['timeLeft']} s")
    check(s["boss"]["exitMode"] == EXITS[slot], f"attack {slot} has exit mode {s['boss']['exitMode']}")
    end = s["f"] + 60 * SECONDS[slot] - 2
    check(e["f"] == end, f"attack {slot} ends on frame {e['f']}, expected {end}")
    # Time-out: the seconds ran out, the hit points were never touched.
    check(e["boss"]["timeLeft"] == 0 and e["boss"]["hp"] == 0, f"attack {slot} ends with {e['boss']}")
    check(lines[e["f"] - 2]["boss"]["hp"] == lines[e["f"] - 2]["boss"]["maxHp"], f"attack {slot} was damaged")
    expected = end + (241 if EXITS[slot] > 0 else 121)

# The end: Defeated on the last attack's end frame D, clearing from D + 1 (timer 0), and the
# driver's -999 at clearing timer 300 sends the screen back to the menu on D + 301.
last = ends.get(LAST)
if last:
    d = last["f"]
    check(last["boss"]["phase"] == 10, f"frame {d}: phase {last['boss']['phase']} after the last attack")
    clear = lines[d]  # frame d + 1
    check(clear["boss"]["phase"] == 20 and clear["boss"]["timer"] == 0, f"frame {d + 1}: {clear['boss']}")
    check("./dat/se/boss_death.wav" in clear["snd"], f"frame {d + 1}: no defeat sound ({clear['snd']})")
    menu = next((l for l in lines if l["f"] > d and l["screen"] == 10), None)
    check(menu is not None and menu["f"] == d + 301,
          f"back on the menu on frame {menu and menu['f']}, expected {d + 301}")
    check(all(l["screen"] == 100 for l in lines[FIRST - 1:d + 300]), "the battle screen was left early")
    if menu:
        check(menu["boss"]["timer"] == 300 and menu["boss"]["phase"] == 0, f"leaving frame: {menu['boss']}")
        check("./dat/music/0_0.mp3" in menu["snd"], f"no menu music on the leaving frame ({menu['snd']})")
        print(f"battle over on frame {menu['f']}")

finish()
PY
echo "battle time-out: ok"
