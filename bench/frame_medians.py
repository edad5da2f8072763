#!/usr/bin/env python3
"""Each frame's processor time as the median of several runs of bench_game.

    bench/frame_medians.py RUN1.times RUN2.times RUN3.times [--over 5]

Every run plays the same frames (the script and the random numbers are fixed), so a frame that
is dear in its own right is dear in every run, while a stall of the machine (this virtual
machine now and then charges a thread 5 to 100 ms it never ran) lands on a different frame each
run. The median of a frame's runs keeps the first and drops the second. Prints, for the battle
and each attack slot, p50 / p99 / max of the frames' medians, each run's own max beside them,
and every frame whose median is above --over milliseconds (default 5) with its slot.
Reads the files bench_game --times writes (FRAME SCREEN ATTACK CPU_MS WALL_MS ELAPSED_MS) or the
headless runner's --frame-times (FRAME MICROSECONDS: no screens or slots, one row for all).
"""
import argparse
import statistics
import sys


RUNNER = -2  # the slot of a runner's frame: not known


def read(path):
    frames = {}
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 2:
                frames[int(fields[0])] = (0, RUNNER, int(fields[1]) / 1000)
            else:
                frames[int(fields[0])] = (int(fields[1]), int(fields[2]), float(fields[3]))
    return frames


def order_stats(values):
    # As bench/BenchSupport.h's Summarize: the value at floor(q * n) of the sorted values.
    v = sorted(values)
    at = lambda q: v[min(len(v) - 1, int(q * len(v)))]
    return at(0.5), at(0.99), v[-1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("runs", nargs="+", help="files written by bench_game --times")
    parser.add_argument("--over", type=float, default=5.0)
    args = parser.parse_args()
    if len(args.runs) < 2:
        sys.exit("frame_medians: give at least two runs")
    runs = [read(path) for path in args.runs]
    common = set(runs[0])
    for run in runs[1:]:
        common &= set(run)
    for path, run in zip(args.runs, runs):
        if len(run) != len(common):
            print(f"note: {path} has {len(run) - len(common)} frame(s) the other runs lack; left out")
    # A frame whose slot differs between runs is not the same frame: the runs did not agree.
    differing = [f for f in common if len({run[f][:2] for run in runs}) != 1]
    if differing:
        sys.exit(f"frame_medians: the runs played different frames (first at frame {min(differing)})")
    medians = {f: statistics.median(run[f][2] for run in runs) for f in common}

    def row(label, frames):
        if not frames:
            return
        p50, p99, top = order_stats([medians[f] for f in frames])
        dearest = max(frames, key=lambda f: medians[f])
        own = " ".join(f"{max(run[f][2] for f in frames):6.2f}" for run in runs)
        print(f"{label:<18} {len(frames):6d} | {p50:6.2f} {p99:6.2f} {top:6.2f} | {dearest:6d} | {own}")

    battle = sorted(f for f in common if runs[0][f][1] >= 0)
    print(f"processor time a frame in ms, the median of {len(runs)} runs for each frame")
    print(f"{'':<18} {'frames':>6} | {'p50':>6} {'p99':>6} {'max':>6} | {'dearest':>6} | each run's own max")
    row("all frames", sorted(f for f in common if runs[0][f][1] == RUNNER))
    row("before the battle", sorted(f for f in common if runs[0][f][1] == -1))
    row("battle", battle)
    for slot in sorted({runs[0][f][1] for f in battle}):
        row(f"  attack slot {slot}", [f for f in battle if runs[0][f][1] == slot])
    over = [f for f in sorted(common) if medians[f] > args.over]
    print(f"frames whose median is above {args.over:g} ms: {len(over)}")
    for f in over:
        runs_ms = " ".join(f"{run[f][2]:.2f}" for run in runs)
        screen, slot = runs[0][f][:2]
        where = "" if slot == RUNNER else f"  screen {screen:3d}  attack slot {slot:2d}"
        print(f"  frame {f:6d}{where}  median {medians[f]:6.2f}  (runs: {runs_ms})")


if __name__ == "__main__":
    main()
