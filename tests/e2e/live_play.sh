#!/usr/bin/env bash
# A battle played in the real window under Xvfb (with a window manager, as on any desktop),
# driven by key presses: the menu, full screen and back, screenshots, quit. Then the replay the
# game wrote of that run: played on the runner it ends on the very frame the run ended, draws
# the frame of the screenshot pixel for pixel, and gives the trace the same keys and seed give
# as an input file; played in the window, it runs to its end by itself. Keys pressed during
# the pause never reach the game, so the replay holds none of them.
source "$(dirname "$0")/xvfb.bash"
runner="$BUILD_DIR/kiritou-headless"
e2e_setup game_pid
build_png_probe

start_xvfb "$tmp"
start_wm

own_home

# note N: the Nth "frame F ... saved as FILE" line: its frame and file in $frame and $shot.
note() {
  local line
  line=$(grep ' saved as ' "$tmp/game.err" | sed -n "${1}p")
  [[ -n $line ]] || return 1
  frame=$(sed -E 's/^kiritou: frame ([0-9]+).*/\1/' <<<"$line")
  shot=$(sed -E 's/.* saved as //' <<<"$line")
}

start_game

# Title, Play, forward shot, Normal: the battle, its conversation read with left Control.
tap z z Down z Right z
sleep 0.5
xdotool keydown --window "$window" ctrl
sleep 2.5
xdotool keyup --window "$window" ctrl
xdotool keydown --window "$window" z
sleep 1.5
tap F12
poll 5 note 1 || fail "no note of the first screenshot"
first_frame=$frame first_shot=$shot
[[ -s $first_shot && $first_shot == "$XDG_PICTURES_DIR"/kiritou-*.png ]] || fail "no screenshot at $first_shot"
[[ $("$tmp/png-probe" "$first_shot") == "size 960 720" ]] || fail "the screenshot is not 960x720"

# The pause: Z is still held; X (the bomb, pressed at no other time) goes down and up.
tap p
sleep 0.4
tap x
tap F12
poll 5 note 2 || fail "no note of the screenshot while paused"
[[ $(grep ' saved as ' "$tmp/game.err" | sed -n 2p) == *"(paused)"* ]] || fail "the second screenshot is not marked paused"
paused_frame=$frame paused_shot=$shot
sleep 0.5
tap F12
poll 5 note 3 || fail "no note of the third screenshot"
[[ $frame == "$paused_frame" ]] || fail "frames ran while paused: $paused_frame, then $frame"
# The menu shows over the frame dimmed, but F12 saves the frame as the game drew it: the side
# board as bright as before the pause, and the same picture each time.
bright_before=$("$tmp/png-probe" "$first_shot" 680 40 280 380 200)
bright_paused=$("$tmp/png-probe" "$shot" 680 40 280 380 200)
((bright_before > 1000 && bright_paused > 1000)) ||
  fail "the screenshot in the menu is not the game's frame ($bright_paused vs $bright_before bright pixels)"
[[ $("$tmp/png-probe" diff "$paused_shot" "$shot" 0 0 960 720) == 0 ]] || fail "two screenshots in the menu differ"

# Full screen and back, with F11 and with Alt+Enter, also while paused.
[[ $(size) == 960x720 ]] || fail "the window is $(size) before full screen"
tap F11
poll 5 bash -c "[[ \$(xdotool getwindowgeometry $window | awk '/Geometry/ {print \$2}') == 1280x1024 ]]" ||
  fail "F11: the window is $(size), want the screen's 1280x1024"
tap p
sleep 1
xdotool key --window "$window" alt+Return
poll 5 bash -c "[[ \$(xdotool getwindowgeometry $window | awk '/Geometry/ {print \$2}') == 960x720 ]]" ||
  fail "Alt+Enter: the window is $(size), want 960x720 again"
xdotool keyup --window "$window" z

# Abandon the battle, go on from its card, then Quit from the main menu: the game ends by itself.
sleep 0.3
tap Escape
sleep 0.3
for key in z Down Down Down z; do tap "$key"; done
end_game 10
[[ $status == 0 ]] || fail "exit status $status, want 0"

# The replay of that run.
shopt -s nullglob
files=("$replays"/*.replay)
((${#files[@]} == 1)) || fail "want one replay in $replays, found ${#files[@]}"
replay=${files[0]}
grep -q "the replay of this run is $replay" "$tmp/game.err" || fail "the game did not say where its replay is"
grep -qw x "$replay" && fail "a key pressed during the pause is in the replay: $(grep -w x "$replay")"
length=$(sed -nE 's/^# frames ([0-9]+)$/\1/p' "$replay")
seed=$(sed -nE '1s/.*, seed ([0-9]+),.*/\1/p' "$replay")
[[ -n $length && -n $seed ]] || fail "no length or seed in $(head -n1 "$replay")"

"$runner" --replay "$replay" --frames $((length + 60)) --dat "$BUILD_DIR" --trace "$tmp/replayed.jsonl" \
  --screenshot "$first_frame:$tmp/replayed.png" 2>"$tmp/runner.err" || fail "runner: $(cat "$tmp/runner.err")"
grep -q "the game ended by itself after frame $length of $((length + 60))" "$tmp/runner.err" ||
  fail "the replay did not end the game on frame $length: $(cat "$tmp/runner.err")"
# Pixel for pixel but for the frame rate at the top left, which the live run measured.
for rect in "0 20 960 700" "80 0 880 20"; do
  differ=$("$tmp/png-probe" diff "$first_shot" "$tmp/replayed.png" $rect)
  [[ $differ == 0 ]] || fail "frame $first_frame: $differ pixels of ($rect) differ between the run and its replay"
done
"$runner" --input "$replay" --seed "$seed" --frames $((length + 60)) --dat "$BUILD_DIR" --trace "$tmp/scripted.jsonl" \
  2>/dev/null || fail "runner --input the replay failed"
cmp -s "$tmp/replayed.jsonl" "$tmp/scripted.jsonl" || fail "the replay's trace differs from its keys' and seed's"

# Watched in the window: live keys other than Escape change nothing; a screenshot taken while
# it plays is the runner's frame; it ends by itself when the run did.
start_game --replay "$replay"
sleep 1
tap Left
tap F12
end_game $((length / 60 + 20))
[[ $status == 0 ]] || fail "the replay in the window ended with status $status"
note 1 || fail "no screenshot while the replay played"
"$runner" --replay "$replay" --dat "$BUILD_DIR" --screenshot "$frame:$tmp/watched.png" 2>/dev/null
for rect in "0 20 960 700" "80 0 880 20"; do
  differ=$("$tmp/png-probe" diff "$shot" "$tmp/watched.png" $rect)
  [[ $differ == 0 ]] || fail "replay frame $frame: $differ pixels of ($rect) differ between the window and the runner"
done
files=("$replays"/*.replay)
((${#files[@]} == 1)) || fail "watching a replay wrote another one"
echo "live_play: ok ($length frames, screenshot of frame $first_frame matches its replay)"
