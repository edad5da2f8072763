#!/usr/bin/env bash
# Starts the real game under Xvfb, reaches the main menu with key presses, chooses "Quit" and
# expects the program to end by itself with status 0 about half a second later.
set -euo pipefail

BUILD_DIR=${BUILD_DIR:-$(pwd)}
game="$BUILD_DIR/kiritou"
if [[ ! -x "$game" ]]; then
  echo "skipped: $game is not built"
  exit 0
fi
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 0
  fi
done

# Runs inside the virtual display.
inner=$(cat <<'INNER'
set -euo pipefail
cd "$BUILD_DIR"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ./kiritou >"$LOG" 2>&1 &
pid=$!

now() { date +%s.%N; }
elapsed() { python3 -c "import sys; print(float(sys.argv[2]) - float(sys.argv[1]))" "$1" "$2"; }

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: the game ended before showing its window"; cat "$LOG"; exit 1; }
  sleep 0.1
done
[[ -n "$window" ]] || { echo "FAIL: no window after 10 s"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The window opens before the pictures and music are loaded; keys sent meanwhile would all
# reach the first frame together. Wait until the title screen is on the window.
title_shown() { (($("$X11_WINDOW" lit "$window" 0 100 960 500) > 1000)); }
for _ in $(seq 1 200); do
  title_shown && break
  sleep 0.05
done
title_shown || { echo "FAIL: no title screen after 10 s"; kill "$pid"; exit 1; }
sleep 0.2

# A key held for a few frames, so that the game sees it go down.
tap() {
  xdotool keydown --window "$window" "$1"
  sleep 0.1
  xdotool keyup --window "$window" "$1"
  sleep 0.1
}
tap z                      # title -> main menu
for _ in 1 2 3; do tap Down; done  # cursor on "Quit"
xdotool keydown --window "$window" z
chosen=$(now)
xdotool keyup --window "$window" z

status=""
for _ in $(seq 1 120); do
  if ! kill -0 "$pid" 2>/dev/null; then
    set +e
    wait "$pid"
    status=$?
    set -e
    break
  fi
  sleep 0.05
done
ended=$(now)
if [[ -z "$status" ]]; then
  echo "FAIL: still running 6 s after Quit"
  kill "$pid"
  cat "$LOG"
  exit 1
fi
took=$(elapsed "$chosen" "$ended")
echo "ended with status $status, ${took} s after Quit was chosen"
[[ "$status" == 0 ]] || { echo "FAIL: exit status $status"; cat "$LOG"; exit 1; }
# 29 frames at 60 per second, with polling and a loaded machine on top; an instant exit means no
# countdown.
python3 -c "import sys; t = float(sys.argv[1]); sys.exit(0 if 0.35 <= t <= 3.0 else 1)" "$took" ||
  { echo "FAIL: expected about half a second"; exit 1; }
INNER
)

log=$(mktemp)
tmp=$(mktemp -d)
trap 'rm -rf "$log" "$tmp"' EXIT
cc -O1 -o "$tmp/x11-window" "$SOURCE_DIR/tests/e2e/x11-window.c" -lX11
BUILD_DIR="$BUILD_DIR" LOG="$log" X11_WINDOW="$tmp/x11-window" timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$inner"
