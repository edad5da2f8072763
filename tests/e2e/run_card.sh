#!/usr/bin/env bash
# The end of a run in the real window under Xvfb: a battle left with Escape shows its card over
# the game's menu and holds the frames; R starts the battle again at once with a new seed and a
# replay that says so. A picture of the card goes to $KIRITOU_E2E_SHOTS when it names a folder.
source "$(dirname "$0")/xvfb.bash"
e2e_setup game_pid
build_png_probe
start_xvfb "$tmp" 1280x1024x24
start_wm
own_home

start_game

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
