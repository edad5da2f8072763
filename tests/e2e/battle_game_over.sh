#!/usr/bin/env bash
# A battle on Normal with no key held ends in a game over: four deaths, each with the death
# sound, the ship put back at the bottom with its bombs refilled and 420 frames of
# invincibility; the fourth leaves no life and the game is back on the main menu exactly 60
# frames later, with the menu music.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_game_over"
rm -rf "$out" && mkdir -p "$out"
battle "$out" run 4000 ""

python3 - "$out/run.jsonl" <<'PY'
import sys

from tracecheck import check, fail, finish, read

lines = read(sys.argv[1])

DEATH = "./dat/se/char_death.wav"
deaths, prev = [], None
for l in lines:
    p = l.get("player")
    if p is None:
        prev = None
        continue
    if prev is not None and p["lives"] != prev["lives"]:
        deaths.append(l)
        check(p["lives"] == prev["lives"] - 1, f"frame {l['f']}: lives {prev['lives']} -> {p['lives']}")
        # Only an alive ship past its invincibility dies.
        check(prev["state"] == 1 and prev["invincibleTimer"] <= 0,
              f"frame {l['f']}: died while state {prev['state']}, invincible {prev['invincibleTimer']}")
    check((DEATH in l["snd"]) == (prev is not None and p["lives"] != prev["lives"]),
          f"frame {l['f']}: death sound {l['snd']} without a death, or a death without it")
    prev = p

check([d["player"]["lives"] for d in deaths] == [2, 1, 0, -1],
      f"lives after the deaths: {[d['player']['lives'] for d in deaths]}")
for d in deaths:
    p = d["player"]
    over = p["lives"] < 0
    want = dict(state=-1 if over else 2, x=336, y=820 if over else 670, bombs=2, invincibleTimer=420,
                lockTimer=-150, beamOn=False)
    got = {k: p[k] for k in want}
    check(got == want, f"frame {d['f']}: after the death {got}, want {want}")
    check(d["snd"].count(DEATH) == 1, f"frame {d['f']}: death sound {d['snd'].count(DEATH)} times")
    check(not over or p["shots"] == 0, f"frame {d['f']}: shots left after the game over")

if len(deaths) == 4:
    last = deaths[-1]["f"]
    menu = next((l for l in lines if l["f"] > last and l["screen"] == 10), None)
    check(menu is not None and menu["f"] == last + 60,
          f"back on the menu on frame {menu and menu['f']}, expected {last + 60}")
    check(all(l["screen"] == 100 for l in lines[61:last + 59]), "the battle was left before the game over")
    check(all(l["player"]["y"] == 820 and l["player"]["state"] == -1 for l in lines[last - 1:last + 60]),
          "the ship moved or revived during the game-over delay")
    if menu:
        check("./dat/music/0_0.mp3" in menu["snd"], f"no menu music when leaving ({menu['snd']})")
        check("player" not in lines[menu["f"]], "a battle still traced on the menu")
    print("deaths on frames", [d["f"] for d in deaths], "menu on frame", menu and menu["f"])

finish()
PY
echo "battle game over: ok"
