# Shared by the scripts that start an X server (sourced, not a test of its own). The server
# picks a free display itself, so runs side by side never meet on one, and it goes when the
# script goes: stop_xvfb from the script's exit trap, and a parent-death signal for the case
# where the script is killed outright and no trap runs. Where things are: the build folder
# (BUILD_DIR, default the working folder, as ctest runs the scripts), the sources, the game.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
game="$BUILD_DIR/kiritou"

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

# start_xvfb DIR [SCREEN]: starts Xvfb with a screen of SCREEN (default 1280x1024x24), sets
# xvfb_pid and exports DISPLAY; DIR keeps its messages.
xvfb_pid=""
start_xvfb() {
  local dir=$1 screen=${2:-1280x1024x24}
  setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp \
    3>"$dir/display" 2>"$dir/xvfb.err" </dev/null &
  xvfb_pid=$!
  if ! poll 15 test -s "$dir/display"; then
    echo "FAIL: Xvfb did not start: $(cat "$dir/xvfb.err")" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
}

stop_xvfb() {
  [[ -n $xvfb_pid ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# A signal ends the script through its exit trap.
trap 'exit 143' TERM
trap 'exit 130' INT

# The set-up of the scripts that run the real game on the server. e2e_setup [-SIGNAL] VAR...
# makes the temporary folder $tmp and builds the window probe $tmp/x11-window; at exit it sends
# SIGNAL (default TERM) to the processes whose ids the named variables hold then, stops a window
# manager and the server and removes $tmp.
e2e_setup() {
  e2e_signal=TERM
  if [[ ${1:-} == -* ]]; then
    e2e_signal=${1#-}
    shift
  fi
  e2e_pids=("$@")
  local name
  for name in "$@"; do printf -v "$name" '%s' ""; done
  tmp=$(mktemp -d)
  trap e2e_cleanup EXIT
  cc -O1 -o "$tmp/x11-window" "$SOURCE_DIR/tests/e2e/x11-window.c" -lX11
}
e2e_cleanup() {
  local name
  for name in "${e2e_pids[@]}"; do
    [[ -n ${!name} ]] && kill -"$e2e_signal" "${!name}" 2>/dev/null || true
  done
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$tmp"
}

# own_home: the game's home, data, settings and pictures folders under $tmp, so that a run
# never meets the user's files or another run's; $replays, $records and $settings name the
# game's files there.
own_home() {
  export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_PICTURES_DIR="$tmp/pictures"
  mkdir -p "$HOME"
  replays="$XDG_DATA_HOME/kiritou/replays"
  records="$XDG_DATA_HOME/kiritou/records.ini"
  settings="$XDG_CONFIG_HOME/kiritou/settings.ini"
}

# fail MESSAGE: says why on stderr, the game's own messages ($tmp/game.err) below, and ends the
# script. A script that has more to show defines fail_also.
fail() {
  echo "FAIL: $*" >&2
  [[ -s $tmp/game.err ]] && sed 's/^/  game: /' "$tmp/game.err" >&2
  [[ $(type -t fail_also) == function ]] && fail_also
  exit 1
}

# build_png_probe: $tmp/png-probe, which reads a pixel of a PNG file.
build_png_probe() {
  cc -O1 -o "$tmp/png-probe" "$SOURCE_DIR/tests/e2e/png-probe.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
}

# start_wm: a window manager on the server, as on any desktop (wm_pid).
wm_pid=""
start_wm() {
  openbox --sm-disable >"$tmp/wm.log" 2>&1 </dev/null &
  wm_pid=$!
  poll 15 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
}

# await_title PID: the window of the game PID in $window, focused, its title screen shown.
window=""
await_title() {
  local game=$1
  find_window() { window=$(xdotool search --pid "$game" 2>/dev/null | head -n 1); [[ -n $window ]]; }
  poll 20 find_window || fail "no window"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  title_shown() { (($("$tmp/x11-window" lit "$window" 0 100 960 500) > 1000)); }
  poll 20 title_shown || fail "no title screen"
  sleep 0.3
}

# start_game ARGS...: the game $game from the build folder on the server, without sound, its
# messages in a fresh $tmp/game.err; its id in $game_pid, its window in $window, focused, its
# title screen shown.
start_game() {
  : >"$tmp/game.err"
  (cd "$BUILD_DIR" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" "$@" </dev/null 2>>"$tmp/game.err") &
  game_pid=$!
  await_title "$game_pid"
}

# end_game SECONDS [WHY]: waits for the game $game_pid to end by itself; its status in $status.
# WHY says what failed when it does not (default: it did not end by itself).
end_game() {
  poll "$1" bash -c "! kill -0 $game_pid 2>/dev/null" || fail "${2:-the game did not end by itself}"
  set +e
  wait "$game_pid"
  status=$?
  set -e
  game_pid=""
}

# tap KEY...: each key pressed and let go in the game's window $window, as a player would.
tap() {
  for key in "$@"; do
    xdotool keydown --window "$window" "$key"
    sleep 0.12
    xdotool keyup --window "$window" "$key"
    sleep 0.15
  done
}

# size: the window's size, as WIDTHxHEIGHT.
size() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }

# picture NAME: what the window shows now, as $tmp/NAME.png (needs build_png_probe), copied to
# $KIRITOU_E2E_SHOTS when that names a folder.
picture() {
  sleep 0.3
  "$tmp/x11-window" grab "$window" "$tmp/$1.ppm" || fail "cannot grab the window"
  "$tmp/png-probe" png "$tmp/$1.ppm" "$tmp/$1.png" || fail "cannot write $1.png"
  [[ -n ${KIRITOU_E2E_SHOTS:-} ]] && cp "$tmp/$1.png" "$KIRITOU_E2E_SHOTS/"
  return 0
}
