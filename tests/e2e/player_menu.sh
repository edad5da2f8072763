#!/usr/bin/env bash
# The player's menu in the real window under Xvfb, driven by key presses: opened on the title
# and in the battle, the music lowered, the window made twice as large, Shot moved to A and
# the battle played with A; quit from the menu. Started again, the settings hold and the window
# comes back at its size. A settings file of random bytes starts the game on the defaults,
# with a line on stderr.
source "$(dirname "$0")/xvfb.bash"
e2e_setup game_pid
fail_also() {
  [[ -s ${settings:-} ]] && sed 's/^/  settings: /' "$settings" | grep -v '^  settings: #' >&2
  return 0
}
# Room for a window twice the picture's size.
start_xvfb "$tmp" 2400x1800x24
start_wm

own_home

value() { sed -nE "s/^$1 = (.*)$/\\1/p" "$settings"; }
# Quit game, then Yes.
quit_from_menu() {
  tap p Down Down Down z Down
  # The game ends on the press: the window may be gone before the key comes up.
  xdotool keydown --window "$window" z 2>/dev/null || true
  xdotool keyup --window "$window" z 2>/dev/null || true
  end_game 10
  [[ $status == 0 ]] || fail "exit status $status, want 0"
}

# 1. On the title: Settings, the music down to 50 %, the window twice as large; back to the
#    main page, Controls, Shot's first key to A; P closes the menu and keeps the settings.
start_game
[[ $(size) == 960x720 ]] || fail "the window starts at $(size)"
tap p Down z Left Left Left Left Left Down Down Down Right
poll 5 bash -c "[[ \$(xdotool getwindowgeometry $window | awk '/Geometry/ {print \$2}') == 1920x1440 ]]" ||
  fail "the window is $(size) after choosing x2, want 1920x1440"
tap x Down z Down Down Down Down z a p
poll 5 test -s "$settings" || fail "no settings file after the menu closed"
[[ $(value music_volume) == 50 ]] || fail "music_volume is '$(value music_volume)', want 50"
[[ $(value key_shot) == "a enter" ]] || fail "key_shot is '$(value key_shot)', want 'a enter'"

# 2. A is Shot now: the title, Play, the shot and the difficulty with A alone; the menu opens in
#    the battle too; then quit from it.
tap a a a a
sleep 1
tap p
sleep 0.3
# P closes the menu again; the quit below starts from the battle. (Escape here used to leave the
# battle only when it was still held on the frame after the menu closed.)
tap p
sleep 0.5
quit_from_menu
shopt -s nullglob
files=("$replays"/*.replay)
((${#files[@]} == 1)) || fail "want one replay, found ${#files[@]}"
grep -qE '^[0-9-]+ .*\bz\b' "${files[0]}" || fail "A never reached the game as Z: $(cat "${files[0]}")"

# 3. Started again: the window comes back at its size, the settings as they were.
before=$(cat "$settings")
start_game
[[ $(size) == 1920x1440 ]] || fail "the window came back at $(size), want 1920x1440"
[[ $(value window_width)x$(value window_height) == 1920x1440 ]] || fail "the file keeps $(value window_width)x$(value window_height)"
quit_from_menu
[[ $(value music_volume) == 50 && $(value key_shot) == "a enter" ]] || fail "the settings changed: $(diff <(echo "$before") "$settings")"
grep -q "kiritou: .*settings.ini" "$tmp/game.err" && fail "complaints about a good settings file"

# 4. Random bytes: the defaults, a line that names the file, and the file left alone.
head -c 3000 /dev/urandom >"$settings"
cp "$settings" "$tmp/random.ini"
start_game
[[ $(size) == 960x720 ]] || fail "on a damaged file the window is $(size), want the default 960x720"
grep -q "kiritou: $settings line [0-9]*: " "$tmp/game.err" || fail "no line about the damaged settings file"
quit_from_menu
cmp -s "$settings" "$tmp/random.ini" || fail "the damaged file was rewritten though nothing changed"
echo "player menu: settings kept across starts, Shot on A, damaged file refused"
