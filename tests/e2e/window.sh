#!/usr/bin/env bash
# The real program on an X server (Xvfb, started here on a free display): a 960 x 720 window
# titled 霧灯綺譚 that shows the frame rate at its top-left (run without dat/, the title screen
# draws only its texts, from y 200 down, so the band above holds the rate alone); asked to close
# like a window manager's close button does, the program ends with status 0.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
tmp=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -s $tmp/game.err ]] && sed 's/^/  game: /' "$tmp/game.err" >&2
  exit 1
}

# Polls a command until it succeeds, for at most $1 seconds.
poll() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

cc -O1 -o "$tmp/x11-window" "$SOURCE_DIR/tests/e2e/x11-window.c" -lX11

# Xvfb picks a free display itself and tells us which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.err" &
xvfb_pid=$!
poll 15 test -s "$tmp/display" || fail "Xvfb did not start: $(cat "$tmp/xvfb.err")"
export DISPLAY=":$(head -n1 "$tmp/display")"

mkdir "$tmp/no-dat"
cd "$tmp/no-dat"
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$BUILD_DIR/kiritou" </dev/null 2>"$tmp/game.err" &
game_pid=$!

find_window() {
  window=$(LC_ALL=C.UTF-8 xdotool search --name '^霧灯綺譚$' 2>/dev/null | head -n1)
  [[ -n $window ]]
}
poll 20 find_window || fail "no window titled 霧灯綺譚"

eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH == 960 && $HEIGHT == 720 ]] || fail "window is ${WIDTH}x${HEIGHT}, want 960x720"

# The rate appears from the third second on, at the top-left corner only.
rate_shown() { (($("$tmp/x11-window" lit "$window" 0 0 64 18) > 60)); }
poll 20 rate_shown || fail "no frame rate at the top-left"
[[ $("$tmp/x11-window" lit "$window" 64 0 896 190) == 0 ]] || fail "lit pixels right of the frame rate"
[[ $("$tmp/x11-window" lit "$window" 0 18 64 172) == 0 ]] || fail "lit pixels below the frame rate"

"$tmp/x11-window" close "$window" || fail "could not send the close request"
poll 10 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "the program did not end after the window was closed"
set +e
wait "$game_pid"
status=$?
set -e
game_pid=""
[[ $status == 0 ]] || fail "exit status $status, want 0"
echo "window: ok"
