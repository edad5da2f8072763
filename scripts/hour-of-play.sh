#!/usr/bin/env bash
# An hour of real play: the real game under Xvfb with random keys (scripts/play-keys.py), its
# resident memory, open files and threads sampled every minute, the frame rate it shows logged
# every second, everything it says on stderr kept; at the end a screenshot (F12) of the last
# frame, the window closed, and the replay of the whole run played by the headless runner to
# that frame, whose picture must be the same.
#
# usage: scripts/hour-of-play.sh [-m MINUTES] [-r] BUILD_DIR OUT_DIR
# -r runs the game and its X server at real-time priority (root only), so that builds sharing
# the machine do not pass for the game's own slowness in the frame rate it shows.
# The game, runner and dat/ are copied into OUT_DIR/bin first, so rebuilding meanwhile does not
# disturb the run. OUT_DIR/summary.txt has the figures; exit status 0 when every check held.
set -euo pipefail
minutes=60
realtime=false
while [[ ${1:-} == -* ]]; do
  case $1 in
    -m) minutes=$2; shift 2 ;;
    -r) realtime=true; shift ;;
    *) sed -n '8,10p' "$0"; exit 2 ;;
  esac
done
[[ $# == 2 ]] || { sed -n '8,10p' "$0"; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
source "$source_dir/tests/e2e/xvfb.bash"

rm -rf "$out/bin" "$out/home"
mkdir -p "$out/bin" "$out/home"
cp "$build/kiritou" "$build/kiritou-headless" "$out/bin/"
cp -r "$build/dat" "$out/bin/"
cc -O1 -o "$out/bin/png-probe" "$source_dir/tests/e2e/png-probe.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
cc -O1 -o "$out/bin/x11-window" "$source_dir/tests/e2e/x11-window.c" -lX11

pid=""
keys=""
cleanup() {
  [[ -n $keys ]] && kill "$keys" 2>/dev/null || true
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  stop_xvfb
}
trap cleanup EXIT
start_xvfb "$out"

export HOME="$out/home" XDG_DATA_HOME="$out/home/data" XDG_PICTURES_DIR="$out/home/pictures"
export KIRITOU_FRAME_RATE_LOG="$out/frame-rates.txt" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
: >"$out/frame-rates.txt"
cd "$out/bin"
setpriv --pdeathsig TERM ./kiritou >"$out/game.out" 2>"$out/game.err" &
pid=$!
window=""
find_window() { window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1 || true); [[ -n $window ]]; }
poll 20 find_window || { echo "FAIL: no window"; exit 1; }
if $realtime; then
  chrt -a -f -p 10 "$pid" >/dev/null && chrt -a -f -p 10 "$xvfb_pid" >/dev/null ||
    { echo "FAIL: cannot raise the priority (-r needs root)"; exit 1; }
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true
started=$(date +%s)
echo "started $(date -u +%FT%TZ), pid $pid, $minutes minutes, real-time priority $realtime, load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores" \
  >"$out/summary.txt"

python3 "$source_dir/scripts/play-keys.py" "$out/frame-rates.txt" $((minutes * 60)) 1 &
keys=$!
sample() {
  local rss fds threads
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status")
  fds=$(ls "/proc/$pid/fd" | wc -l)
  echo "$(( ($(date +%s) - started) / 60 )) $rss $fds $threads $(cut -d' ' -f1 /proc/loadavg)" >>"$out/samples.txt"
}
echo "# minute rss_kb open_fds threads load1" >"$out/samples.txt"
sample
for ((m = 1; m <= minutes; ++m)); do
  while (($(date +%s) < started + 60 * m)); do
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: the game ended after $(( ($(date +%s) - started) / 60 )) minutes"; exit 1; }
    sleep 5
  done
  sample
done
wait "$keys" || true
keys=""

# The last frame, kept by F12, then the window closed: the replay ends a few frames later.
sleep 1
xdotool key F12
poll 10 grep -q 'saved as' "$out/game.err" || { echo "FAIL: F12 saved nothing"; exit 1; }
sleep 1
"$out/bin/x11-window" close "$window"
poll 10 bash -c "! kill -0 $pid 2>/dev/null" || { echo "FAIL: the game did not close"; exit 1; }
set +e
wait "$pid"
status=$?
set -e
pid=""
stop_xvfb
shot_line=$(grep 'saved as' "$out/game.err" | tail -n 1)
shot_frame=$(sed -E 's/.*frame ([0-9]+).*/\1/' <<<"$shot_line")
shot=${shot_line##* saved as }
replay=$(sed -n 's/^kiritou: the replay of this run is //p' "$out/game.err")
cp "$shot" "$out/last-frame-game.png"
cp "$replay" "$out/hour.replay"
"$out/bin/kiritou-headless" --replay "$out/hour.replay" --frames "$shot_frame" \
  --screenshot "$shot_frame:$out/last-frame-replayed.png" 2>"$out/replayed.err"
# All but the rate in the top left corner, which the game measures on the real clock and the
# runner on its own.
probe() { "$out/bin/png-probe" diff "$out/last-frame-game.png" "$out/last-frame-replayed.png" "$@"; }
differing=$(($(probe 0 20 960 700) + $(probe 100 0 860 20)))

{
  echo "ended $(date -u +%FT%TZ), status $status, frames in the replay $(tail -n1 "$out/hour.replay")"
  echo "samples (minute rss_kb open_fds threads load1):"
  cat "$out/samples.txt"
  awk 'NR > 1 && $2 > 0 {n++; if (!min || $2 < min) min = $2; if ($2 > max) max = $2}
       END {print "rss kb: min " min ", max " max}' "$out/samples.txt"
  awk 'NR > 1 {print $3}' "$out/samples.txt" | sort -u | tr '\n' ' ' | sed 's/^/open fds seen: /;s/$/\n/'
  awk 'NR > 1 {print $4}' "$out/samples.txt" | sort -u | tr '\n' ' ' | sed 's/^/threads seen: /;s/$/\n/'
  # The rate shown, a line a second: how often and how long it stood below 59 (0.0 is the
  # first second, before a rate is measured).
  awk '$2 > 0 {n++; if ($2 < 59) {low++; run++; if (run > longest) longest = run} else run = 0;
       if (!min || $2 < min) min = $2}
       END {printf "frame rate shown: %d seconds, lowest %.1f, %d seconds below 59, longest stretch %d s\n",
            n, min, low, longest}' "$out/frame-rates.txt"
  echo "stderr lines:"
  sed 's/^/  /' "$out/game.err"
  echo "last frame $shot_frame: $differing pixels differ between the game's screenshot and the replay's" \
    "(the frame rate's corner, 100 x 20, left out: $(probe 0 0 100 20) pixels differ there)"
} >>"$out/summary.txt"
cat "$out/summary.txt"
[[ $status == 0 && $differing == 0 ]]
