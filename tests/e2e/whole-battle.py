# Checks the trace of an invincible ship that holds no key through a battle of one difficulty
# from slot FIRST_SLOT (0, the whole battle, unless given) to the end (used by battle_whole_hard.sh
# and battle_last_cards_easy.sh): every attack from that slot on runs out of time in table order
# with its pauses; the graph card lasts (difficulty + 4) x 10 seconds and plots on its plotting
# frames only; the final card fires its winter beam every ten seconds; after the last card
# the clear plays and the game is back on the main menu. On the frames whose pools are traced
# (graph_windows and final_windows below, which the scripts pass to the runner): the graph's
# first point and the line's burst, the four familiars' first places, the first beam's life,
# and the stars at level 3 once fewer than 60 seconds are left.
import sys

from tracecheck import ATTACKS, SLOT, attack_spans, check, check_time_outs, finish, first_frame, read

difficulty = int(sys.argv[2])
first_slot = int(sys.argv[3]) if len(sys.argv) > 3 else 0
lines = read(sys.argv[1])

GRAPH = SLOT["curve graph"]
FINAL = SLOT["season familiars"]
SHOT1 = "./dat/se/enemy_shot1.wav"
SHOT2 = "./dat/se/enemy_shot2.wav"
LASER = "./dat/se/lazer.wav"

spans = attack_spans(lines)
check_time_outs(lines, spans, difficulty, first_slot)
starts, ends, order = spans

def frames_of(slot):
    s, e = starts.get(slot), ends.get(slot)
    return [] if s is None or e is None else lines[s["f"] - 1:e["f"]]

# The graph card: one plotting sound per plotting frame, the frame's t counted from its first
# frame; cycles 0-3 on Easy, 0-4 on Normal, 0-5 on Hard; no beam sound.
def plots(t):
    c, p = divmod(t, 600)
    if p > 120:
        return False
    return {0: p % 2 == 0, 1: p % 2 == 0, 2: p % 3 == 0, 3: p % 2 == 0, 4: p % 3 == 0, 5: t % 3 != 2}.get(c, False)

graph = frames_of(GRAPH)
if graph:
    first = graph[0]["f"]
    got = [l["f"] - first for l in graph if SHOT1 in l["snd"]]
    want = [t for t in range(len(graph)) if plots(t)]
    check(got == want, f"graph card plots on {len(got)} frames, expected {len(want)}")
    check(all(LASER not in l["snd"] for l in graph), "the graph card played the beam sound")
    check(all(l["boss"]["phase"] == 2 for l in graph[:-1]), "the graph card's boss was not bodiless")

# The final card: nothing in its first two seconds, then summer's volleys (shot sound 2) every
# 150, 120 or 90 frames and the winter beam every 600.
final = frames_of(FINAL)
if final:
    first = final[0]["f"]
    summer = [150, 120, 90][difficulty]
    got2 = [l["f"] - first for l in final if SHOT2 in l["snd"]]
    want2 = [t for t in range(120, len(final)) if t % summer == 0]
    check(got2 == want2, f"summer volleys on {got2[:5]}..., expected {want2[:5]}...")
    beams = [l["f"] - first for l in final if LASER in l["snd"]]
    check(beams == list(range(600, 7200, 600)), f"winter beams on {beams}")
    check(all(not l["snd"] for l in final[:120] if l["f"] - first > 0),
          "something sounded in the final card's first two seconds")

# Pools on the traced frames; G and F are the first frames of the graph and the final card.
G = first_frame(difficulty, GRAPH, first_slot)
F = first_frame(difficulty, FINAL, first_slot)
LIFE = [300, 420, 540][difficulty]
def at(frame):
    return lines[frame - 1] if frame <= len(lines) else {}

check(starts.get(GRAPH, {}).get("f") == G and starts.get(FINAL, {}).get("f") == F, "graph or final card not where expected")

first = at(G).get("bullets")
check(first == [[0, 3, 0, 1, 0, 720, 0, 0, 0, 0, 1, 1, 0]], f"graph card's first frame: {first}")
# The line, mirrored in y = 360, stands on (5.6 p, 6 p): p = 0..58 burst upper left into drops,
# p = 60..120 (the point (336, 360) among them) lower right into beams.
burst = at(G + 300)
drops = sum(1 for b in burst.get("bullets", []) if b[2] == 9)
beams = len(burst.get("lasers", []))
check(drops == 30 * [3, 5, 8][difficulty] and beams == 31 * [1, 1, 2][difficulty],
      f"the line burst into {drops} drops and {beams} beams")

fam = at(F).get("familiars", [])
want = [(0, 11, 1, 636, 150), (1, 11, 2, 336, 50), (2, 11, 3, 36, 150), (3, 11, 4, 336, 250)]
check(len(fam) == 4 and all(f[:3] == list(w[:3]) and abs(f[3] - w[3]) < 1e-3 and abs(f[4] - w[4]) < 1e-3
                            and f[5] == 100000 for f, w in zip(fam, want)), f"familiars on the first frame: {fam}")

# The first beam, placed at t = 600 from the winter familiar at the ship: (age after the frame,
# half-width, hit scale) with the full opening 150 (level 1 all along).
def beam(frame):
    ls = at(frame).get("lasers", [])
    return ls[0] if len(ls) == 1 else None
for t, want_beam in [(600, (1, 5, 0)), (690, (91, 42.5, 0.6)), (780, (181, 155, 0.6)),
                     (600 + LIFE - 20, (LIFE - 19, 50, 0))]:
    got = beam(F + t)
    check(got is not None and got[2] == want_beam[0] and abs(got[5] - want_beam[1]) < 1e-4
          and abs(got[6] - want_beam[2]) < 1e-6, f"beam at t {t}: {got}")
check(at(F + 600 + LIFE).get("lasers") == [], f"the beam is still there at age {LIFE}")
winter = [f for f in at(F + 600).get("familiars", []) if f[2] == 4]
root = beam(F + 600)
if winter and root:
    check((root[7], root[8]) == (winter[0][3], winter[0][4]), "the beam's root is not on the winter familiar")

# Fewer than 60 seconds left from t = 3659: level 3. The beam placed at t = 4200 sprays its
# stars from age 120, every 10 frames.
stars = [b for b in at(F + 4320).get("bullets", []) if b[11] == 40 and b[10] == 1]
check(len(stars) == [1, 3, 6][difficulty], f"{len(stars)} new stars at t 4320")

last = ends.get(len(ATTACKS) - 1)
if last:
    d = last["f"]
    check(last["boss"]["phase"] == 10, f"frame {d}: phase {last['boss']['phase']} after the last attack")
    menu = next((l for l in lines if l["f"] > d and l["screen"] == 10), None)
    check(menu is not None and menu["f"] == d + 301,
          f"back on the menu on frame {menu and menu['f']}, expected {d + 301}")
    if menu:
        print(f"battle over on frame {menu['f']}")

finish()
