#!/usr/bin/env bash
# A bomb during normal attack 1 on Normal, without Shot: from the bomb frame on, while the beam
# is on, no Active or Faded bullet lives on from one frame to the next (the boss clears them at
# the start of its frame; only a volley fired after the clearing, in that frame, is left), the
# boss loses exactly 100 hit points a frame, the beam ends after 180 frames, and the ship's
# next death refills the stock from 1 to 2. Screenshots of the frames before and during the
# beam are kept in build/e2e/battle_bomb.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_bomb"
rm -rf "$out" && mkdir -p "$out"
battle "$out" run 1011 bomb.txt --trace-bullets --screenshot 460:"$out/before.png" --screenshot 511:"$out/beam.png"

# The beam lights the column above the ship (336, 540), which the bullets only speckle over
# the dark background: pixels with a channel of 160 or more.
# shellcheck disable=SC2046
cc -O1 -o "$out/png-probe" "$SOURCE_DIR/tests/e2e/png-probe.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
before=$("$out/png-probe" "$out/before.png" 300 300 72 200 160)
beam=$("$out/png-probe" "$out/beam.png" 300 300 72 200 160)
(( beam > 14000 && before < 7200 )) || fail "column above the ship: $before lit pixels before the bomb, $beam during the beam"

python3 - "$out/run.jsonl" <<'PY'
import sys

from tracecheck import check, fail, finish, read

lines = read(sys.argv[1])

FIRST, BOMB, VOLLEY = 303, 461, 16  # Normal: 4 arms x 2 layers x 2 spirals
line = lambda f: lines[f - 1]
live = lambda l: [b for b in l["bullets"] if b[1] in (1, 2)]

before = line(BOMB - 1)
check(len(live(before)) > 100 and not before["player"]["beamOn"], f"frame {BOMB - 1}: {len(live(before))} bullets")
check(all(l["boss"]["hp"] == 27500 for l in lines[FIRST - 1:BOMB - 1]), "damage before the bomb without Shot")

p = line(BOMB)["player"]
got = {k: p[k] for k in ("beamOn", "bombs", "lockTimer", "invincibleTimer")}
want = dict(beamOn=True, bombs=1, lockTimer=-240, invincibleTimer=300)
check(got == want, f"frame {BOMB}: {got}, want {want}")
check(line(BOMB)["snd"].count("./dat/se/maspa.mp3") == 1, f"frame {BOMB}: bomb sound {line(BOMB)['snd']}")

beam = [l for l in lines[BOMB - 1:] if l["player"]["beamOn"]]
check([l["f"] for l in beam] == list(range(BOMB, BOMB + 180)), f"beam on frames {beam[0]['f']}..{beam[-1]['f']}")
for l in beam:
    f, b = l["f"], l["boss"]
    bullets = live(l)
    # Attack 1 fires when it runs with timer t % 10 == 0, i.e. on lines showing timer % 10 == 1.
    fired = b["timer"] % 10 == 1
    check(all(x[10] == 1 for x in bullets), f"frame {f}: bullets older than this frame: {[x[10] for x in bullets]}")
    check(len(bullets) == (VOLLEY if fired else 0), f"frame {f}: {len(bullets)} bullets, timer {b['timer']}")
    prev = line(f - 1)["boss"]
    check(prev["phase"] == 1 and b["attackIndex"] == 0, f"frame {f}: the boss is not fighting attack 1")
    check(b["hp"] == prev["hp"] - 100, f"frame {f}: hp {prev['hp']} -> {b['hp']}, not 100 less")
    check(l["player"]["shots"] == 0, f"frame {f}: shots in flight without Shot")

after = line(BOMB + 180)
check(not after["player"]["beamOn"] and after["boss"]["hp"] == 27500 - 18000, f"frame {BOMB + 180}: {after['boss']['hp']} hp")
check(len(live(line(BOMB + 200))) == 2 * VOLLEY, "the two volleys after the beam are not both there")

# The next death refills the bombs to 2.
death = next((l for l in lines[BOMB:] if l.get("player") and l["player"]["lives"] == 2), None)
check(death is not None and death["f"] > BOMB + 300, f"first death on frame {death and death['f']}")
if death:
    check(line(death["f"] - 1)["player"]["bombs"] == 1 and death["player"]["bombs"] == 2,
          f"frame {death['f']}: bombs {line(death['f'] - 1)['player']['bombs']} -> {death['player']['bombs']}")
    print(f"beam frames {BOMB}..{BOMB + 179}, first death on frame {death['f']}")

finish()
PY
echo "battle bomb: ok"
