#!/usr/bin/env bash
# An invincible ship that holds no key through the spring card, normal attack 3, the summer
# card and normal attack 4, on each difficulty: each runs out of time on its frames with its
# season picture; the volleys come on their frames (flowers counted over the whole card, the
# first rings of the sun, the charm spirals with their rests); the first volleys, one busy
# summer stretch and the sun are traced in full, and no ray of the summer card is ever found
# near the ship. The Hard run, the busiest, is made again up to the summer card's busy stretch
# and traces the same bytes. About 14000 frames a run.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_spring_summer"
rm -rf "$out" && mkdir -p "$out"

frames=13800
# The first frame of normal attack 1 is 242 (inputs/to-battle.txt); slots 2 to 5 start 3958,
# 6897, 8816 and 11755 frames later, whatever the difficulty (the pauses and time limits are
# the same on all three).
windows=(--trace-bullets-frames 4200-4201 --trace-bullets-frames 7139-7140 --trace-bullets-frames 7319-7350
         --trace-bullets-frames 9237-9240 --trace-bullets-frames 10600-10602 --trace-bullets-frames 11997-11998)
run() {  # run NAME RIGHT_PRESSES [FRAMES]
  local name=$1 rights=$2 count=${3:-$frames}
  grep -v ' right' "$inputs/to-battle.txt" >"$out/$name.menu"
  for ((k = 0; k < rights; ++k)); do echo "$((50 + 4 * k)) right" >>"$out/$name.menu"; done
  "$runner" --frames "$count" --seed 1 --dat "$BUILD_DIR" --input "$out/$name.menu" --trace "$out/$name.jsonl" \
    --invincible "${windows[@]}" 2>"$out/$name.err" || fail "$name: runner exited with $? ($(cat "$out/$name.err"))"
}
run easy 0
run normal 1
run hard 2
# Again through the busy summer stretch: the same bytes.
run hard-again 2 10700
head -n 10700 "$out/hard.jsonl" | cmp - "$out/hard-again.jsonl" || fail "two Hard runs with the same seed traced differently"

python3 - "$out" <<'PY'
import json, math, sys

out = sys.argv[1]
failures = []
def check(ok, what):
    if not ok and len(failures) < 30:
        failures.append(what)

START = {2: 4200, 3: 7139, 4: 9058, 5: 11997}
SECONDS = {2: 45, 3: 30, 4: 45, 5: 30}
SEASON = {2: 0, 3: -1, 4: 1, 5: -1}
SHOT1 = "./dat/se/enemy_shot1.wav"

for difficulty, name in enumerate(["easy", "normal", "hard"]):
    lines = [json.loads(l) for l in open(f"{out}/{name}.jsonl")]
    at = lambda f: lines[f - 1]
    def slot_frames(slot):
        return range(START[slot], START[slot] + 60 * SECONDS[slot] - 1)
    # Every slot runs out of time on its frames, with its season picture on every frame.
    for slot, start in START.items():
        first, last = at(start)["boss"], at(start + 60 * SECONDS[slot] - 2)["boss"]
        check(first["attackIndex"] == slot and first["phase"] == 1 and first["timer"] == 1,
              f"{name}: slot {slot} does not start on frame {start}: {first}")
        check(at(start - 1)["boss"]["phase"] == 0, f"{name}: slot {slot} started before frame {start}")
        check(last["timeLeft"] == 0 and last["hp"] == 0 and last["phase"] == 0,
              f"{name}: slot {slot} does not time out on its last frame: {last}")
        textures = {at(f)["boss"]["spellTexture"] for f in slot_frames(slot)}
        check(textures == {SEASON[slot]}, f"{name}: slot {slot} shows season pictures {textures}")
    check(all(l["player"]["lives"] == 3 for l in lines[START[2]:]), f"{name}: the invincible ship lost a life")

    # Spring: a flower every 20, 12 or 8 frames from the first, drawn after the hop of that frame.
    every = [20, 12, 8][difficulty]
    flowers = [f - START[2] for f in slot_frames(2) for m, _ in at(f)["rand"] if m == 72200]
    check(flowers == list(range(0, 60 * 45 - 1, every)), f"{name}: flowers at t {flowers[:5]}...")
    l = at(START[2])
    check([m for m, _ in l["rand"]] == [2000, 1000, 72200, 1000, 62832], f"{name}: spring first draws {l['rand']}")
    drops = l["bullets"]
    check([b[0] for b in drops] == [1, 2, 3, 4, 5], f"{name}: the first flower's drops are {[b[0] for b in drops]}")
    check(all(b[1:4] == [1, 15, 2] and b[10:] == [1, 0, 100] for b in drops), f"{name}: drops {drops}")

    # Normal attack 3: the sun where the boss stood; the first volley at the first multiple of
    # the interval from 180, from the sun, rain rings and sparks.
    interval, ring, layers, first = [(90, 12, 1, 180), (70, 16, 2, 210), (50, 20, 3, 200)][difficulty]
    l = at(START[3])
    boss = at(START[3])["boss"]
    check(l["familiars"] == [[0, 1, 0, boss["x"], boss["y"], 0]], f"{name}: the sun {l['familiars']} (boss {boss})")
    volleys = [f - START[3] for f in slot_frames(3) if SHOT1 in at(f)["snd"]]
    check(volleys == list(range(first, 60 * 30 - 1, interval)), f"{name}: sun volleys at t {volleys}")
    l = at(START[3] + first)
    kinds = sorted(b[2] for b in l["bullets"])
    check(kinds == [2] * ring + [9] * (ring * layers), f"{name}: first sun volley kinds {kinds}")

    # Summer: a ring of n rays every frame from t 180 with its sound; the first is tagged to turn
    # into grains, the next not. No ray is ever 90 pixels or less from the ship after a frame
    # (one frame of motion inside the 100-pixel circle at most).
    n = [16, 28, 40][difficulty]
    rings = [f - START[4] for f in slot_frames(4) if SHOT1 in at(f)["snd"]]
    check(rings == list(range(180, 60 * 45 - 1)), f"{name}: summer rings at t {rings[:3]}...{rings[-3:]}")
    check(len(at(START[4] + 180)["bullets"]) == n and all(b[2] == 16 and b[11] == 1 for b in at(START[4] + 180)["bullets"]),
          f"{name}: first summer ring")
    check(sorted(b[11] for b in at(START[4] + 181)["bullets"]) == [0] * n + [1] * n, f"{name}: second summer ring")
    busy = at(10601)
    px, py = busy["player"]["x"], busy["player"]["y"]
    near = [b for b in busy["bullets"] if b[2] == 16 and math.hypot(b[4] - px, b[5] - py) <= 90]
    check(not near, f"{name}: rays next to the ship {near[:3]}")
    check(any(b[2] == 18 and b[11] == -1 for b in busy["bullets"]), f"{name}: no grains in the busy stretch")
    print(f"{name}: {len(busy['bullets'])} bullets in flight in the summer card at frame 10601")

    # Normal attack 4: a volley every 6 frames in 0-239 and 300-539 of each 600, none in the rests.
    volleys = [f - START[5] for f in slot_frames(5) if SHOT1 in at(f)["snd"]]
    want = [t for t in range(0, 60 * 30 - 1, 6) if t % 600 < 240 or 300 <= t % 600 < 540]
    check(volleys == want, f"{name}: charm volleys at t {volleys[:5]}...")
    arms, lay = [(3, 2), (4, 3), (5, 4)][difficulty]
    charms = at(START[5])["bullets"]
    check(len(charms) == arms * lay and all(b[2] == 13 for b in charms), f"{name}: first charm volley {charms[:2]}")
    check(all(("bullets" in l) == (l["f"] in range(4200, 4202) or l["f"] in range(10600, 10603) or
                                   l["f"] in range(7139, 7141) or l["f"] in range(7319, 7351) or
                                   l["f"] in range(9237, 9241) or l["f"] in range(11997, 11999))
              for l in lines[241:]), f"{name}: bullets traced outside the windows")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY
echo "battle spring and summer: ok"
