#!/usr/bin/env bash
# Practice and replays from the player's menu in the real window under Xvfb: the summer card
# practised with the wide shot on Hard until it ends, its result and the list's 0 / 1, the
# record on the disk; the replay list, the practice run watched at x8 and x4 to its last frame,
# whose picture is the headless runner's of that replay; another try starts with a new seed.
# Pictures of the pages go to $KIRITOU_E2E_SHOTS when it names a folder.
source "$(dirname "$0")/xvfb.bash"
e2e_setup game_pid
build_png_probe
start_xvfb "$tmp" 1280x1024x24
start_wm
own_home

start_game

replays_said() { grep -c 'the replay of this run is' "$tmp/game.err" || true; }

# 1. Practice from the title: the summer card (its slot as tests/e2e/tracecheck.py lists it; the
#    list shows the slots in order), the wide shot, Hard; nothing pressed until the card ends
#    (time out or the last life).
summer=$(python3 "$SOURCE_DIR/tests/e2e/tracecheck.py" slot "rainbow ray")
to_summer=()
for ((i = 0; i < summer; ++i)); do to_summer+=(Down); done
tap p Down Down Down Down z
picture practice-list
tap "${to_summer[@]}" z Down Down z Down z
ended() { (($(replays_said) >= 2)); }
# Some 50 s of play, longer on a busy machine.
poll 400 ended || fail "the practice run did not end"
picture practice-result
practice=$(grep 'the replay of this run is' "$tmp/game.err" | tail -n1 | sed 's/.* is //')
head -n1 "$practice" | grep -qE ", attack $summer, practice, shot 2, difficulty 2\$" ||
  fail "the practice replay's header: $(head -n1 "$practice")"
tail -n2 "$practice" | head -n1 | grep -qx '# ended failed' || fail "the practice replay's end: $(tail -n2 "$practice")"
section=$(sed -n "/^\\[practice.$summer.hard.wide\\]/,/^\$/p" "$records")
grep -q '^attempts = 1$' <<<"$section" && grep -q '^captures = 0$' <<<"$section" ||
  fail "the record of the card: $(cat "$records")"
tap x
picture practice-list-after

# 2. Replays: the list, the practice run watched at x8 for a moment, then at x4 to its end.
tap x Down Down Down Down Down z
picture replay-list
tap z 4
sleep 1.5
picture replay-x8
tap 3
length=$(tail -n1 "$practice" | sed -E 's/^# frames ([0-9]+)$/\1/')
shoot() {
  local before
  before=$(grep -c 'saved as' "$tmp/game.err" || true)
  xdotool key --window "$window" F12
  saved() { (($(grep -c 'saved as' "$tmp/game.err" || true) > before)); }
  poll 10 saved || fail "F12 saved nothing"
  line=$(grep 'saved as' "$tmp/game.err" | tail -n 1)
  shot=${line##* saved as }
  shot_frame=$(sed -E 's/.*frame ([0-9]+).*/\1/' <<<"$line")
}
at_end() {
  shoot
  [[ $shot_frame == "$length" ]]
}
poll 300 at_end || fail "the replay did not end on frame $length (frame $shot_frame)"
picture replay-end
"$BUILD_DIR/kiritou-headless" --replay "$practice" --dat "$BUILD_DIR" --frames "$length" \
  --screenshot "$length:$tmp/replayed.png" 2>"$tmp/replayed.err" ||
  fail "the runner refused the replay: $(cat "$tmp/replayed.err")"
# But for the frame rate in the top left corner, measured on another clock.
differ=$(($("$tmp/png-probe" diff "$shot" "$tmp/replayed.png" 0 20 960 700) +
  $("$tmp/png-probe" diff "$shot" "$tmp/replayed.png" 100 0 860 20)))
[[ $differ == 0 ]] || fail "the last frame watched differs from the runner's in $differ pixels"
lit=$("$tmp/png-probe" "$shot" 0 20 960 700)
((lit > 10000)) || fail "the last frame is nearly black ($lit pixels lit)"

# 3. Back to the list, then the card once more: a new seed.
tap Escape
picture replay-list-after
tap x Down Down Down Down z z z z
sleep 1
tap p Down Down Down z Down
xdotool keydown --window "$window" z 2>/dev/null || true
xdotool keyup --window "$window" z 2>/dev/null || true
poll 10 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "the game did not quit"
game_pid=""
newest=$(ls "$replays"/*.replay | sort | tail -n1)
[[ $newest != "$practice" ]] || fail "the second try wrote no replay"
head -n1 "$newest" | grep -q ', practice, shot 2, difficulty 2$' || fail "the second try: $(head -n1 "$newest")"
seed() { head -n1 "$1" | sed -E 's/.*, seed ([0-9]+),.*/\1/'; }
[[ $(seed "$newest") != $(seed "$practice") ]] || fail "the second try has the first one's seed"
echo "practice and replays: OK (the card ended at frame $length)"
