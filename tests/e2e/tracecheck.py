"""The end-to-end scripts' reading of the headless runner's state trace (see the README's
"State trace"): one JSON object per frame, frames counting from 1.

    from tracecheck import check, finish, read
    lines = read(sys.argv[1])
    check(lines[241]["boss"]["phase"] == 1, "frame 242: the first attack has not started")
    finish()

The scripts that source battle-common.bash find this file on PYTHONPATH.
"""
import json
import sys

# The battle's attacks in the order of their table (src/attacks/AttackTable.cpp): the seconds
# each lasts on Easy and adds per difficulty step, its hit points, and its exit mode as the trace
# prints it (above 0 the boss leaves after it, and the pause before the next attack is 240
# frames, else 120; 1 brings it back in its next costume). Moving an attack in the table moves
# its line here.
ATTACKS = [
    # name, seconds, per difficulty, hit points, exit mode
    ("twin spiral", 30, 0, 27500, 2),
    ("barrier toss", 30, 0, 20000, 0),
    ("rain flower", 45, 0, 50000, 1),
    ("sun spark", 30, 0, 25000, 0),
    ("rainbow ray", 45, 0, 50000, 1),
    ("charm spiral", 30, 0, 25000, 0),
    ("charm sprinkler", 45, 0, 45000, 1),
    ("grain burst", 30, 0, 25000, 0),
    ("frozen spark", 45, 0, 50000, 3),
    ("curve graph", 40, 10, 100000, 1),
    ("season familiars", 120, 0, 100000, 0),
]
SLOT = {name: slot for slot, (name, *_) in enumerate(ATTACKS)}
HP = [hp for _, _, _, hp, _ in ATTACKS]
EXITS = [exit_mode for *_, exit_mode in ATTACKS]
# The first attack's first frame in a battle the scripts start from the menus (battle-common.bash).
FIRST = 303


def seconds(difficulty):
    """Each attack's time limit on `difficulty` (0 Easy, 1 Normal, 2 Hard), in table order."""
    return [base + step * difficulty for _, base, step, *_ in ATTACKS]


def costume(slot):
    """The boss's costume when the battle starts at `slot`: one step for each attack before it
    that brings the boss back in its next costume."""
    return sum(1 for exit_mode in EXITS[:slot] if exit_mode == 1)


def first_frame(difficulty, slot, first_slot=0):
    """The first frame of the attack in `slot` when every attack from `first_slot` on runs out of
    time: a run of s seconds ends 60 s - 2 frames after its first, then the pause and one frame."""
    frame = FIRST
    for passed, s in enumerate(seconds(difficulty)[first_slot:slot], first_slot):
        frame += 60 * s - 2 + (241 if EXITS[passed] > 0 else 121)
    return frame

def attack_spans(lines):
    """Where each attack starts (the line of its first fighting frame) and ends (the line of the
    frame after its last), by slot, and the slots in the order they started, from the trace of an
    invincible ship that fires nothing; checks on the way that the slot never goes back, no life
    is lost and no hit point either."""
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
    return starts, ends, order


def check_time_outs(lines, spans, difficulty, first_slot=0):
    """Every attack from `first_slot` on ran out of time in table order (`spans` as attack_spans
    gives them): the first starts on FIRST and each next one after the pause; each has its seconds
    on `difficulty` and its exit mode, and ends 60 s - 2 frames after its first with no time and no
    hit points left, untouched until then."""
    starts, ends, order = spans
    check(order == list(range(first_slot, len(ATTACKS))), f"attacks ran in the order {order}")
    expected = FIRST
    for slot in range(first_slot, len(ATTACKS)):
        s, e = starts.get(slot), ends.get(slot)
        if s is None or e is None:
            fail(f"attack {slot} did not run to its end")
            return
        check(s["f"] == expected, f"attack {slot} starts on frame {s['f']}, expected {expected}")
        check(s["boss"]["timeLeft"] == seconds(difficulty)[slot], f"attack {slot} has {s['boss']['timeLeft']} s")
        check(s["boss"]["exitMode"] == EXITS[slot], f"attack {slot} has exit mode {s['boss']['exitMode']}")
        end = s["f"] + 60 * seconds(difficulty)[slot] - 2
        check(e["f"] == end, f"attack {slot} ends on frame {e['f']}, expected {end}")
        # Time-out: the seconds ran out, the hit points were never touched.
        check(e["boss"]["timeLeft"] == 0 and e["boss"]["hp"] == 0, f"attack {slot} ends with {e['boss']}")
        check(lines[e["f"] - 2]["boss"]["hp"] == lines[e["f"] - 2]["boss"]["maxHp"], f"attack {slot} was damaged")
        expected = end + (241 if EXITS[slot] > 0 else 121)

def check_cards(name, traces, start, seconds_of, season_of):
    """Attacks each practised from its own slot (`traces`: each run's lines by slot; `name` heads
    the failures): each starts on frame `start` and not before, runs out of time on its last
    frame (`seconds_of` by slot) with its season picture (`season_of` by slot) on every frame,
    and the invincible ship keeps its three lives."""
    for slot, lines in traces.items():
        first, last = lines[start - 1]["boss"], lines[start + 60 * seconds_of[slot] - 3]["boss"]
        check(first["attackIndex"] == slot and first["phase"] == 1 and first["timer"] == 1,
              f"{name}: slot {slot} does not start on frame {start}: {first}")
        check(lines[start - 2]["boss"]["phase"] == 0, f"{name}: slot {slot} started before frame {start}")
        check(last["timeLeft"] == 0 and last["hp"] == 0 and last["phase"] == 0,
              f"{name}: slot {slot} does not time out on its last frame: {last}")
        textures = {lines[f - 1]["boss"]["spellTexture"] for f in range(start, start + 60 * seconds_of[slot] - 1)}
        check(textures == {season_of[slot]}, f"{name}: slot {slot} shows season pictures {textures}")
        check(all(l["player"]["lives"] == 3 for l in lines[start - 1:]), f"{name}: the invincible ship lost a life in slot {slot}")


def check_windows(name, traces, windows):
    """The pools of each run in `traces` (by slot) are traced on the frames of its `windows`
    (first and last frame pairs, by slot) and no others."""
    for slot, lines in traces.items():
        traced = {l["f"] for l in lines if "bullets" in l}
        want = {f for a, b in windows[slot] for f in range(a, b + 1)}
        check(traced == want, f"{name}: slot {slot} bullets traced on {sorted(traced ^ want)[:5]}... beside or outside the windows")


_failures = []
_shown = 20  # a run gone wrong fails on many frames; the first ones tell the story


def read(path):
    """Every line of the trace at `path`, in frame order: line f is lines[f - 1]."""
    with open(path) as trace:
        return [json.loads(line) for line in trace]


def check(ok, what):
    """Notes `what` as a failure unless `ok`; the script goes on, so one run reports them all."""
    if not ok:
        _failures.append(what)


def fail(what):
    _failures.append(what)


def finish():
    """Prints the failures and ends the script: status 1 when there were any, else 0."""
    for what in _failures[:_shown]:
        print("FAIL:", what)
    if len(_failures) > _shown:
        print(f"FAIL: ... and {len(_failures) - _shown} more")
    sys.exit(1 if _failures else 0)


if __name__ == "__main__":
    # For the shell scripts: `tracecheck.py slot NAME`, `tracecheck.py seconds DIFFICULTY NAME`
    # and `tracecheck.py first-frame DIFFICULTY NAME [FIRST_SLOT]` print the number.
    if sys.argv[1] == "slot":
        print(SLOT[sys.argv[2]])
    elif sys.argv[1] == "seconds":
        print(seconds(int(sys.argv[2]))[SLOT[sys.argv[3]]])
    else:
        print(first_frame(int(sys.argv[2]), SLOT[sys.argv[3]], int(sys.argv[4]) if len(sys.argv) > 4 else 0))
