#!/usr/bin/env bash
# The state trace: the same seed and input give byte-identical traces (a short battle with
# shots, a bomb and every bullet, run twice), another seed a different one; every line has
# the documented keys in the documented order, floats that read back as the same float, and
# random numbers within their range; the trace options are checked on the command line.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/trace_repeatable"
rm -rf "$out" && mkdir -p "$out"
battle "$out" first 761 "shoot-boss.txt bomb.txt" --trace-bullets
battle "$out" again 761 "shoot-boss.txt bomb.txt" --trace-bullets
cmp "$out/first.jsonl" "$out/again.jsonl" || fail "two runs with the same seed and input traced differently"
"$runner" --frames 761 --seed 2 --dat "$BUILD_DIR" --input "$out/first.keys" --trace "$out/seed2.jsonl" --trace-bullets \
  2>/dev/null || fail "seed 2 run failed"
! cmp -s "$out/first.jsonl" "$out/seed2.jsonl" || fail "seed 2 traced the same as seed 1"

python3 - "$out/first.jsonl" <<'PY'
import json, struct, sys

from tracecheck import check, finish

TOP = ["f", "screen", "rand", "snd"]
BATTLE = ["player", "boss", "dialogue", "bullets", "lasers", "familiars"]
PLAYER = ["x", "y", "state", "lives", "bombs", "beamOn", "invincibleTimer", "lockTimer", "shots"]
BOSS = ["x", "y", "phase", "timer", "timeLeft", "hp", "maxHp", "attackIndex", "costume", "grazeCount",
        "exitSignal", "spellTexture", "moveMode", "exitMode"]
DIALOGUE = ["active", "mode", "face"]
FLOATS = {"bullets": range(4, 10), "lasers": range(3, 9), "familiars": range(3, 5)}
WIDTH = {"bullets": 13, "lasers": 9, "familiars": 6}

# A float printed with %.9g: rounding it to single precision and printing it again gives it back.
def same_float(v):
    if not isinstance(v, (int, float)):
        return False
    single = struct.unpack("<f", struct.pack("<f", v))[0]
    return float("%.9g" % single) == v

raw = open(sys.argv[1], "rb").read()
check(b" " not in raw, "spaces in the trace")
lines = [json.loads(l) for l in raw.decode().splitlines()]
check([l["f"] for l in lines] == list(range(1, 762)), "frames are not numbered 1..761, one line each")
for l in lines:
    f = l["f"]
    battle = "player" in l
    check(list(l) == TOP + (BATTLE if battle else []), f"frame {f}: keys {list(l)}")
    check(all(0 <= v <= m for m, v in l["rand"]), f"frame {f}: random value out of range {l['rand']}")
    check(all(s.startswith("./dat/") for s in l["snd"]), f"frame {f}: sound {l['snd']}")
    # A battle exists from the frame after the one that chose the difficulty (frame 60).
    check(battle == (f >= 61), f"frame {f}: battle keys {'present' if battle else 'missing'} on screen {l['screen']}")
    if not battle:
        continue
    check(list(l["player"]) == PLAYER, f"frame {f}: player keys {list(l['player'])}")
    check(list(l["boss"]) == BOSS, f"frame {f}: boss keys {list(l['boss'])}")
    check(list(l["dialogue"]) == DIALOGUE, f"frame {f}: dialogue keys {list(l['dialogue'])}")
    check(l["dialogue"]["active"] == (f < 122), f"frame {f}: dialogue {l['dialogue']}")
    for obj in (l["player"], l["boss"]):
        check(same_float(obj["x"]) and same_float(obj["y"]), f"frame {f}: x, y {obj['x']}, {obj['y']}")
    for pool, cols in FLOATS.items():
        rows = l[pool]
        check([r[0] for r in rows] == sorted({r[0] for r in rows}), f"frame {f}: {pool} not by index")
        for r in rows:
            check(len(r) == WIDTH[pool] and r[1] > 0, f"frame {f}: {pool} row {r}")
            check(all(same_float(r[c]) for c in cols), f"frame {f}: {pool} row {r} has a float that is not one")

# A few known moments of this run: the three offsets of attack 1 drawn on its first frame, the
# first hop at timer 120 (x, then y), the bomb, the frame-60 choice sound, the closing record.
check(lines[59]["snd"] == ["./dat/se/decition.wav"] and lines[59]["screen"] == 99, f"frame 60: {lines[59]}")
check([m for m, _ in lines[302]["rand"]] == [62831] * 3, f"frame 303: rand {lines[302]['rand']}")
check([m for m, _ in lines[422]["rand"]][:2] == [2000, 1000], f"frame 423: rand {lines[422]['rand']}")
check("./dat/se/maspa.mp3" in lines[460]["snd"], f"frame 461: {lines[460]['snd']}")
check(lines[121]["dialogue"]["mode"] == -1 and lines[120]["dialogue"]["mode"] == 1, f"frame 122: {lines[121]['dialogue']}")
finish()
PY

# Command line: --trace-bullets alone is bad usage; a trace that cannot be written fails.
set +e
"$runner" --frames 5 --trace-bullets >/dev/null 2>&1
status=$?
"$runner" --frames 5 --trace "$out/no/such/folder/t.jsonl" 2>"$out/err"
status2=$?
set -e
[[ $status == 2 ]] || fail "--trace-bullets without --trace: exit status $status, want 2"
[[ $status2 == 1 ]] && grep -q "cannot write the trace" "$out/err" || fail "unwritable trace: status $status2, $(cat "$out/err")"
echo "trace repeatable: ok"
