# Shared by battle_autumn_winter_*.sh (sourced, not a test of its own): the autumn card, normal
# attack 5 and the winter card, each practised from its own start (--attack N) by an invincible
# ship that holds no key after the conversation. Each runs out of time on its frames with its
# season picture; the throws, sprinkles, bursts, rings, beams and star volleys come on their
# frames, told by their random draws and sounds; the first frames of each and the winter card's
# beams are traced in full. The winter card is played twice up to its first beams and must trace
# the same bytes both times. About 8500 frames a difficulty, so each is a test of its own.
source "$(dirname "${BASH_SOURCE[0]}")/battle-common.bash"

# Whatever the slot, the battle's first fighting frame is 303 (the fly-in, the conversation read
# with left Control held and the boss's opening pause before it), so the three cards start there.
start=303
cards=("charm sprinkler" "grain burst" "frozen spark")
declare -A windows=(
  ["charm sprinkler"]="$start-$((start + 1)) $((start + 60))-$((start + 60))"
  ["grain burst"]="$start-$((start + 1))"
  ["frozen spark"]="$start-$((start + 1)) $((start + 119))-$((start + 121)) $((start + 179))-$((start + 180)) $((start + 419))-$((start + 420))")

# play_cards DIFFICULTY: each card on that difficulty (0 Easy, 1 Normal, 2 Hard) from its start to
# its last fighting frame, traced in $out/slotN.jsonl; the winter card again up to its first
# beams, compared byte for byte.
play_cards() {
  practise_cards battle_autumn_winter "$1" "frozen spark" $((start + 121)) "the winter card"
  check_cards "$1"
}

# check_cards DIFFICULTY: the traces of play_cards against what that difficulty must do.
check_cards() {
  python3 - "$out" "$1" $start <<'PY'
import math, struct, sys

from tracecheck import SLOT, check, check_cards, check_windows, finish, read, seconds

out = sys.argv[1]
difficulty = int(sys.argv[2])
START = int(sys.argv[3])
# Each card's slot in the table: the autumn card, normal attack 5, the winter card.
AUTUMN_SLOT, GRAINS_SLOT, WINTER_SLOT = (SLOT[n] for n in ("charm sprinkler", "grain burst", "frozen spark"))
SECONDS = {slot: seconds(difficulty)[slot] for slot in (AUTUMN_SLOT, GRAINS_SLOT, WINTER_SLOT)}
SEASON = {AUTUMN_SLOT: 2, GRAINS_SLOT: -1, WINTER_SLOT: 3}
SHOT1, SHOT2, LASER = "./dat/se/enemy_shot1.wav", "./dat/se/enemy_shot2.wav", "./dat/se/lazer.wav"
name = ["Easy", "Normal", "Hard"][difficulty]
traces = {slot: read(f"{out}/slot{slot}.jsonl") for slot in SECONDS}
AUTUMN = GRAINS = WINTER = START

f32 = lambda v: struct.unpack("<f", struct.pack("<f", v))[0]
def at(slot, f):
    return traces[slot][f - 1]
def slot_frames(slot):
    return range(START, START + 60 * SECONDS[slot] - 1)
def draws(slot, f, maximum):
    return [v for m, v in at(slot, f)["rand"] if m == maximum]

# Every card runs out of time on its frames, with its season picture on every frame.
check_cards(name, traces, START, SECONDS, SEASON)

# Autumn: a carrier every I frames from the first, aimed at the ship, its phase drawn; its
# rings of n charms (one colour drawn each) only on multiples of ten frames, the first at t 60.
throw_every, n = [(360, 3), (240, 4), (180, 5)][difficulty]
throws = [f - AUTUMN for f in slot_frames(AUTUMN_SLOT) if draws(AUTUMN_SLOT, f, 62831)]
check(throws == list(range(0, 60 * 45 - 1, throw_every)), f"{name}: carriers at t {throws}")
check(all((SHOT2 in at(AUTUMN_SLOT, f)["snd"]) == (f - AUTUMN in throws) for f in slot_frames(AUTUMN_SLOT)), f"{name}: throw sounds")
sprinkles = {f - AUTUMN: len(draws(AUTUMN_SLOT, f, 7)) for f in slot_frames(AUTUMN_SLOT) if draws(AUTUMN_SLOT, f, 7)}
check(all(t % 10 == 0 and k % n == 0 for t, k in sprinkles.items()), f"{name}: sprinkles {sprinkles}")
check(sprinkles and min(sprinkles) == 60 and sprinkles[60] == n, f"{name}: first sprinkle {sprinkles and min(sprinkles)}")
l = at(AUTUMN_SLOT, AUTUMN)
carrier = [b for b in l["bullets"] if b[2] == 11]
boss, ship = l["boss"], l["player"]
check(len(carrier) == 1 and carrier[0][1:4] == [3, 11, 3] and carrier[0][7] == 2
      and carrier[0][10:] == [1, draws(AUTUMN_SLOT, AUTUMN, 62831)[0], 10], f"{name}: first carrier {carrier}")
aim = math.atan2(ship["y"] - boss["y"], ship["x"] - boss["x"])
check(carrier and abs(carrier[0][6] - aim) < 1e-6, f"{name}: carrier heading {carrier and carrier[0][6]}, ship at {aim}")
charms = [b for b in at(AUTUMN_SLOT, AUTUMN + 60)["bullets"] if b[2] == 13 and b[10] == 1]
check(len(charms) == n and all(b[1] == 1 and b[7] == 4 and b[12] == 10 for b in charms), f"{name}: first charms {charms}")

# Normal attack 5: eight grains every 9, 5 or 2 frames, three draws each; from home first.
every = [9, 5, 2][difficulty]
bursts = [f - GRAINS for f in slot_frames(GRAINS_SLOT) if draws(GRAINS_SLOT, f, 400)]
check(bursts == list(range(0, 60 * 30 - 1, every)), f"{name}: bursts at t {bursts[:5]}...")
check(all(len(draws(GRAINS_SLOT, f, 400)) == 8 for f in slot_frames(GRAINS_SLOT) if draws(GRAINS_SLOT, f, 400)), f"{name}: a burst without eight grains")
grains = at(GRAINS_SLOT, GRAINS)["bullets"]
check(len(grains) == 8 and all(b[1:3] == [1, 18] and b[12] == 0 for b in grains), f"{name}: first burst {grains}")
check(all(abs(b[4] - (336 + math.cos(b[6]) * b[7])) < 1e-3 and abs(b[5] - (150 + math.sin(b[6]) * b[7])) < 1e-3
          for b in grains), f"{name}: the first burst does not leave from home")

# Winter: a ring of N sparks at 0 and 600 of each cycle; beams at 120 (laser sound), thick
# from 180, gone at 420; m stars from each spark every 30 frames from 180 while below L.
N, m, L = [(10, 2, 360), (12, 3, 360), (16, 4, 420)][difficulty]
for f in slot_frames(WINTER_SLOT):
    p = (f - WINTER) % 600
    stars = len(draws(WINTER_SLOT, f, 62831)) if p else len(draws(WINTER_SLOT, f, 62831)) - 1
    want = m * N if 180 <= p < L and p % 30 == 0 else 0
    check(stars == want and len(draws(WINTER_SLOT, f, 2)) == 2 * want, f"{name}: winter p {p}: {stars} stars, want {want}")
    check((SHOT2 in at(WINTER_SLOT, f)["snd"]) == (p == 0) and (LASER in at(WINTER_SLOT, f)["snd"]) == (p == 120), f"{name}: winter p {p} sounds")
sparks = at(WINTER_SLOT, WINTER)["bullets"]
check(len(sparks) == N and all(b[1:4] == [3, 5, 5] and b[7] == 7 and b[12] == 600 for b in sparks), f"{name}: ring {sparks[:2]}")
check(at(WINTER_SLOT, WINTER + 119)["lasers"] == [], f"{name}: beams before 120")
beams = at(WINTER_SLOT, WINTER + 120)["lasers"]
ship = at(WINTER_SLOT, WINTER + 120)["player"]
check(len(beams) == N and all(b[5] == 1 and b[6] == 0 for b in beams), f"{name}: warning beams {beams[:2]}")
for b in beams:
    dx, dy = f32(ship["x"] - f32(b[7])), f32(ship["y"] - f32(b[8]))  # the game's float differences
    check(f32(b[3]) == f32(math.atan2(dy, dx)) and abs(b[4] - (math.hypot(dx, dy) + 30)) < 1e-3, f"{name}: beam {b} not past the ship")
check([b[5:7] for b in at(WINTER_SLOT, WINTER + 179)["lasers"]] == [[1, 0]] * N, f"{name}: beams at 179")
check([b[5:7] for b in at(WINTER_SLOT, WINTER + 180)["lasers"]] == [[10, 0.5]] * N, f"{name}: beams at 180")
check(len(at(WINTER_SLOT, WINTER + 419)["lasers"]) == N and at(WINTER_SLOT, WINTER + 420)["lasers"] == [], f"{name}: beams at 419, 420")
stars = [b for b in at(WINTER_SLOT, WINTER + 180)["bullets"] if b[11] == 1]
check(len(stars) == m * N and all(b[1] == 1 and b[2] in (2, 14) and b[3] in (0, 7) and b[7] == 0 for b in stars),
      f"{name}: first stars {stars[:2]}")
print(f"{name}: {len(sprinkles)} sprinkles, {len(bursts)} bursts, {len(stars)} stars in the first volley")

# The pools are traced on the windows' frames and no others.
WINDOWS = {AUTUMN_SLOT: [(START, START + 1), (START + 60, START + 60)], GRAINS_SLOT: [(START, START + 1)],
           WINTER_SLOT: [(START, START + 1), (START + 119, START + 121), (START + 179, START + 180), (START + 419, START + 420)]}
check_windows(name, traces, WINDOWS)
finish()
PY
}
