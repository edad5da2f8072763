#!/usr/bin/env bash
# Without a display to show its window on (none named, or one nobody answers on), the game
# says so in one line and ends with status 1 at once, rather than running unseen on one of
# SDL's invisible video drivers; none is named through SDL_VIDEODRIVER here.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
game="$BUILD_DIR/kiritou"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -x "$game" ]] || fail "$game is not built"
# No display named and no runtime folder, as on a bare system or in a chroot; a display nobody
# answers on, with an empty runtime folder (so no Wayland socket by its default name either).
mkdir "$tmp/runtime"
cases=("-u DISPLAY -u XDG_RUNTIME_DIR" "DISPLAY=:no-such-display XDG_RUNTIME_DIR=$tmp/runtime")
cd "$BUILD_DIR"
for case in "${cases[@]}"; do
  set +e
  # A generous bound for a loaded machine: a game that runs unseen is stopped by it with 124.
  # shellcheck disable=SC2086
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY $case SDL_AUDIODRIVER=dummy timeout 10 "$game" </dev/null \
    >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
  [[ $status == 1 ]] || fail "$case: exit status $status, want 1 ($(cat "$tmp/err"))"
  [[ ! -s $tmp/out ]] || fail "$case: printed on stdout: $(cat "$tmp/out")"
  [[ $(wc -l <"$tmp/err") == 1 ]] || fail "$case: want one line on stderr, got: $(cat "$tmp/err")"
  grep -q "^kiritou: no display: set DISPLAY or WAYLAND_DISPLAY " "$tmp/err" || fail "$case: $(cat "$tmp/err")"
done
echo "no display: ok"
