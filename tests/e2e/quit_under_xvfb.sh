#!/usr/bin/env bash
# Starts the real game under Xvfb (on a free display), reaches the main menu with key presses,
# chooses "Quit" and expects the program to end by itself with status 0 about half a second
# later.
source "$(dirname "$0")/xvfb.bash"
[[ -x "$game" ]] || { echo "FAIL: $game is not built"; exit 1; }
e2e_setup game_pid
start_xvfb "$tmp"
# The window opens before the pictures and music are loaded; keys sent meanwhile would all
# reach the first frame together, so the keys wait for the title screen.
start_game

now() { date +%s.%N; }
elapsed() { python3 -c "import sys; print(float(sys.argv[2]) - float(sys.argv[1]))" "$1" "$2"; }

# Each key held for a few frames, so that the game sees it go down, then left up long enough that
# even a slow frame on a loaded machine sees it up: two taps of one key inside a single frame
# would read as one key held, and the cursor would stop short of "Quit".
slow_tap() {
  xdotool keydown --window "$window" "$1"
  sleep 0.15
  xdotool keyup --window "$window" "$1"
  sleep 0.35
}
slow_tap z                              # title -> main menu
for _ in 1 2 3; do slow_tap Down; done  # cursor on "Quit"
xdotool keydown --window "$window" z
chosen=$(now)
xdotool keyup --window "$window" z

ended() { ! kill -0 "$game_pid" 2>/dev/null; }
poll 6 ended || fail "still running 6 s after Quit"
finished=$(now)
set +e
wait "$game_pid"
status=$?
set -e
game_pid=""
took=$(elapsed "$chosen" "$finished")
echo "ended with status $status, ${took} s after Quit was chosen"
[[ "$status" == 0 ]] || fail "exit status $status"
# 29 frames at 60 per second, with polling and a loaded machine on top; an instant exit means no
# countdown.
python3 -c "import sys; t = float(sys.argv[1]); sys.exit(0 if 0.35 <= t <= 3.0 else 1)" "$took" ||
  fail "expected about half a second"
