# Shared by battle_spring_summer_*.sh (sourced, not a test of its own): an invincible ship that
# holds no key after the conversation, through the spring card, normal attack 3, the summer
# card and normal attack 4. Each runs out of time on its frames with its season picture; the
# volleys come on their frames (flowers counted over the whole card, the sun's first rings, the
# charm spirals with their rests); the first volleys, the sun and one busy summer stretch are
# traced in full, and no ray of the summer card is ever found next to the ship. About 14000
# frames a run, so each difficulty is a test of its own.
source "$(dirname "${BASH_SOURCE[0]}")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_spring_summer"
mkdir -p "$out"

# Normal attack 1 starts on frame 303 (inputs/to-battle.txt, then the conversation read with
# left Control held); slots 2 to 5 start 3958, 6897, 8816 and 11755 frames later, whatever the
# difficulty (the pauses and time limits are the same on all three).
first=303
spring=$((first + 3958)) sun=$((first + 6897)) summer=$((first + 8816)) charms=$((first + 11755))
frames=$((charms + 1805))
busy=$((summer + 1543))  # well into the summer card, with thousands of rays in flight
windows=(--trace-bullets-frames $spring-$((spring + 1)) --trace-bullets-frames $sun-$((sun + 1))
         --trace-bullets-frames $((sun + 180))-$((sun + 211)) --trace-bullets-frames $((summer + 179))-$((summer + 182))
         --trace-bullets-frames $((busy - 1))-$((busy + 1)) --trace-bullets-frames $charms-$((charms + 1)))
# run NAME RIGHT_PRESSES [FRAMES]: the difficulty chosen with that many presses of Right.
run() {
  local name=$1 rights=$2 count=${3:-$frames}
  grep -v ' right' "$inputs/to-battle.txt" >"$out/$name.menu"
  for ((k = 0; k < rights; ++k)); do echo "$((50 + 4 * k)) right" >>"$out/$name.menu"; done
  cat "$inputs/read-conversation.txt" >>"$out/$name.menu"
  "$runner" --frames "$count" --seed 1 --dat "$BUILD_DIR" --input "$out/$name.menu" --trace "$out/$name.jsonl" \
    --invincible "${windows[@]}" 2>"$out/$name.err" || fail "$name: runner exited with $? ($(cat "$out/$name.err"))"
}
# check_run NAME DIFFICULTY: the trace of `run NAME` against what that difficulty must do.
check_run() {
  python3 - "$out/$1.jsonl" "$2" $spring $sun $summer $charms $busy <<'PY'
import json, math, sys

SPRING, SUN, SUMMER, CHARMS, BUSY = map(int, sys.argv[3:])
failures = []
def check(ok, what):
    if not ok and len(failures) < 30:
        failures.append(what)

START = {2: SPRING, 3: SUN, 4: SUMMER, 5: CHARMS}
SECONDS = {2: 45, 3: 30, 4: 45, 5: 30}
SEASON = {2: 0, 3: -1, 4: 1, 5: -1}
SHOT1 = "./dat/se/enemy_shot1.wav"

difficulty = int(sys.argv[2])
name = ["Easy", "Normal", "Hard"][difficulty]
lines = [json.loads(l) for l in open(sys.argv[1])]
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
busy = at(BUSY)
px, py = busy["player"]["x"], busy["player"]["y"]
near = [b for b in busy["bullets"] if b[2] == 16 and math.hypot(b[4] - px, b[5] - py) <= 90]
check(not near, f"{name}: rays next to the ship {near[:3]}")
check(any(b[2] == 18 and b[11] == -1 for b in busy["bullets"]), f"{name}: no grains in the busy stretch")
print(f"{name}: {len(busy['bullets'])} bullets in flight in the summer card at frame {BUSY}")

# Normal attack 4: a volley every 6 frames in 0-239 and 300-539 of each 600, none in the rests.
volleys = [f - START[5] for f in slot_frames(5) if SHOT1 in at(f)["snd"]]
want = [t for t in range(0, 60 * 30 - 1, 6) if t % 600 < 240 or 300 <= t % 600 < 540]
check(volleys == want, f"{name}: charm volleys at t {volleys[:5]}...")
arms, lay = [(3, 2), (4, 3), (5, 4)][difficulty]
charms = at(START[5])["bullets"]
check(len(charms) == arms * lay and all(b[2] == 13 for b in charms), f"{name}: first charm volley {charms[:2]}")
traced = {l["f"] for l in lines if "bullets" in l}
want = {f for a, b in [(SPRING, SPRING + 1), (SUN, SUN + 1), (SUN + 180, SUN + 211), (SUMMER + 179, SUMMER + 182),
                       (BUSY - 1, BUSY + 1), (CHARMS, CHARMS + 1)] for f in range(a, b + 1)}
check(traced == want, f"{name}: bullets traced on {sorted(traced ^ want)[:5]}... beside or outside the windows")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY
}
