#!/usr/bin/env bash
# The real program on an X server (Xvfb, started here on a free display): a 960 x 720 window
# titled 霧灯綺譚 that shows the frame rate at its top-left (run with an empty dat/, the title
# screen draws only its texts, from y 200 down, so the band above holds the rate alone); asked to
# close like a window manager's close button does, the program ends with status 0.
source "$(dirname "$0")/xvfb.bash"
e2e_setup game_pid

start_xvfb "$tmp"

# An empty dat/: the game goes on without its pictures, where a missing one would stop it.
mkdir -p "$tmp/no-dat/dat"
cd "$tmp/no-dat"
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy setpriv --pdeathsig TERM "$BUILD_DIR/kiritou" </dev/null 2>"$tmp/game.err" &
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
end_game 10 "the program did not end after the window was closed"
[[ $status == 0 ]] || fail "exit status $status, want 0"
echo "window: ok"
