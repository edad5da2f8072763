#!/usr/bin/env python3
"""Kills a writer of the game's files with SIGKILL at random moments, ROUNDS times, and checks
after each kill that every settings and records file is whole (the old content or the new) and
that every replay plays to its last whole line with the keys it was given.

usage: scripts/kill-while-writing.py FAULT_WRITER FOLDER ROUNDS [SEED]
(FAULT_WRITER is build/fault-writer; the test in ./check runs a few hundred rounds, a longer run
is `scripts/kill-while-writing.py build/fault-writer /tmp/kills 5000`.)
"""
import os
import random
import signal
import subprocess
import sys
import time

writer, folder, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
r = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 29)
os.makedirs(folder, exist_ok=True)
checked = 0
for n in range(1, rounds + 1):
    p = subprocess.Popen([writer, "write", folder, str(n)], stderr=subprocess.PIPE)
    # From before its first byte to well into its second replay.
    time.sleep(r.uniform(0.0, 0.08))
    p.send_signal(signal.SIGKILL)
    said = p.communicate()[1].decode(errors="replace")
    if p.returncode != -signal.SIGKILL:
        sys.exit(f"FAIL: round {n}: the writer ended by itself with {p.returncode}: {said}")
    said = "".join(l for l in said.splitlines(True) if not l.startswith("kiritou: the replay of this run is "))
    if said:
        sys.exit(f"FAIL: round {n}: the writer said: {said}")
    c = subprocess.run([writer, "check", folder], capture_output=True, text=True)
    if c.returncode != 0:
        sys.exit(f"FAIL: after round {n}: {c.stderr}")
    checked = int(c.stdout.split()[0])
leftover = [f for f in os.listdir(folder) + os.listdir(os.path.join(folder, "replays")) if f.startswith(".")]
print(f"{rounds} kills; every file whole after each; {checked} replays at the end; "
      f"{len(leftover)} temporary files left by kills")
