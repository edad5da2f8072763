#!/usr/bin/env bash
# The end of a run in the real window under Xvfb: a battle left with Escape shows its card over
# the game's menu and holds the frames; R starts the battle again at once with a new seed and a
# replay that says so. A picture of the card goes to $KIRITOU_E2E_SHOTS when it names a folder.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
game="$BUILD_DIR/kiritou"
tmp=$(mktemp -d)
source "$SOURCE_DIR/tests/e2e/xvfb.bash"
wm_pid="" game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [[ -s $tmp/game.err ]] && sed 's/^/  game: /' "$tmp/game.err" >&2
  exit 1
}

cc -O1 -o "$tmp/x11-window" "$SOURCE_DIR/tests/e2e/x11-window.c" -lX11
cc -O1 -o "$tmp/png-probe" "$SOURCE_DIR/tests/e2e/png-probe.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
start_xvfb "$tmp" 1280x1024x24
openbox --sm-disable >"$tmp/wm.log" 2>&1 </dev/null &
wm_pid=$!
poll 15 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_PICTURES_DIR="$tmp/pictures"
mkdir -p "$HOME"
replays="$XDG_DATA_HOME/kiritou/replays"

: >"$tmp/game.err"
(cd "$BUILD_DIR" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" </dev/null 2>>"$tmp/game.err") &
game_pid=$!
find_window() {
  window=$(LC_ALL=C.UTF-8 xdotool search --name '^霧灯綺譚$' 2>/dev/null | head -n1)
  [[ -n $window ]]
}
poll 20 find_window || fail "no window"
title_shown() { (($("$tmp/x11-window" lit "$window" 0 100 960 500) > 1000)); }
poll 20 title_shown || fail "no title screen"
sleep 0.3
tap() {
  for key in "$@"; do
    xdotool keydown --window "$window" "$key"
    sleep 0.1
    xdotool keyup --window "$window" "$key"
    sleep 0.15
  done
}
picture() {
  sleep 0.3
  "$tmp/x11-window" grab "$window" "$tmp/$1.ppm" || fail "cannot grab the window"
  "$tmp/png-probe" png "$tmp/$1.ppm" "$tmp/$1.png" || fail "cannot write $1.png"
  [[ -n ${KIRITOU_E2E_SHOTS:-} ]] && cp "$tmp/$1.png" "$KIRITOU_E2E_SHOTS/"
  return 0
}

# Into a battle (Play, the forward shot, Hard), a few seconds of it, then Escape.
tap z z Down z Down Down z
sleep 4
tap Escape
picture run-card
# The frames wait under the card: the picture stays as it is.
sleep 0.5
picture run-card-later
differ=$("$tmp/png-probe" diff "$tmp/run-card.png" "$tmp/run-card-later.png" 100 0 860 720)
[[ $differ == 0 ]] || fail "the frames went on under the card ($differ pixels changed)"
tap r
sleep 1.5
picture restarted
tap p Down Down Down z Down
xdotool keydown --window "$window" z 2>/dev/null || true
xdotool keyup --window "$window" z 2>/dev/null || true
poll 10 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "the game did not quit"
game_pid=""
mapfile -t files < <(ls "$replays"/*.replay | sort)
((${#files[@]} == 2)) || fail "want two replays, found ${#files[@]}"
head -n1 "${files[1]}" | grep -qE ', attack 0, restart, shot 1, difficulty 2$' || fail "the restarted run: $(head -n1 "${files[1]}")"
seed() { head -n1 "$1" | sed -E 's/.*, seed ([0-9]+),.*/\1/'; }
[[ $(seed "${files[0]}") != $(seed "${files[1]}") ]] || fail "the restart kept the seed"
echo "run card and restart: OK"
