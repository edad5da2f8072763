#!/usr/bin/env bash
# The drawing shortcuts change no pixel: the same runs drawn the usual way (bands on every
# core, still screens not drawn again) and the plain way (--plain-drawing: one thread, every
# frame drawn, nothing prepared ahead) give byte-identical screenshots on every screen: the
# title (also a frame after a still one), the menu, the help, the shot types, the
# difficulties and battle frames full of bullets. The bomb beam, which the usual way draws
# from a picture prepared ahead, is compared by the backend's own tests, not here.
source "$(dirname "$0")/battle-common.bash"
out="$BUILD_DIR/e2e/plain_drawing"
rm -rf "$out" && mkdir -p "$out"

menu_shots=(title:8 title-still:9 menu:15 menu-still:16 dice:35 help:55 shot-forward:105 difficulty-hard:135 battle-start:170)
battle_shots=(attack-first:242 attack:300 attack-later:380 after-beam:700 after-beam-still:701)

run() {  # run NAME INPUT FRAMES SHOTS... [--plain-drawing]
  local name=$1 input=$2 frames=$3
  shift 3
  local args=(--frames "$frames" --seed 1 --dat "$BUILD_DIR" --input "$input")
  while (($#)) && [[ $1 != --* ]]; do args+=(--screenshot "${1#*:}:$out/$name-${1%%:*}.png"); shift; done
  "$runner" "${args[@]}" "$@" 2>"$out/$name.err" || fail "$name: runner exited with $? ($(cat "$out/$name.err"))"
}

run usual "$inputs/menu-walk.txt" 180 "${menu_shots[@]}"
run plain "$inputs/menu-walk.txt" 180 "${menu_shots[@]}" --plain-drawing
cat "$inputs/to-battle.txt" "$inputs/bomb.txt" >"$out/battle.keys"
run usual "$out/battle.keys" 710 "${battle_shots[@]}"
run plain "$out/battle.keys" 710 "${battle_shots[@]}" --plain-drawing

for s in "${menu_shots[@]}" "${battle_shots[@]}"; do
  name=${s%%:*}
  [[ -s "$out/usual-$name.png" ]] || fail "no screenshot $name"
  cmp -s "$out/usual-$name.png" "$out/plain-$name.png" || fail "$name (frame ${s#*:}) differs between the usual and the plain drawing"
done
cmp -s "$out/usual-title.png" "$out/usual-title-still.png" || fail "the still title changed from frame 8 to 9"
echo "plain drawing: ok"
