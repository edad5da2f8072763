#!/usr/bin/env bash
# What the real game keeps when things go wrong, under Xvfb:
# - the X server killed in the middle of a battle: the game ends at once with one line and
#   status 1, its replay closed, and the replay reproduces a frame shot just before;
# - the game itself killed (SIGKILL) in a battle: its replay, cut short, plays to its last whole
#   line in the headless runner and reproduces a frame shot a second and a half before the kill;
# - the window closed while the menu or the pause shows: the game ends at once, status 0.
source "$(dirname "$0")/xvfb.bash"
e2e_setup -9 pid
build_png_probe
export XDG_DATA_HOME="$tmp/data" XDG_PICTURES_DIR="$tmp/pictures" SDL_AUDIODRIVER=dummy
now() { date +%s.%N; }
took() { python3 -c "import sys; print(round(float(sys.argv[2]) - float(sys.argv[1]), 2))" "$1" "$2"; }

window=""
# start_on_new_server: the game on a fresh X server, its title screen shown.
start_on_new_server() {
  rm -f "$tmp/display"
  start_xvfb "$tmp"
  : >"$tmp/game.err"
  (cd "$BUILD_DIR" && exec setpriv --pdeathsig KILL ./kiritou >/dev/null 2>"$tmp/game.err") &
  pid=$!
  await_title "$pid"
}
tap() {
  xdotool keydown "$1"
  sleep 0.12
  xdotool keyup "$1"
  sleep 0.3
}
# Title, Play, the first shot, Easy: the battle's conversation, read through with Z.
to_battle() {
  for _ in 1 2 3 4 5 6 7 8; do tap z; done
  xdotool keydown z Left
  sleep 1
  xdotool keyup z Left
}
# shoot_frame: F12; sets shot (the PNG) and shot_frame once the game has said where.
shoot_frame() {
  local before
  before=$(grep -c 'saved as' "$tmp/game.err" || true)
  xdotool key F12
  saved() { (($(grep -c 'saved as' "$tmp/game.err" || true) > before)); }
  poll 10 saved || fail "F12 saved nothing"
  local line
  line=$(grep 'saved as' "$tmp/game.err" | tail -n 1)
  shot=${line##* saved as }
  shot_frame=$(sed -E 's/.*frame ([0-9]+).*/\1/' <<<"$line")
}
# same_as_replay REPLAY: the replay's frame $shot_frame in the runner has the pixels of $shot,
# but for the frame rate in the top left corner, measured on another clock.
same_as_replay() {
  "$BUILD_DIR/kiritou-headless" --replay "$1" --dat "$BUILD_DIR" --frames "$shot_frame" \
    --screenshot "$shot_frame:$tmp/replayed.png" 2>"$tmp/replayed.err" ||
    fail "the runner refused the replay: $(cat "$tmp/replayed.err")"
  local differ
  differ=$(($("$tmp/png-probe" diff "$shot" "$tmp/replayed.png" 0 20 960 700) +
    $("$tmp/png-probe" diff "$shot" "$tmp/replayed.png" 100 0 860 20)))
  [[ $differ == 0 ]] || fail "frame $shot_frame of the replay differs from the game's in $differ pixels"
}
ended_within() {
  local seconds=$1 start=$2
  gone() { ! kill -0 "$pid" 2>/dev/null; }
  poll "$seconds" gone || fail "still running $seconds s later"
  ended_after=$(took "$start" "$(now)")
  set +e
  wait "$pid"
  status=$?
  set -e
  pid=""
}

# --- the X server killed mid-battle -----------------------------------------------------------
start_on_new_server
to_battle
xdotool keydown z Right
shoot_frame
sleep 0.5
kill -9 "$xvfb_pid"
killed=$(now)
ended_within 5 "$killed"
xvfb_pid=""
echo "X server killed: the game ended ${ended_after} s later with status $status"
[[ $status == 1 ]] || fail "status $status after the X server went, want 1"
said=$(grep -v 'saved as' "$tmp/game.err")
[[ $said =~ ^kiritou:\ the\ display\ went\ away\;\ the\ replay\ of\ this\ run\ is\ (.*)$ ]] ||
  fail "said '$said' when the X server went"
replay=${BASH_REMATCH[1]}
tail -n 1 "$replay" | grep -qE '^# frames [0-9]+$' || fail "the replay was not closed: $(tail -n 1 "$replay")"
same_as_replay "$replay"

# --- the game killed mid-battle ----------------------------------------------------------------
start_on_new_server
to_battle
xdotool keydown z Up
shoot_frame
xdotool keyup z Up
xdotool keydown Right
sleep 1.5  # the replay is on the disk at most a second behind the game
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""
stop_xvfb
replay=$(ls -t "$XDG_DATA_HOME"/kiritou/replays/*.replay | head -n 1)
grep -q '^# frames' "$replay" && fail "a killed run's replay has its closing line"
same_as_replay "$replay"
grep -q "was cut short: it plays to frame" "$tmp/replayed.err" || fail "the runner said '$(cat "$tmp/replayed.err")'"
echo "game killed: $(cat "$tmp/replayed.err")"

# --- the window closed on the menu, and in the pause -------------------------------------------
start_on_new_server
tap z
"$tmp/x11-window" close "$window"
ended_within 5 "$(now)"
echo "window closed on the menu: the game ended ${ended_after} s later with status $status"
[[ $status == 0 ]] || fail "status $status"
stop_xvfb

start_on_new_server
to_battle
tap p
"$tmp/x11-window" close "$window"
ended_within 5 "$(now)"
echo "window closed in the pause: the game ended ${ended_after} s later with status $status"
[[ $status == 0 ]] || fail "status $status"
