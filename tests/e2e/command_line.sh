#!/usr/bin/env bash
# The game's command line, answered before any window opens: --help (with the battle's attacks
# by slot) and --version on stdout with status 0; an unknown option, or one missing its value, with the reason and the usage on
# stderr and status 2.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
game="$BUILD_DIR/kiritou"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run ARGS...: the game without a display; its status, stdout and stderr in $status, $out/1, $out/2.
run() {
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" "$@" >"$out/1" 2>"$out/2"
  status=$?
  set -e
}

run --help
[[ $status == 0 && ! -s $out/2 ]] || fail "--help: status $status, stderr '$(cat "$out/2")'"
head -n1 "$out/1" | grep -qx 'usage: kiritou .*' || fail "--help does not start with the usage: $(head -n1 "$out/1")"
for word in --replay --help --version "P or Pause" F11 Alt+Enter F12 .local/share/kiritou/replays; do
  grep -qF -- "$word" "$out/1" || fail "--help does not mention $word"
done

# The attacks by slot (as tests/e2e/tracecheck.py lists them), with the spell cards' names in UTF-8.
slot() { python3 "$SOURCE_DIR/tests/e2e/tracecheck.py" slot "$1"; }
spring=$(slot "rain flower") last=$(slot "season familiars")
grep -qx '   0  normal attack 1' "$out/1" || fail "--help does not list slot 0 as normal attack 1"
grep -qx "$(printf '%4d' "$spring")  春眠「春眠暁を覚えず」" "$out/1" || fail "--help does not list the spring card at slot $spring"
grep -qx "$(printf '%4d' "$last")  春夏秋冬「し☆き永眠」" "$out/1" || fail "--help does not list the last card at slot $last"

run --version
[[ $status == 0 && $(cat "$out/1") =~ ^kiritou\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "--version: status $status, said '$(cat "$out/1")'"

for args in "--fullscreen" "-h" "--replay" "--version=2" "extra"; do
  # shellcheck disable=SC2086
  run $args
  [[ $status == 2 && ! -s $out/1 ]] || fail "$args: status $status, want 2 and nothing on stdout"
  head -n1 "$out/2" | grep -q '^kiritou: ' || fail "$args: no reason on stderr: $(head -n1 "$out/2")"
  grep -q '^usage: kiritou ' "$out/2" || fail "$args: no usage on stderr"
done
run --replay
grep -qx 'kiritou: --replay wants a value' "$out/2" || fail "--replay alone said $(head -n1 "$out/2")"
echo "command_line: ok"
