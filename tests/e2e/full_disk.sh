#!/usr/bin/env bash
# The real game under Xvfb with its replays folder and its pictures folder each on a tiny file
# system that is full: the files already there stay as they were, each failed write says one
# line, and the game goes on to the end of a battle and closes normally. Needs a mount namespace
# (unshare, as root or with user namespaces); skipped with a message where neither is allowed.
if unshare --user --map-root-user --mount true 2>/dev/null; then
  namespace=(unshare --user --map-root-user --mount)
elif unshare --mount true 2>/dev/null; then
  namespace=(unshare --mount)
else
  echo "SKIP: no mount namespace here (unshare needs root or user namespaces) for a tiny file system"
  exit 77
fi
source "$(dirname "$0")/xvfb.bash"
e2e_setup -9 pid
replays="$tmp/data/kiritou/replays"
pictures="$tmp/pictures"
mkdir -p "$replays" "$pictures"
old_replay="# kiritou replay: version $("$BUILD_DIR/kiritou" --version | awk '{print $NF}'), seed 1, attack 0
10 z
# frames 20"

# Inside the namespace: each folder a 16 KB tmpfs holding an old file and filled up, then the game.
cat >"$tmp/inside.sh" <<INSIDE
set -e
for folder in "$replays" "$pictures"; do
  mount -t tmpfs -o size=16k,nr_inodes=64 tmpfs "\$folder"
done
printf '%s\n' "$old_replay" >"$replays/2024-01-01_00-00-00.replay"
printf 'an old picture' >"$pictures/kiritou-2024-01-01_00-00-00.png"
for folder in "$replays" "$pictures"; do
  dd if=/dev/zero of="\$folder/.filler" bs=1k count=64 2>/dev/null || true
done
cd "$BUILD_DIR"
./kiritou &
echo \$! >"$tmp/game.pid"
set +e
wait \$!
status=\$?
set -e
# What was there is there as it was, and nothing else, not even a temporary file.
[[ "\$(cat "$replays/2024-01-01_00-00-00.replay")" == "$old_replay" ]] || echo "the old replay changed"
[[ "\$(cat "$pictures/kiritou-2024-01-01_00-00-00.png")" == "an old picture" ]] || echo "the old picture changed"
ls -A "$replays" "$pictures"
exit \$status
INSIDE
start_xvfb "$tmp"
XDG_DATA_HOME="$tmp/data" XDG_PICTURES_DIR="$pictures" SDL_AUDIODRIVER=dummy \
  setpriv --pdeathsig KILL "${namespace[@]}" bash "$tmp/inside.sh" >"$tmp/inside.out" 2>"$tmp/game.err" &
pid=$!
poll 20 test -s "$tmp/game.pid" || fail "the game did not start: $(cat "$tmp/game.err")"
game=$(cat "$tmp/game.pid")
await_title "$game"
tap() {
  xdotool keydown "$1"
  sleep 0.12
  xdotool keyup "$1"
  sleep 0.3
}
for _ in 1 2 3 4 5 6 7 8; do tap z; done  # into a battle
xdotool key F12
said_no_space() { (($(grep -c 'No space left on device' "$tmp/game.err" || true) >= 2)); }
poll 10 said_no_space || fail "the full folders were not both reported"
xdotool keydown z Left
sleep 1
xdotool keyup z Left
kill -0 "$game" 2>/dev/null || fail "the game ended on a full disk"
tap Escape  # the battle abandoned: a battle's end flushes the replay
tap x
"$tmp/x11-window" close "$window"
gone() { ! kill -0 "$pid" 2>/dev/null; }
poll 10 gone || fail "the game did not close"
set +e
wait "$pid"
status=$?
set -e
pid=""
[[ $status == 0 ]] || fail "status $status"
cat "$tmp/game.err"
want=$(printf '%s\n' "$replays:" .filler 2024-01-01_00-00-00.replay "" "$pictures:" .filler \
  kiritou-2024-01-01_00-00-00.png)
[[ $(cat "$tmp/inside.out") == "$want" ]] || fail "in the full folders: $(cat "$tmp/inside.out")"
[[ $(wc -l <"$tmp/game.err") == 2 ]] || fail "want one line for the replay and one for the screenshot"
grep -qE "^kiritou: no replay of this run: cannot write a replay in $replays: No space left on device$" \
  "$tmp/game.err" || fail "no line for the replay"
grep -qE "^kiritou: cannot write $pictures/kiritou-.*\.png: No space left on device$" "$tmp/game.err" ||
  fail "no line for the screenshot"
