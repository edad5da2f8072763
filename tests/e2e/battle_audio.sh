#!/usr/bin/env bash
# The battle's sound as the runner's --audio mixes it, in the two loudest runs: a game over on
# Normal (four deaths over the battle music) and a bombing run on Hard (every bomb the stock
# allows, deaths between them). Neither has a clipped sample, while every death and bomb is
# heard at its frame. Left Control is held through the battle, which skips the opening
# conversation and does nothing else, and the frames of deaths and bombs come from the trace,
# so the checks hold wherever the battle's frames fall.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/battle_audio"
rm -rf "$out" && mkdir -p "$out"
frames=5000

# run NAME KEYS: the keys file written into OUT_DIR, the run with its trace and its sound.
run() {
  local name=$1
  printf '%s\n' "$2" >"$out/$name.keys"
  "$runner" --frames $frames --seed 1 --dat "$BUILD_DIR" --input "$out/$name.keys" --trace "$out/$name.jsonl" \
    --audio "$out/$name.wav" 2>"$out/$name.err" || fail "$name: runner exited with $? ($(cat "$out/$name.err"))"
}

# Title, menu, forward shot, Normal; the battle starts on frame 61.
run game-over "10 z
20 z
30 down
40 z
50 right
60 z
61-$frames lctrl"

# The same to Hard, and X pressed every 50 frames: each press while a bomb can go off fires one.
bombs=""
for ((f = 100; f < frames; f += 50)); do bombs+="$f x"$'\n'; done
run bombing "10 z
20 z
30 down
40 z
50 right
55 right
60 z
61-$frames lctrl
$bombs"

python3 - "$out" $frames <<'PY'
import array, json, sys, wave

out, frames = sys.argv[1], int(sys.argv[2])
BLOCK = 735  # sample frames per game frame
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

def load(name):
    w = wave.open(f"{out}/{name}.wav")
    check((w.getnchannels(), w.getsampwidth(), w.getframerate()) == (2, 2, 44100),
          f"{name}: {w.getnchannels()} channels, {8 * w.getsampwidth()} bits, {w.getframerate()} Hz")
    check(w.getnframes() == frames * BLOCK, f"{name}: {w.getnframes()} sample frames for {frames} frames")
    pcm = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        pcm.byteswap()
    return pcm, [json.loads(l) for l in open(f"{out}/{name}.jsonl")]

def part(pcm, first, count):
    return pcm[2 * BLOCK * (first - 1):2 * BLOCK * (first - 1 + count)]

def peak(pcm, first, count):
    """Largest magnitude in game frames first .. first + count - 1, as a fraction of full scale."""
    return max((abs(v) for v in part(pcm, first, count)), default=0) / 32768

def power(pcm, first, count):
    samples = part(pcm, first, count)
    return sum(v * v for v in samples) / max(len(samples), 1)

def frames_with(lines, sound):
    return [l["f"] for l in lines if sound in l["snd"]]

for name, want, sound in (("game-over", 4, "./dat/se/char_death.wav"), ("bombing", 2, "./dat/se/maspa.mp3")):
    pcm, lines = load(name)
    if max(pcm) >= 32767 or min(pcm) <= -32768:
        clipped = [i // 2 // BLOCK + 1 for i, v in enumerate(pcm) if v >= 32767 or v <= -32768]
        check(False, f"{name}: {len(clipped)} clipped samples, in frames {sorted(set(clipped))[:10]}")
    # Nothing sounds before the title's music starts on frame 2.
    check(peak(pcm, 1, 1) == 0 and peak(pcm, 2, 1) > 0, f"{name}: frame 1 {peak(pcm, 1, 1)}, frame 2 {peak(pcm, 2, 1)}")
    hits = frames_with(lines, sound)
    check(len(hits) >= want, f"{name}: {sound} on frames {hits}, wanted at least {want}")
    # The sound is heard from its own frame on: the second it starts has well more power than
    # the battle's median second, music and all (without it, about as much).
    battle = [l["f"] for l in lines if l.get("player")]
    seconds = sorted(power(pcm, f, 60) for f in range(battle[0], battle[-1] - 60, 60))
    usual = seconds[len(seconds) // 2]
    rises = []
    for f in hits:
        rises.append(power(pcm, f, 60) / max(usual, 1))
        check(rises[-1] > 1.6, f"{name}: {sound} on frame {f} has only {rises[-1]:.2f} times the usual power")
    print(f"{name}: {sound} on frames {hits}, {[round(r, 1) for r in rises]} times the usual power; "
          f"loudest sample {peak(pcm, 1, frames):.3f} of full scale")
    if name == "game-over":
        lives = [l["player"]["lives"] for l in lines if l.get("player")]
        check(-1 in lives, f"game-over: no game over (lives {sorted(set(lives))})")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY
echo "battle audio: ok"
