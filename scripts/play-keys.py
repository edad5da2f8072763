#!/usr/bin/env python3
"""Random keys for the real game under X, for soak runs: in battle, runs of random moves, shots
and focus with a bomb now and then and seldom an Escape that abandons the battle; on the other
screens, the way back into a battle (the menu's cursor moved up to "Play" first, so that no key
ever chooses "Quit"). The screen is read from the game's frame-rate log (KIRITOU_FRAME_RATE_LOG),
whose lines are `FRAME FPS SCREEN`. Keys go through xdotool to the focused window.

usage: scripts/play-keys.py FRAME-RATE-LOG SECONDS SEED
"""
import os
import random
import subprocess
import sys
import time

log, seconds, seed = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
r = random.Random(seed)
TITLE, MENU, SHOT, DIFFICULTY, HELP, PLAY = 1, 10, 20, 30, 50, 100


def screen():
    try:
        with open(log, "rb") as f:
            f.seek(max(0, os.path.getsize(log) - 200))
            lines = f.read().decode(errors="replace").strip().splitlines()
        return int(lines[-1].split()[2]) if lines else 0
    except (OSError, IndexError, ValueError):
        return 0


def xdo(*args):
    subprocess.run(["xdotool", *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tap(key, hold=0.08, rest=0.12):
    xdo("keydown", key)
    time.sleep(hold)
    xdo("keyup", key)
    time.sleep(rest)


end = time.monotonic() + seconds
while time.monotonic() < end:
    s = screen()
    if s == PLAY:
        roll = r.random()
        if roll < 0.015:
            tap("x", r.uniform(0.03, 0.08), 0.3)  # a bomb, alone, so it never meets a Z on a menu
            continue
        if roll < 0.017:
            tap("Escape", 0.05, 0.5)  # the battle abandoned
            continue
        keys = r.sample(["Left", "Right", "Up", "Down"], r.randint(0, 2))
        if r.random() < 0.8:
            keys.append("z")
        if r.random() < 0.3:
            keys.append("shift")
        if r.random() < 0.05:
            keys.append("ctrl")
        if keys:
            xdo("keydown", *keys)
        time.sleep(r.uniform(0.02, 0.7))
        if keys:
            xdo("keyup", *keys)
    elif s == TITLE:
        tap("z")
    elif s == MENU:
        for _ in range(4):
            tap("Up")
        time.sleep(0.2)
        if screen() == MENU:  # still the menu: the cursor is on "Play"
            tap("z", rest=0.5)
    elif s == SHOT:
        tap(r.choice(["Up", "Down", "Down"]))
        tap("z", rest=0.5)
    elif s == DIFFICULTY:
        tap(r.choice(["Left", "Right", "Right"]))
        tap("z", rest=0.5)
    elif s == HELP:
        tap("x", rest=0.5)
    else:
        time.sleep(0.2)
