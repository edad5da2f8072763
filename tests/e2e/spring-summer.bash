# Shared by battle_spring_summer_*.sh (sourced, not a test of its own): the spring card, normal
# attack 3, the summer card and normal attack 4, each practised from its own start (--attack N)
# by an invincible ship that holds no key after the conversation. Each runs out of time on its
# frames with its season picture; the volleys come on their frames (flowers counted over the
# whole card, the sun's first rings, the charm spirals with their rests); the first volleys, the
# sun and one busy summer stretch are traced in full, and no ray of the summer card is ever found
# next to the ship. The summer card is played twice up to its busy stretch and must trace the
# same bytes both times. About 10300 frames a difficulty, so each is a test of its own.
source "$(dirname "${BASH_SOURCE[0]}")/battle-common.bash"

# Whatever the slot, the battle's first fighting frame is 303 (the fly-in, the conversation read
# with left Control held and the boss's opening pause before it), so the four cards start there.
start=303
cards=("rain flower" "sun spark" "rainbow ray" "charm spiral")
busy=$((start + 1543))  # well into the summer card, with thousands of rays in flight
declare -A windows=(
  ["rain flower"]="$start-$((start + 1))"
  ["sun spark"]="$start-$((start + 1)) $((start + 180))-$((start + 211))"
  ["rainbow ray"]="$((start + 179))-$((start + 182)) $((busy - 1))-$((busy + 1))"
  ["charm spiral"]="$start-$((start + 1))")

# play_cards DIFFICULTY: each card on that difficulty (0 Easy, 1 Normal, 2 Hard) from its start to
# its last fighting frame, traced in $out/slotN.jsonl; the summer card again up to its busy
# stretch, compared byte for byte.
play_cards() {
  practise_cards battle_spring_summer "$1" "rainbow ray" $((busy + 1)) "the summer card"
  check_cards "$1"
}

# check_cards DIFFICULTY: the traces of play_cards against what that difficulty must do.
check_cards() {
  python3 - "$out" "$1" $start $busy <<'PY'
import math, sys

from tracecheck import SLOT, check, check_cards, check_windows, finish, read, seconds

out = sys.argv[1]
difficulty = int(sys.argv[2])
START, BUSY = map(int, sys.argv[3:])
# Each card's slot in the table: the spring card, normal attack 3, the summer card, normal attack 4.
SPRING, SUN, SUMMER, CHARM = (SLOT[n] for n in ("rain flower", "sun spark", "rainbow ray", "charm spiral"))
SECONDS = {slot: seconds(difficulty)[slot] for slot in (SPRING, SUN, SUMMER, CHARM)}
SEASON = {SPRING: 0, SUN: -1, SUMMER: 1, CHARM: -1}
SHOT1 = "./dat/se/enemy_shot1.wav"
name = ["Easy", "Normal", "Hard"][difficulty]
traces = {slot: read(f"{out}/slot{slot}.jsonl") for slot in SECONDS}

def at(slot, f):
    return traces[slot][f - 1]
def slot_frames(slot):
    return range(START, START + 60 * SECONDS[slot] - 1)

# Every card runs out of time on its frames, with its season picture on every frame.
check_cards(name, traces, START, SECONDS, SEASON)

# Spring: a flower every 20, 12 or 8 frames from the first, drawn after the hop of that frame.
every = [20, 12, 8][difficulty]
flowers = [f - START for f in slot_frames(SPRING) for m, _ in at(SPRING, f)["rand"] if m == 72200]
check(flowers == list(range(0, 60 * 45 - 1, every)), f"{name}: flowers at t {flowers[:5]}...")
l = at(SPRING, START)
check([m for m, _ in l["rand"]] == [2000, 1000, 72200, 1000, 62832], f"{name}: spring first draws {l['rand']}")
drops = l["bullets"]
check([b[0] for b in drops] == [1, 2, 3, 4, 5], f"{name}: the first flower's drops are {[b[0] for b in drops]}")
check(all(b[1:4] == [1, 15, 2] and b[10:] == [1, 0, 100] for b in drops), f"{name}: drops {drops}")

# Normal attack 3: the sun where the boss stood; the first volley at the first multiple of
# the interval from 180, from the sun, rain rings and sparks.
interval, ring, layers, first = [(90, 12, 1, 180), (70, 16, 2, 210), (50, 20, 3, 200)][difficulty]
l = at(SUN, START)
boss = l["boss"]
check(l["familiars"] == [[0, 1, 0, boss["x"], boss["y"], 0]], f"{name}: the sun {l['familiars']} (boss {boss})")
volleys = [f - START for f in slot_frames(SUN) if SHOT1 in at(SUN, f)["snd"]]
check(volleys == list(range(first, 60 * 30 - 1, interval)), f"{name}: sun volleys at t {volleys}")
kinds = sorted(b[2] for b in at(SUN, START + first)["bullets"])
check(kinds == [2] * ring + [9] * (ring * layers), f"{name}: first sun volley kinds {kinds}")

# Summer: a ring of n rays every frame from t 180 with its sound; the first is tagged to turn
# into grains, the next not. No ray is ever 90 pixels or less from the ship after a frame
# (one frame of motion inside the 100-pixel circle at most).
n = [16, 28, 40][difficulty]
rings = [f - START for f in slot_frames(SUMMER) if SHOT1 in at(SUMMER, f)["snd"]]
check(rings == list(range(180, 60 * 45 - 1)), f"{name}: summer rings at t {rings[:3]}...{rings[-3:]}")
ring = at(SUMMER, START + 180)["bullets"]
check(len(ring) == n and all(b[2] == 16 and b[11] == 1 for b in ring), f"{name}: first summer ring")
check(sorted(b[11] for b in at(SUMMER, START + 181)["bullets"]) == [0] * n + [1] * n, f"{name}: second summer ring")
busy = at(SUMMER, BUSY)
px, py = busy["player"]["x"], busy["player"]["y"]
near = [b for b in busy["bullets"] if b[2] == 16 and math.hypot(b[4] - px, b[5] - py) <= 90]
check(not near, f"{name}: rays next to the ship {near[:3]}")
check(any(b[2] == 18 and b[11] == -1 for b in busy["bullets"]), f"{name}: no grains in the busy stretch")
print(f"{name}: {len(busy['bullets'])} bullets in flight in the summer card at t {BUSY - START}")

# Normal attack 4: a volley every 6 frames in 0-239 and 300-539 of each 600, none in the rests.
volleys = [f - START for f in slot_frames(CHARM) if SHOT1 in at(CHARM, f)["snd"]]
want = [t for t in range(0, 60 * 30 - 1, 6) if t % 600 < 240 or 300 <= t % 600 < 540]
check(volleys == want, f"{name}: charm volleys at t {volleys[:5]}...")
arms, lay = [(3, 2), (4, 3), (5, 4)][difficulty]
charms = at(CHARM, START)["bullets"]
check(len(charms) == arms * lay and all(b[2] == 13 for b in charms), f"{name}: first charm volley {charms[:2]}")

# The pools are traced on the windows' frames and no others.
WINDOWS = {SPRING: [(START, START + 1)], SUN: [(START, START + 1), (START + 180, START + 211)],
           SUMMER: [(START + 179, START + 182), (BUSY - 1, BUSY + 1)], CHARM: [(START, START + 1)]}
check_windows(name, traces, WINDOWS)
finish()
PY
}
