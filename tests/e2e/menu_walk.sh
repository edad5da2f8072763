#!/usr/bin/env bash
# Walks the menus in the headless runner, takes a screenshot of every screen, and checks that
# the screens differ where the player would see a difference and match where they must not.
set -euo pipefail

BUILD_DIR=${BUILD_DIR:-$(pwd)}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
runner="$BUILD_DIR/kiritou-headless"
if [[ ! -x "$runner" ]]; then
  echo "skipped: $runner is not built"
  exit 0
fi

out="$BUILD_DIR/e2e/menu_walk"
rm -rf "$out"
mkdir -p "$out"

# name:frame, in the order of the walk (see inputs/menu-walk.txt).
shots=(
  title:8 menu-play:15 menu-dice:25 menu-rolled:35 menu-help-rolled:45 help:55
  menu-back:65 menu-play-again:85 shot-homing:95 shot-forward:105 difficulty-easy:115
  difficulty-normal:125 difficulty-hard:135 shot-forward-again:145 difficulty-hard-again:155
  battle:170
)
args=(--frames 180 --seed 1 --input "$SOURCE_DIR/tests/e2e/inputs/menu-walk.txt")
[[ -d "$BUILD_DIR/dat" ]] && args+=(--dat "$BUILD_DIR")
for s in "${shots[@]}"; do args+=(--screenshot "${s#*:}:$out/${s%%:*}.png"); done

"$runner" "${args[@]}" >"$out/runner.log" 2>&1 || {
  echo "FAIL: the runner exited with $?"
  cat "$out/runner.log"
  exit 1
}

PYTHONPATH="$SOURCE_DIR/tests/e2e" python3 - "$out" "${shots[@]}" <<'PY'
import sys

from pngread import read_png

# The frame rate (top-left, default font) appears from frame 121 on; the screens are compared
# below it. Filtered PNG rows depend only on the row and the one above, so equal pixels give
# equal rows without undoing the filters.
FIRST_ROW = 40

def rows(path):
    (width, height, depth, colour, _, _, interlace), raw = read_png(path)
    if (width, height) != (960, 720):
        raise ValueError(f"{width} x {height}, not 960 x 720")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = 1 + (width * channels * depth + 7) // 8
    if interlace or len(raw) != stride * height:
        raise ValueError("unexpected PNG layout")
    return [raw[y * stride:(y + 1) * stride] for y in range(height)]

out, names = sys.argv[1], [s.split(":")[0] for s in sys.argv[2:]]
screens, failures = {}, []
for name in names:
    try:
        screens[name] = rows(f"{out}/{name}.png")[FIRST_ROW:]
    except (OSError, ValueError, KeyError, TypeError) as e:
        failures.append(f"{name}.png: {e}")

# Coming back must look exactly as before: the cursors keep their values, the die is cleared.
same = [("menu-play", "menu-play-again"), ("difficulty-hard", "difficulty-hard-again"),
        ("shot-forward", "shot-forward-again")]
for a, b in same:
    if a in screens and b in screens and screens[a] != screens[b]:
        failures.append(f"{a} and {b} should look the same")

# Every other pair differs where the player looks.
alike = {frozenset(p) for p in same}
keys = list(screens)
for i, a in enumerate(keys):
    for b in keys[i + 1:]:
        if frozenset((a, b)) not in alike and screens[a] == screens[b]:
            failures.append(f"{a} and {b} should differ")

for f in failures:
    print("FAIL:", f)
print(f"{len(screens)} screenshots checked in {out}")
sys.exit(1 if failures else 0)
PY
