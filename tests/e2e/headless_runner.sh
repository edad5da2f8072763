#!/usr/bin/env bash
# The headless runner runs the real game loop: by frame 200 the frame rate "60.0fps" is drawn
# at the top-left; at frame 100 (before the first measurement) it is not; without dat/ the
# title screen draws only its texts, from y 200 down, so the band above shows the rate alone;
# the same run twice gives the same picture; bad usage and a malformed input file end
# with status 2, naming the line; a failed write ends with 1 naming the file, an interrupted
# run with 128 + the signal, saying so.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
runner="$BUILD_DIR/kiritou-headless"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck disable=SC2046
cc -O1 -o "$tmp/png-probe" "$SOURCE_DIR/tests/e2e/png-probe.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
lit() { "$tmp/png-probe" "$@"; }

# --- the frame-rate text ------------------------------------------------------------------
mkdir "$tmp/elsewhere"
"$runner" --frames 200 --seed 7 --dat "$tmp/elsewhere" --screenshot 100:"$tmp/f100.png" --screenshot 200:"$tmp/f200.png" \
  2>"$tmp/err" || fail "runner exited with $? ($(cat "$tmp/err"))"
[[ $(lit "$tmp/f200.png") == "size 960 720" ]] || fail "screenshot is $(lit "$tmp/f200.png")"
[[ $(lit "$tmp/f100.png" 0 0 960 190) == 0 ]] || fail "frame 100: lit pixels above the title (no rate yet)"
(( $(lit "$tmp/f100.png" 300 200 400 300) > 0 )) || fail "frame 100: no title texts"
corner=$(lit "$tmp/f200.png" 0 0 64 18)
(( corner > 60 )) || fail "frame 200: only $corner lit pixels where 60.0fps should be"
# Seven characters of a 16-pixel font end well before x 64 and y 18.
[[ $(lit "$tmp/f200.png" 64 0 896 190) == 0 ]] || fail "frame 200: lit pixels right of the rate"
[[ $(lit "$tmp/f200.png" 0 18 64 172) == 0 ]] || fail "frame 200: lit pixels below the rate"
# Every character cell of "60.0fps" (8 pixels wide) has ink.
for cell in 0 1 2 3 4 5 6; do
  (( $(lit "$tmp/f200.png" $((cell * 8)) 0 8 18) > 0 )) || fail "character $cell of 60.0fps is blank"
done

# Same seed and input, same pixels; --dat moves into the folder and paths stay the caller's.
(cd "$tmp" && "$runner" --frames 200 --seed 7 --dat "$tmp/elsewhere" --screenshot 200:again.png) \
  || fail "second run failed"
cmp -s "$tmp/f200.png" "$tmp/again.png" || fail "two identical runs drew different frames"

# --- frame times: one line a frame, in order, a whole number of microseconds each -------------
"$runner" --frames 50 --frame-times "$tmp/times.txt" 2>"$tmp/err" || fail "--frame-times run failed: $(cat "$tmp/err")"
python3 - "$tmp/times.txt" <<'PY' || fail "frame times file malformed"
import sys
rows = [line.split() for line in open(sys.argv[1])]
assert [int(r[0]) for r in rows] == list(range(1, 51)), rows[:3]
assert all(len(r) == 2 and r[1].isdigit() for r in rows), rows
assert sum(int(r[1]) for r in rows) > 0
PY
set +e
"$runner" --frames 5 --frame-times /dev/full 2>"$tmp/err"
status=$?
set -e
[[ $status == 1 ]] || fail "frame times into a full disk: exit status $status, want 1"
grep -q "/dev/full" "$tmp/err" || fail "a failed frame-times write does not name the file: $(cat "$tmp/err")"
# Every output into a full disk, the last buffered bytes included: status 1 and a line naming it.
for output in "--trace /dev/full" "--screenshot 3:/dev/full" "--audio /dev/full" "--frame-times /dev/full"; do
  set +e
  # shellcheck disable=SC2086
  "$runner" --frames 5 $output 2>"$tmp/err"
  status=$?
  set -e
  [[ $status == 1 ]] || fail "$output: exit status $status, want 1"
  grep -qE "^kiritou(-headless)?: cannot write .*/dev/full: No space left on device" "$tmp/err" ||
    fail "$output: no line naming /dev/full and why: $(cat "$tmp/err")"
done

# --- interrupted: said so, status 128 + the signal, the trace ending on a whole line -----------
for signal in INT:130 TERM:143; do
  rm -f "$tmp/cut.jsonl"
  "$runner" --frames 1000000 --trace "$tmp/cut.jsonl" 2>"$tmp/err" &
  pid=$!
  for _ in $(seq 100); do [[ -s $tmp/cut.jsonl ]] && break; sleep 0.1; done
  kill -"${signal%%:*}" $pid
  set +e
  wait $pid
  status=$?
  set -e
  [[ $status == "${signal##*:}" ]] || fail "SIG${signal%%:*}: exit status $status, want ${signal##*:}"
  grep -q "^kiritou-headless: interrupted by SIG${signal%%:*} after frame [0-9]* of 1000000$" "$tmp/err" ||
    fail "SIG${signal%%:*}: not said: $(cat "$tmp/err")"
  [[ $(tail -c 1 "$tmp/cut.jsonl" | od -An -c | tr -d ' ') == '\n' ]] || fail "SIG${signal%%:*}: the trace ends mid-line"
done

# --- input files --------------------------------------------------------------------------
cat >"$tmp/good.txt" <<'INPUT'
# hold Z through the first second, tap Escape, press pad button 2
1-60 z
61 esc        # one frame
70-72 left up pad:5
INPUT
"$runner" --frames 80 --input "$tmp/good.txt" 2>"$tmp/err" || fail "well-formed input rejected: $(cat "$tmp/err")"

printf '1-10 z\n\n12-11 x\n' >"$tmp/backwards.txt"
printf '1 z\n# fine\n5 jump\n' >"$tmp/unknown.txt"
printf '1 z\nz 5\n' >"$tmp/nonumber.txt"
for case in backwards:3 unknown:3 nonumber:2; do
  file="$tmp/${case%%:*}.txt" line=${case##*:}
  set +e
  "$runner" --frames 10 --input "$file" 2>"$tmp/err"
  status=$?
  set -e
  [[ $status == 2 ]] || fail "${case%%:*}: exit status $status, want 2"
  grep -q "${file##*/}:$line:" "$tmp/err" || fail "${case%%:*}: message does not name line $line: $(cat "$tmp/err")"
done

# --- bad usage ----------------------------------------------------------------------------
printf '1 z\n' >"$tmp/keys.txt"
# ARGS|WHAT THE MESSAGE SAYS; an empty value is written as ''.
while IFS='|' read -r args says; do
  set +e
  eval "\"\$runner\" $args" >/dev/null 2>"$tmp/err"
  status=$?
  set -e
  [[ $status == 2 ]] || fail "'$args': exit status $status, want 2"
  grep -qF -- "$says" "$tmp/err" || fail "'$args': said '$(head -n1 "$tmp/err")', want '$says'"
done <<CASES
|--frames N is required
--frames|--frames wants a value
--frames 0|--frames
--frames ten|--frames
--frames 5 --bogus|unknown argument: --bogus
--frames 5 --screenshot 5|--screenshot
--frames 5 --seed -1|--seed
--frames 5 --input $tmp/missing.txt|cannot read input file $tmp/missing.txt: No such file or directory
--frames 5 --input $tmp|cannot read input file $tmp: Is a directory
--frames 5 --input ''|--input wants a value, not an empty one
--frames 5 --trace ''|--trace wants a value, not an empty one
--frames 5 --dat ''|--dat wants a value, not an empty one
--frames 5 --invincible=no|--invincible takes no value
--frames 5 --trace-bullets=1 --trace $tmp/t.jsonl|--trace-bullets takes no value
--frames 5 --input $tmp/keys.txt --trace $tmp/keys.txt|--input and --trace both name $tmp/keys.txt
--frames 5 --trace $tmp/t.jsonl --audio $tmp/t.jsonl|--trace and --audio both name $tmp/t.jsonl
--frames 5 --$(printf 'x%.0s' {1..100000})|unknown argument: --xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...
CASES
# The trace named with its own input was never written over.
[[ $(cat "$tmp/keys.txt") == "1 z" ]] || fail "the input file was written over"
# A bad word is echoed cut short, not a megabyte long.
{ printf '1 '; head -c 1000000 /dev/zero | tr '\0' 'k'; printf '\n'; } >"$tmp/long.txt"
set +e
"$runner" --frames 5 --input "$tmp/long.txt" 2>"$tmp/err"
status=$?
set -e
[[ $status == 2 ]] || fail "a megabyte word: exit status $status, want 2"
(($(wc -c <"$tmp/err") < 200)) || fail "a megabyte word: a message of $(wc -c <"$tmp/err") bytes"
grep -qF "long.txt:1: unknown key 'kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...'" "$tmp/err" ||
  fail "a megabyte word: said $(head -c 300 "$tmp/err")"
echo "headless runner: ok"
