#!/usr/bin/env bash
# Remakes the README's screenshots under docs/screenshots with the headless runner (seed 1,
# the keys below), each shrunk to 480 pixels wide as JPEG to stay a few tens of KB.
# Run from anywhere after building the runner: scripts/readme-screenshots.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
out="$source_dir/docs/screenshots"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cc -O1 -o "$tmp/shrink-picture" "$source_dir/scripts/shrink-picture.c" $(pkg-config --cflags --libs sdl2 SDL2_image)

# Into a battle on Normal with the forward shot: the title, the conversation at its fourth
# line, then (the conversation read through with left Control) normal attack 1 with the ship
# shooting and sliding left.
keys() {
  printf '%s\n' "10 z" "20 z" "30 down" "40 z" "50 right" "60 z" "$@" >"$tmp/keys.txt"
}
run() {
  "$build_dir/kiritou-headless" --seed 1 --dat "$build_dir" --input "$tmp/keys.txt" "$@"
}
keys "62-77 lctrl"
run --frames 90 --screenshot 8:"$tmp/title.png" --screenshot 90:"$tmp/conversation.png"
keys "62-122 lctrl" "123-470 z" "330-360 left"
run --frames 470 --screenshot 470:"$tmp/battle.png"
mkdir -p "$out"
for name in title conversation battle; do
  "$tmp/shrink-picture" "$tmp/$name.png" "$out/$name.jpg" 480 82
  echo "$out/$name.jpg: $(stat -c %s "$out/$name.jpg") bytes"
done
