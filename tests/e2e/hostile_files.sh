#!/usr/bin/env bash
# Damaged and hostile files in dat/. For one file of each kind the game reads (a picture, a
# bullet sheet, a sound, a tune, the conversation script) each stand-in below takes the file's
# place: missing, empty, half, random bytes, a folder, a FIFO, a link to the endless /dev/zero and
# a huge header. With all five files replaced at once, the headless runner and the real game
# under Xvfb both walk into a battle and read the conversation through within a 1 GB limit of
# address space, in seconds, and say once, in one line naming the file, what was wrong with each;
# a sound that did not load is never reported as played. The icon is built into the program and
# the fonts are the system's; no other file is read.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
runner="$BUILD_DIR/kiritou-headless"
game="$BUILD_DIR/kiritou"
inputs="$SOURCE_DIR/tests/e2e/inputs"
tmp=$(mktemp -d)
[[ -n ${KEEP:-} ]] && echo "keeping $tmp" >&2
source "$SOURCE_DIR/tests/e2e/xvfb.bash"
declare -A pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_xvfb
  [[ -n ${KEEP:-} ]] || rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -d $BUILD_DIR/dat ]] || fail "$BUILD_DIR/dat is missing (the asset generator makes it)"

# Far above the 180 MB the game maps, far below what a hostile file used to cost.
memory_kb=$((1024 * 1024))

# kind -> the file as the game names it; each is read once per run.
declare -A files=(
  [picture]=./dat/img/board/20.png
  [sheet]=./dat/img/bullet/03.kome.png
  [sound]=./dat/se/decition.wav
  [music]=./dat/music/0_0.mp3
  [script]=./dat/text/minmin.txt
)
kinds=(picture sheet sound music script)
cases=(missing empty half random folder fifo zero huge)

# Half a sound or tune still plays, as far as it goes.
plays_anyway() { [[ $1 == half && $2 =~ ^(sound|music)$ ]]; }

# What each kind says when a stand-in is refused.
declare -A says=(
  [picture]="cannot load picture" [sheet]="cannot load picture" [sound]="cannot load sound"
  [music]="cannot load music" [script]="cannot open data file"
)

# huge KIND FILE: a header that claims far more than the file holds.
huge() {
  case $1 in
    picture | sheet)  # 65535 x 65535 RGBA in 69 bytes: 17 GB once decoded
      python3 -c 'import struct, sys, zlib
ihdr = struct.pack(">IIBBBBB", 65535, 65535, 8, 6, 0, 0, 0)
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"")) + chunk(b"IEND", b""))' >"$2" ;;
    sound)  # a WAV whose data chunk claims 4 GB
      python3 -c 'import struct, sys
fmt = struct.pack("<HHIIHH", 1, 2, 44100, 176400, 4, 16)
sys.stdout.buffer.write(b"RIFF" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt
                        + b"data" + struct.pack("<I", 0xFFFFFFF0) + bytes(64))' >"$2" ;;
    music)  # an MP3 whose tag claims 256 MB
      printf 'ID3\x04\x00\x00\x7f\x7f\x7f\x7f' >"$2" ;;
    script)  # 8 GB, sparse
      printf '1,0,' >"$2"
      truncate -s 8G "$2" ;;
  esac
}

# stand_in CASE KIND FILE ORIGINAL
stand_in() {
  local case=$1 kind=$2 file=$3 original=$4
  rm -f "$file"
  case $case in
    missing) ;;
    empty) : >"$file" ;;
    half) head -c $(($(stat -L -c %s "$original") / 2)) "$original" >"$file" ;;
    random) python3 -c 'import random, sys; r = random.Random(sys.argv[1]); sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(4096)))' "$kind" >"$file" ;;
    folder) mkdir "$file" ;;
    fifo) mkfifo "$file" ;;
    zero) ln -s /dev/zero "$file" ;;
    huge) huge "$kind" "$file" ;;
  esac
}

# make_dat CASE: a folder whose dat/ links to the built one, the five files replaced.
make_dat() {
  local dir="$tmp/$1"
  mkdir -p "$dir"
  cp -as "$BUILD_DIR/dat" "$dir/"
  for kind in "${kinds[@]}"; do
    stand_in "$1" "$kind" "$dir/${files[$kind]#./}" "$BUILD_DIR/${files[$kind]#./}"
  done
}

# reason CASE KIND: the reason a refusal gives, where it is the game's own and not a decoder's.
reason() {
  case $1 in
    missing) echo "No such file or directory" ;;
    folder) echo "a folder, not a file" ;;
    fifo) echo "a FIFO, not a regular file" ;;
    zero) echo "a device, not a regular file" ;;
    huge)
      case $2 in
        picture | sheet) echo "its header claims 65535x65535 pixels, more than the 4096x4096 a picture may have" ;;
        script) echo "8192 MB, larger than the 1 MB a script file may have" ;;
      esac ;;
  esac
}

# expect_lines CASE WHO ERRFILE: one line per file, naming it with its kind's words.
expect_lines() {
  local case=$1 who=$2 err=$3 kind file count
  for kind in "${kinds[@]}"; do
    file=${files[$kind]}
    if plays_anyway "$case" "$kind"; then
      count=$(grep -cF "$file" "$err" || true)
      [[ $count == 0 ]] || fail "$who, $case $kind: half a sound should still play, got: $(grep -F "$file" "$err")"
      continue
    fi
    if [[ $kind == script && $case =~ ^(empty|half|random)$ ]]; then
      # It opens; the records it lacks end the conversation.
      count=$(grep -cE "^kiritou: the conversation script $file (ends without its closing record|has a record that cannot be read)" "$err" || true)
    else
      count=$(grep -cF "kiritou: ${says[$kind]} $file: $(reason "$case" "$kind")" "$err" || true)
    fi
    [[ $count == 1 ]] || fail "$who, $case $kind: $count lines naming $file, want 1; stderr:
$(cat "$err")"
  done
}

# --- the headless runner --------------------------------------------------------------------
cat "$inputs/to-battle.txt" "$inputs/read-conversation.txt" >"$tmp/keys.txt"
frames=200
for case in "${cases[@]}"; do
  make_dat "$case"
  started=$SECONDS
  set +e
  (ulimit -v $memory_kb && exec timeout 60 "$runner" --frames $frames --dat "$tmp/$case" --input "$tmp/keys.txt" \
    --trace "$tmp/$case.jsonl") 2>"$tmp/$case.err"
  status=$?
  set -e
  [[ $status == 0 ]] || fail "headless, $case: exit status $status; stderr:
$(cat "$tmp/$case.err")"
  [[ $(wc -l <"$tmp/$case.jsonl") == "$frames" ]] || fail "headless, $case: $(wc -l <"$tmp/$case.jsonl") frames traced, want $frames"
  ((SECONDS - started < 30)) || fail "headless, $case: took $((SECONDS - started)) s"
  echo "headless $case: $((SECONDS - started)) s" >&2
  expect_lines "$case" headless "$tmp/$case.err"
  # The choices on the menus play the decide sound, when it loaded.
  if plays_anyway "$case" sound; then
    grep -qF '"./dat/se/decition.wav"' "$tmp/$case.jsonl" || fail "headless, $case: half a sound was never played"
  else
    ! grep -qF '"./dat/se/decition.wav"' "$tmp/$case.jsonl" || fail "headless, $case: a sound that did not load was played"
  fi
  # The battle began: the conversation was read through or ended.
  grep -q '"dialogue":{"active":false' "$tmp/$case.jsonl" || fail "headless, $case: the conversation never ended"
done

# --- the real game under Xvfb ---------------------------------------------------------------
cc -O1 -o "$tmp/x11-window" "$SOURCE_DIR/tests/e2e/x11-window.c" -lX11
# Room for the eight windows side by side, so that each can be looked at.
start_xvfb "$tmp" 3840x1440x24

# All eight cases at once, each game in its own window, so that their waits overlap.
declare -A windows
for case in "${cases[@]}"; do
  (cd "$tmp/$case" && ulimit -v $memory_kb &&
    exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$tmp/$case.data" "$game" </dev/null 2>"$tmp/$case.game.err") &
  pids[$case]=$!
done
started=$SECONDS
window_of() {
  windows[$1]=$(xdotool search --pid "${pids[$1]}" 2>/dev/null | head -n1 || true)
  [[ -n ${windows[$1]} ]]
}
title_shown() { (($("$tmp/x11-window" lit "${windows[$1]}" 0 100 960 500) > 1000)); }
tile=0
for case in "${cases[@]}"; do
  poll 60 window_of "$case" || fail "game, $case: no window; stderr: $(cat "$tmp/$case.game.err")"
  xdotool windowmove "${windows[$case]}" $((tile % 4 * 960)) $((tile / 4 * 720))
  tile=$((tile + 1))
done
for case in "${cases[@]}"; do
  poll 60 title_shown "$case" || fail "game, $case: no title screen; stderr: $(cat "$tmp/$case.game.err")"
done
echo "game: every title shown after $((SECONDS - started)) s" >&2
# every_window keydown|keyup KEY: to every game in one go.
every_window() {
  local chain=() case
  for case in "${cases[@]}"; do chain+=("$1" --window "${windows[$case]}" "$2"); done
  xdotool "${chain[@]}"
}
# Title, Play, homing, Easy, each key held long enough for a busy game to see it go down: the
# battle opens its script, and Control held reads it through.
for key in z z z z; do
  every_window keydown $key
  sleep 0.5
  every_window keyup $key
  sleep 0.5
done
every_window keydown Control_L
script_said() {
  local case
  for case in "${cases[@]}"; do grep -qF "${files[script]}" "$tmp/$case.game.err" || return 1; done
}
poll 40 script_said || true  # expect_lines says which did not
every_window keyup Control_L
for case in "${cases[@]}"; do
  "$tmp/x11-window" close "${windows[$case]}" || fail "game, $case: could not send the close request"
done
for case in "${cases[@]}"; do
  poll 20 bash -c "! kill -0 ${pids[$case]} 2>/dev/null" || fail "game, $case: still running after the close request"
  set +e
  wait "${pids[$case]}"
  status=$?
  set -e
  [[ $status == 0 ]] || fail "game, $case: exit status $status; stderr:
$(cat "$tmp/$case.game.err")"
  expect_lines "$case" game "$tmp/$case.game.err"
done
echo "game: all closed after $((SECONDS - started)) s" >&2
echo "hostile files: ok"
