#!/usr/bin/env bash
# cmake --install into a fresh prefix puts the programs, the generated files, the menu entry, its
# icon, the README and the licence where a Linux desktop looks for them. The installed runner,
# started from a folder without dat/, finds its files and draws the title screen exactly as the
# build folder's runner does; the installed game finds them too (and, with no display here, stops
# at that); either program with no files anywhere says so and ends with status 1.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck disable=SC2046
cc -O1 -o "$tmp/png-probe" "$SOURCE_DIR/tests/e2e/png-probe.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
lit() { "$tmp/png-probe" "$@"; }

p="$tmp/prefix"
cmake --install "$BUILD_DIR" --prefix "$p" >"$tmp/install.log" 2>&1 || fail "cmake --install: $(cat "$tmp/install.log")"
for f in bin/kiritou bin/kiritou-headless; do
  [[ -f $p/$f && -x $p/$f ]] || fail "$f is not installed as a program"
done
for f in share/applications/kiritou.desktop share/icons/hicolor/256x256/apps/kiritou.png \
         share/doc/kiritou/README.md share/doc/kiritou/LICENSE; do
  [[ -s $p/$f ]] || fail "$f is not installed"
done
diff -r "$BUILD_DIR/dat" "$p/share/kiritou/dat" >"$tmp/diff" || fail "the installed dat/ differs: $(head "$tmp/diff")"
desktop-file-validate "$p/share/applications/kiritou.desktop" || fail "the desktop entry does not validate"
[[ $(lit "$p/share/icons/hicolor/256x256/apps/kiritou.png") == "size 256 256" ]] || fail "the icon is not 256 x 256"

# The title screen, from the build folder and from the installed tree started elsewhere.
(cd "$BUILD_DIR" && ./kiritou-headless --frames 8 --screenshot 8:"$tmp/built.png" 2>"$tmp/err") ||
  fail "the build folder's runner: $(cat "$tmp/err")"
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
"$p/bin/kiritou-headless" --frames 8 --screenshot 8:title.png 2>"$tmp/err" || fail "the installed runner: $(cat "$tmp/err")"
[[ ! -s $tmp/err ]] || fail "the installed runner complained: $(cat "$tmp/err")"
cmp -s "$tmp/built.png" title.png || fail "the installed runner's title differs from the build folder's"
# Without its pictures the title draws only texts, from y 200 down.
(($(lit title.png 0 0 960 190) > 50000)) || fail "no title picture above the texts"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$tmp/elsewhere" SDL_AUDIODRIVER=dummy \
  timeout 10 "$p/bin/kiritou" </dev/null 2>"$tmp/err"
status=$?
set -e
[[ $status == 1 ]] && grep -q "no display" "$tmp/err" || fail "the installed game, status $status: $(cat "$tmp/err")"

# Programs with no dat/ anywhere: copied out of the tree, started where there is none either.
mkdir "$tmp/bare"
cp "$p/bin/kiritou" "$p/bin/kiritou-headless" "$tmp/bare/"
for program in kiritou "kiritou-headless --frames 1"; do
  set +e
  # shellcheck disable=SC2086
  env -u DISPLAY SDL_AUDIODRIVER=dummy timeout 10 "$tmp/bare/"$program </dev/null 2>"$tmp/err"
  status=$?
  set -e
  [[ $status == 1 && $(wc -l <"$tmp/err") == 1 ]] && grep -q "cannot find the game's files: no dat/ folder" "$tmp/err" ||
    fail "$program with no files: status $status: $(cat "$tmp/err")"
done
echo "installed: ok"
