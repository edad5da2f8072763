#!/usr/bin/env bash
# The balance of effects and music on every attack, as the headless runner's --audio mixes it:
# each attack slot played from its start (--attack) on Hard with the wide shot, Shot held, the
# ship invincible, three times: the whole mix, the music alone (a dat/ without se/) and the
# effects alone (a dat/ without music/). Prints per attack the RMS of each over the attack's
# own frames, effects minus music (at most 0 dB: the effects never drown the tune), the whole
# mix's peak and its clipped samples.
#   scripts/mix-balance.sh [BUILD_DIR [OUT_DIR [SLOT...]]]    (default: build, build/mix, 0..10)
# OUT_DIR keeps each run's WAV and trace: `sox OUT_DIR/slot4-all.wav -n stats` and
# `sox OUT_DIR/slot4-all.wav -n spectrogram -o summer.png` look closer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/mix}
shift $(($# < 2 ? $# : 2))
slots=("$@")
((${#slots[@]})) || slots=(0 1 2 3 4 5 6 7 8 9 10)
runner=$build/kiritou-headless
[[ -x $runner && -d $build/dat ]] || {
  echo "mix-balance: build $runner and its dat/ first" >&2
  exit 1
}
mkdir -p "$out"
# The same files with one folder left out: its sounds fail to load and are never started.
for kind in music se; do
  rm -rf "$out/no-$kind"
  mkdir -p "$out/no-$kind"
  cp -r "$build/dat" "$out/no-$kind/dat"
  rm -rf "$out/no-$kind/dat/$kind"
done
# Hard runs each normal attack 30 s, the season cards 45 s, the graph card 60 s, the last 120 s.
seconds=(30 30 45 30 45 30 45 30 45 60 120)
for slot in "${slots[@]}"; do
  frames=$((61 + 600 + 60 * seconds[slot]))
  # Title, Play, wide shot, Hard; the battle starts on frame 61; the conversation is skipped.
  printf '%s\n' "10 z" "20 z" "30 down" "35 down" "40 z" "50 right" "55 right" "60 z" "61-$frames lctrl" \
    "62-$frames z" >"$out/slot$slot.keys"
  for run in all:"$build" music:"$out/no-se" effects:"$out/no-music"; do
    name=${run%%:*} dat=${run#*:}
    nice -n 10 "$runner" --frames $frames --seed 1 --attack "$slot" --invincible --dat "$dat" \
      --input "$out/slot$slot.keys" --trace "$out/slot$slot-$name.jsonl" --audio "$out/slot$slot-$name.wav" \
      2>"$out/slot$slot-$name.err" || {
      echo "mix-balance: slot $slot ($name) failed: $(cat "$out/slot$slot-$name.err")" >&2
      exit 1
    }
  done
done

python3 - "$out" "${slots[@]}" <<'PY'
import array, json, math, sys, wave

out, slots = sys.argv[1], [int(s) for s in sys.argv[2:]]
BLOCK = 735  # sample frames per game frame

def pcm(name):
    w = wave.open(f"{out}/{name}.wav")
    data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return data

def db(samples):
    power = sum(v * v for v in samples) / max(len(samples), 1)
    return 10 * math.log10(power / 32768**2) if power > 0 else -math.inf

worst = -math.inf
print("slot  seconds  music dB  effects dB  effects-music  mix dB  mix peak  clipped")
for slot in slots:
    # The attack's own frames: from its first fight frame to its last.
    lines = [json.loads(l) for l in open(f"{out}/slot{slot}-all.jsonl")]
    frames = [l["f"] for l in lines if l.get("boss") and l["boss"]["attackIndex"] == slot and l["boss"]["phase"] in (1, 2)]
    first, last = frames[0], frames[-1]
    part = lambda a: a[2 * BLOCK * (first - 1):2 * BLOCK * last]
    mix, music, effects = (part(pcm(f"slot{slot}-{n}")) for n in ("all", "music", "effects"))
    peak = max(max(mix), -min(mix)) / 32768
    clipped = sum(1 for v in mix if v >= 32767 or v <= -32768)
    m, e = db(music), db(effects)
    worst = max(worst, e - m)
    print(f"{slot:4d}  {(last - first + 1) / 60:7.1f}  {m:8.1f}  {e:10.1f}  {e - m:13.1f}  {db(mix):6.1f}  {peak:8.3f}  {clipped:7d}")
print(f"loudest effects against the music: {worst:+.1f} dB")
PY
