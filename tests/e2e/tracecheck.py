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
