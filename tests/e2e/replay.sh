#!/usr/bin/env bash
# Replays on the runner, without a display: a replay plays as the same keys and seed given as
# an input file do, frame for frame; its length is the run's unless --frames says otherwise;
# a replay cut short plays to its last whole line; a replay of another version or a damaged one
# is refused with status 2 by the runner and the game alike, before any window opens.
source "$(dirname "$0")/battle-common.bash"
game="$BUILD_DIR/kiritou"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

version=$("$game" --version | awk '{print $NF}')
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "kiritou --version says '$("$game" --version)'"

# The menus into a battle on Normal, the conversation read, a few seconds of shooting and
# moving, as the game writes a replay: one run of equal frames a line, in order.
{
  echo "# kiritou replay: version $version, seed 424242, attack 0"
  echo "10 z"
  echo "20 z"
  echo "30 down"
  echo "40 z"
  echo "50 right"
  echo "60 z"
  echo "62-122 lctrl"
  echo "123-300 z"
  echo "301-340 left z lshift"
  echo "341-420 z"
  echo "421 x"
  echo "422-500 up z"
  echo "# frames 520"
} >"$out/run.replay"

"$runner" --replay "$out/run.replay" --dat "$BUILD_DIR" --trace "$out/replayed.jsonl" \
  --screenshot 480:"$out/replayed.png" 2>"$out/replayed.err" || fail "runner --replay: $(cat "$out/replayed.err")"
lines=$(wc -l <"$out/replayed.jsonl")
[[ $lines == 520 ]] || fail "the replay ran $lines frames, want its 520"
grep -q '"screen":100' "$out/replayed.jsonl" || fail "the replay never reached the battle"

# The same keys and seed as an input file: the same frames, the same pixels.
"$runner" --input "$out/run.replay" --seed 424242 --frames 520 --dat "$BUILD_DIR" --trace "$out/scripted.jsonl" \
  --screenshot 480:"$out/scripted.png" 2>"$out/scripted.err" || fail "runner --input: $(cat "$out/scripted.err")"
cmp -s "$out/replayed.jsonl" "$out/scripted.jsonl" || fail "the replay's trace differs from the input file's"
cmp -s "$out/replayed.png" "$out/scripted.png" || fail "the replay's frame 480 differs from the input file's"

# --frames shortens it.
"$runner" --replay "$out/run.replay" --frames 100 --dat "$BUILD_DIR" --trace "$out/short.jsonl" 2>/dev/null ||
  fail "runner --replay --frames 100 failed"
[[ $(wc -l <"$out/short.jsonl") == 100 ]] || fail "--frames 100 with a replay ran $(wc -l <"$out/short.jsonl") frames"

# refused NAME EXPECTED-MESSAGE: both programs end with status 2 and say why.
refused() {
  local file=$1 want=$2 status
  for program in "$runner" "$game"; do
    set +e
    if [[ $program == "$runner" ]]; then
      "$program" --replay "$file" --dat "$BUILD_DIR" >/dev/null 2>"$out/refused.err"
    else
      env -u DISPLAY -u WAYLAND_DISPLAY "$program" --replay "$file" >/dev/null 2>"$out/refused.err"
    fi
    status=$?
    set -e
    [[ $status == 2 ]] || fail "$(basename "$program") --replay $(basename "$file"): status $status, want 2"
    grep -qF -- "$want" "$out/refused.err" ||
      fail "$(basename "$program") --replay $(basename "$file") said '$(cat "$out/refused.err")', want '$want'"
  done
}

sed "1s/version $version/version 0.0.1/" "$out/run.replay" >"$out/old.replay"
refused "$out/old.replay" "old.replay was recorded by version 0.0.1 of the game; this is version $version"
# Cut short, as a killed run leaves it, in the middle of a line: the whole lines play, the same
# frames as the whole replay's.
{
  head -n 8 "$out/run.replay"
  printf '123-3'
} >"$out/cut.replay"
"$runner" --replay "$out/cut.replay" --dat "$BUILD_DIR" --trace "$out/cut.jsonl" 2>"$out/cut.err" ||
  fail "runner --replay of a replay cut short: $(cat "$out/cut.err")"
grep -qF "cut.replay was cut short: it plays to frame 122, its last whole line" "$out/cut.err" ||
  fail "the runner said '$(cat "$out/cut.err")' of a replay cut short"
cmp -s "$out/cut.jsonl" <(head -n 122 "$out/replayed.jsonl") || fail "the replay cut short ran other frames"
sed 's/^301-340 left z lshift$/301-340 left z lshift jump/' "$out/run.replay" >"$out/damaged.replay"
refused "$out/damaged.replay" "damaged.replay:10: unknown key 'jump'"
# Random bytes in lines of 64, the same every run: read as lines, the first is no header.
python3 -c 'import random, sys; r = random.Random(7); sys.stdout.buffer.write(b"".join(bytes(r.randrange(256) for _ in range(64)) + b"\n" for _ in range(1500)))' >"$out/noise.replay"
refused "$out/noise.replay" "noise.replay is no replay of this game"
refused "$out/missing.replay" "cannot read the replay $out/missing.replay"

set +e
"$runner" --replay "$out/run.replay" --seed 3 --dat "$BUILD_DIR" >/dev/null 2>"$out/both.err"
status=$?
set -e
[[ $status == 2 ]] || fail "--replay with --seed: status $status, want 2"
echo "replay: ok"
