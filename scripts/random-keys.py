#!/usr/bin/env python3
"""Random keys for the headless runner: through the menus into a battle at DIFFICULTY (0 Easy,
1 Normal, 2 Hard) with a random shot type, the opening conversation read through with left
Control, then runs of random moves, shots and focus until FRAMES, with a bomb now and then and
seldom an Escape that abandons the battle; the menus met after it (or after a game over) get
the same random keys, so the run wanders through them and into battles again.

usage: scripts/random-keys.py DIFFICULTY SEED FRAMES >keys.txt  (the same arguments, the same keys)
"""
import random
import sys

difficulty, seed, frames = (int(a) for a in sys.argv[1:4])
r = random.Random(f"{difficulty}/{seed}")
lines = ["10 z", "20 z"]
if r.random() < 0.5:
    lines.append("30 down")
lines.append("40 z")
lines += [f"{50 + 5 * i} right" for i in range(difficulty)]
lines += ["60 z", "62-122 lctrl"]
frame = 303
while frame <= frames:
    length = r.randint(1, 40)
    roll = r.random()
    if roll < 0.015:
        keys, length = ["x"], r.randint(1, 3)  # a bomb
    elif roll < 0.017:
        keys, length = ["esc"], 1  # the battle abandoned
    else:
        keys = r.sample(["left", "right", "up", "down"], r.randint(0, 2))
        if r.random() < 0.8:
            keys.append("z")
        if r.random() < 0.3:
            keys.append("lshift")
    last = min(frame + length - 1, frames)
    if keys:
        lines.append(f"{frame}-{last} {' '.join(keys)}")
    frame = last + 1
print("\n".join(lines))
