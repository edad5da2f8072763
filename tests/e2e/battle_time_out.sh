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

from tracecheck import ATTACKS, FIRST, attack_spans, check, check_time_outs, finish, read

lines = read(sys.argv[1])

# Each attack on Normal with its seconds and exit mode: a run of s seconds fights from its
# first frame F to F + 60 s - 2 (timer 60 s - 1 after that frame), then pauses 240 frames
# when the boss flies off (exit mode above 0), else 120, and the next attack starts on the
# frame after.
LAST = len(ATTACKS) - 1
spans = attack_spans(lines)
check_time_outs(lines, spans, 1)
starts, ends, order = spans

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
