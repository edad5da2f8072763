#!/usr/bin/env bash
# Starts the real game under Xvfb (on a free display), reaches the main menu with key presses,
# chooses "Quit" and expects the program to end by itself with status 0 about half a second
# later.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$(pwd)}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$SOURCE_DIR/tests/e2e/xvfb.bash"
game="$BUILD_DIR/kiritou"
[[ -x "$game" ]] || { echo "FAIL: $game is not built"; exit 1; }

tmp=$(mktemp -d)
pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  sed 's/^/  game: /' "$tmp/game.log"
  exit 1
}

cc -O1 -o "$tmp/x11-window" "$SOURCE_DIR/tests/e2e/x11-window.c" -lX11
start_xvfb "$tmp"

cd "$BUILD_DIR"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} setpriv --pdeathsig TERM ./kiritou >"$tmp/game.log" 2>&1 &
pid=$!

now() { date +%s.%N; }
elapsed() { python3 -c "import sys; print(float(sys.argv[2]) - float(sys.argv[1]))" "$1" "$2"; }

window=""
find_window() {
  window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && return 0
  kill -0 "$pid" 2>/dev/null || fail "the game ended before showing its window"
  return 1
}
poll 10 find_window || fail "no window after 10 s"
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The window opens before the pictures and music are loaded; keys sent meanwhile would all
# reach the first frame together. Wait until the title screen is on the window.
title_shown() { (($("$tmp/x11-window" lit "$window" 0 100 960 500) > 1000)); }
poll 10 title_shown || fail "no title screen after 10 s"
sleep 0.2

# A key held for a few frames, so that the game sees it go down, then left up long enough that
# even a slow frame on a loaded machine sees it up: two taps of one key inside a single frame
# would read as one key held, and the cursor would stop short of "Quit".
tap() {
  xdotool keydown --window "$window" "$1"
  sleep 0.15
  xdotool keyup --window "$window" "$1"
  sleep 0.35
}
tap z                              # title -> main menu
for _ in 1 2 3; do tap Down; done  # cursor on "Quit"
xdotool keydown --window "$window" z
chosen=$(now)
xdotool keyup --window "$window" z

ended() { ! kill -0 "$pid" 2>/dev/null; }
poll 6 ended || fail "still running 6 s after Quit"
finished=$(now)
set +e
wait "$pid"
status=$?
set -e
pid=""
took=$(elapsed "$chosen" "$finished")
echo "ended with status $status, ${took} s after Quit was chosen"
[[ "$status" == 0 ]] || fail "exit status $status"
# 29 frames at 60 per second, with polling and a loaded machine on top; an instant exit means no
# countdown.
python3 -c "import sys; t = float(sys.argv[1]); sys.exit(0 if 0.35 <= t <= 3.0 else 1)" "$took" ||
  fail "expected about half a second"
