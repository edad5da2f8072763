#!/usr/bin/env bash
# --trace-bullets-frames FIRST-LAST (repeatable): the same run traced with every bullet and
# with two windows gives the same lines, except that bullets, lasers and familiars are left
# out on the frames outside the windows; without --trace-bullets it still traces them in its
# windows; malformed windows and a window without --trace are bad usage.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/trace_bullet_frames"
rm -rf "$out" && mkdir -p "$out"
battle "$out" full 400 "shoot-boss.txt" --trace-bullets
battle "$out" windows 400 "shoot-boss.txt" --trace-bullets-frames 303-311 --trace-bullets-frames 361-361 \
  --trace-bullets-frames 306-321

python3 - "$out/full.jsonl" "$out/windows.jsonl" <<'PY'
import json, sys

full = [json.loads(l) for l in open(sys.argv[1])]
windowed = [json.loads(l) for l in open(sys.argv[2])]
failures = []
def check(ok, what):
    if not ok and len(failures) < 20:
        failures.append(what)

POOLS = ["bullets", "lasers", "familiars"]
inside = set(range(303, 322)) | {361}
check(len(full) == len(windowed) == 400, f"{len(full)} and {len(windowed)} lines")
for a, b in zip(full, windowed):
    f = a["f"]
    if f in inside:
        check(a == b, f"frame {f}: differs inside a window")
        check(all(p in b for p in POOLS), f"frame {f}: pools missing inside a window")
    else:
        check(all(p not in b for p in POOLS), f"frame {f}: pools written outside the windows")
        check({k: v for k, v in a.items() if k not in POOLS} == b, f"frame {f}: other keys differ")
# The windows show the first volley of normal attack 1 (frame 303) with its bullets.
check(len(windowed[302]["bullets"]) == 16, f"frame 303: {len(windowed[302].get('bullets', []))} bullets")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY

for args in "--trace-bullets-frames 5-10" "--trace x --trace-bullets-frames 0-10" "--trace x --trace-bullets-frames 10-5" \
            "--trace x --trace-bullets-frames 10" "--trace x --trace-bullets-frames 5-" "--trace x --trace-bullets-frames a-b"; do
  set +e
  # shellcheck disable=SC2086
  "$runner" --frames 5 $args >/dev/null 2>"$out/err"
  status=$?
  set -e
  [[ $status == 2 ]] || fail "'$args': exit status $status, want 2"
  grep -q -- "--trace-bullets-frames" "$out/err" || fail "'$args': message does not name the option: $(cat "$out/err")"
done
echo "trace bullet frames: ok"
