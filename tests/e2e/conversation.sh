#!/usr/bin/env bash
# The opening conversation with the generated script, read with single Z presses, and the
# season background after the boss's first exit, on Normal with an invincible ship that holds
# no other key: the trace shows every record as the script has it, in the frame of its press,
# while the boss waits above the field with its timer at -180 and the ship fires nothing; the
# boss's pause begins on the frame after the closing record. Screenshots (kept in
# build/e2e/conversation): before the first record and with the first two, halfway through
# the change to spring, and the spring strip scrolled so that the joint of its two tiles is at
# x 150, where the two columns either side of it must be the same picture column.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/conversation"
rm -rf "$out" && mkdir -p "$out"
cat "$inputs/to-battle.txt" "$inputs/read-by-presses.txt" >"$out/run.keys"
"$runner" --frames 2796 --seed 1 --dat "$BUILD_DIR" --input "$out/run.keys" --trace "$out/run.jsonl" --invincible \
  --screenshot 69:"$out/quiet.png" --screenshot 70:"$out/first-line.png" --screenshot 90:"$out/second-line.png" \
  --screenshot 2469:"$out/change.png" --screenshot 2796:"$out/strip.png" 2>"$out/run.err" \
  || fail "runner exited with $? ($(cat "$out/run.err"))"

# The right-hand portrait: nothing of it before the first record; half seen while the heroine
# speaks (over the dark field it reaches a channel of 100 but seldom 160); bright when the
# spirit answers.
# shellcheck disable=SC2046
cc -O1 -o "$out/png-probe" "$SOURCE_DIR/tests/e2e/png-probe.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
portrait() { "$out/png-probe" "$out/$1.png" 420 400 200 250 "$2"; }
quiet=$(portrait quiet 100) seen=$(portrait first-line 100) faint=$(portrait first-line 160) bright=$(portrait second-line 160)
(( quiet < 500 && seen > 20000 && faint < 5000 && bright > 20000 )) \
  || fail "right-hand portrait: $quiet pixels before the first record; listening $seen seen, $faint bright; speaking $bright bright"
text=$("$out/png-probe" "$out/first-line.png" 50 600 400 26 1)
(( text > 2000 )) || fail "only $text lit pixels where the first line should be"

python3 - "$out/run.jsonl" "$BUILD_DIR/dat/text/minmin.txt" "$out/strip.png" <<'PY'
import json, sys

from pngread import read_png

lines = [json.loads(l) for l in open(sys.argv[1])]
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)
line = lambda f: lines[f - 1]

records = []
for raw in open(sys.argv[2], "rb").read().decode("cp932").splitlines():
    mode, face, text = raw.split(",", 2)
    records.append((int(mode), int(face)))
check(len(records) == 13 and records[-1][0] < 0 and all(m > 0 for m, _ in records[:-1]),
      f"the script has {len(records)} records: {records}")

PRESSES = [70 + 20 * i for i in range(13)]
END = PRESSES[-1]
shown = (10, 0)  # no record yet; face as at start-up
for f in range(62, END + 2):
    if f in PRESSES:
        shown = records[PRESSES.index(f)]
    d, b, p = line(f)["dialogue"], line(f)["boss"], line(f)["player"]
    check(d["active"] == (f < END), f"frame {f}: active {d['active']}")
    check((d["mode"], d["face"]) == shown, f"frame {f}: record {(d['mode'], d['face'])}, want {shown}")
    check(b["timer"] == (-180 if f <= END else -179), f"frame {f}: boss timer {b['timer']}")
    check(b["y"] == -300 and b["phase"] == 0, f"frame {f}: the boss at y {b['y']} in phase {b['phase']}")
    check(p["shots"] == 0 and not p["beamOn"], f"frame {f}: the ship fired")
    check(line(f)["rand"] == [], f"frame {f}: random numbers drawn while talking")

# The first attack after the pause; its exit moves the background on in the next frame, and
# the change lasts 240 frames, after which the strip scrolls 2 px a frame from x -14.
first = next(l["f"] for l in lines if l.get("boss") and l["boss"]["phase"] == 1)
check(first == END + 181, f"normal attack 1 starts on frame {first}, not {END + 181}")
exits = [l["f"] for l in lines if l.get("boss") and l["boss"]["exitSignal"] == 1]
check(exits == [first + 30 * 60 - 2], f"exit signals on frames {exits}")

def pixels(path):
    (width, height, depth, colour, *_), raw = read_png(path)
    bpp = {2: 3, 6: 4}[colour]
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1: row[i] = (row[i] + a) & 255
            elif kind == 2: row[i] = (row[i] + b) & 255
            elif kind == 3: row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        prev = row
    return bpp, rows

if exits:
    seam = -14 + 700 - 2 * (2796 - (exits[0] + 240) + 1)
    check(seam == 150, f"on frame 2796 the joint of the strip is at x {seam}, not 150")
    bpp, rows = pixels(sys.argv[3])
    def step(x):  # mean colour change from column x to x + 1, below the hit-point bar
        total = sum(sum(abs(rows[y][x * bpp + k] - rows[y][(x + 1) * bpp + k]) for k in range(3)) for y in range(40, 700))
        return total / 660
    across = step(149)
    elsewhere = sorted(step(x) for x in (50, 99, 199, 249, 299, 549))
    check(across <= 3 and across <= elsewhere[len(elsewhere) // 2] + 1,
          f"the strip's joint changes the picture by {across:.2f} a pixel, neighbours elsewhere {elsewhere}")
    print(f"strip joint at x 150: {across:.2f} across it, {elsewhere} between neighbours elsewhere")

for f in failures[:20]:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY
echo "conversation: ok"
