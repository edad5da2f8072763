# Checks the trace of an invincible ship that holds no key through a whole battle of one
# difficulty (used by battle_whole_*.sh): every attack runs out of time in table order with
# its pauses; the graph card lasts (difficulty + 4) x 10 seconds and plots on its plotting
# frames only; the final card fires its winter beam every ten seconds; after the last card
# the clear plays and the game is back on the main menu.
import json, sys

difficulty = int(sys.argv[2])
lines = [json.loads(l) for l in open(sys.argv[1])]
failures = []
def check(ok, what):
    if not ok and len(failures) < 20:
        failures.append(what)

SECONDS = [30, 30, 45, 30, 45, 30, 45, 30, 45, (difficulty + 4) * 10, 120]
EXITS = [2, 0, 1, 0, 1, 0, 1, 0, 3, 1, 0]
FIRST = 303
SHOT1 = "./dat/se/enemy_shot1.wav"
SHOT2 = "./dat/se/enemy_shot2.wav"
LASER = "./dat/se/lazer.wav"

starts, ends, order = {}, {}, []
prev = None
for l in lines:
    b = l.get("boss")
    if b is None:
        prev = None
        continue
    if prev is not None:
        if prev["phase"] == 0 and b["phase"] in (1, 2):
            starts[b["attackIndex"]] = l
            order.append(b["attackIndex"])
        if prev["phase"] in (1, 2) and b["phase"] in (0, 10):
            ends[prev["attackIndex"]] = l
        check(l["player"]["lives"] == 3, f"frame {l['f']}: the invincible ship lost a life")
        check(b["hp"] in (b["maxHp"], 0), f"frame {l['f']}: damage without shots")
    prev = b
check(order == list(range(11)), f"attacks ran in the order {order}")

expected = FIRST
for slot in range(11):
    s, e = starts.get(slot), ends.get(slot)
    if s is None or e is None:
        failures.append(f"attack {slot} did not run to its end")
        break
    check(s["f"] == expected, f"attack {slot} starts on frame {s['f']}, expected {expected}")
    check(s["boss"]["timeLeft"] == SECONDS[slot], f"attack {slot} has {s['boss']['timeLeft']} s")
    end = s["f"] + 60 * SECONDS[slot] - 2
    check(e["f"] == end, f"attack {slot} ends on frame {e['f']}, expected {end}")
    expected = end + (241 if EXITS[slot] > 0 else 121)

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

graph = frames_of(9)
if graph:
    first = graph[0]["f"]
    got = [l["f"] - first for l in graph if SHOT1 in l["snd"]]
    want = [t for t in range(len(graph)) if plots(t)]
    check(got == want, f"graph card plots on {len(got)} frames, expected {len(want)}")
    check(all(LASER not in l["snd"] for l in graph), "the graph card played the beam sound")
    check(all(l["boss"]["phase"] == 2 for l in graph[:-1]), "the graph card's boss was not bodiless")

# The final card: nothing in its first two seconds, then summer's volleys (shot sound 2) every
# 150, 120 or 90 frames and the winter beam every 600.
final = frames_of(10)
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

last = ends.get(10)
if last:
    d = last["f"]
    check(last["boss"]["phase"] == 10, f"frame {d}: phase {last['boss']['phase']} after the last attack")
    menu = next((l for l in lines if l["f"] > d and l["screen"] == 10), None)
    check(menu is not None and menu["f"] == d + 301,
          f"back on the menu on frame {menu and menu['f']}, expected {d + 301}")
    if menu:
        print(f"battle over on frame {menu['f']}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
