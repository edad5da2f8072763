# Shared by the scripts that start an X server (sourced, not a test of its own). The server
# picks a free display itself, so runs side by side never meet on one, and it goes when the
# script goes: stop_xvfb from the script's exit trap, and a parent-death signal for the case
# where the script is killed outright and no trap runs.

# Polls a command until it succeeds, for at most $1 seconds.
poll() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# start_xvfb DIR [SCREEN]: starts Xvfb with a screen of SCREEN (default 1280x1024x24), sets
# xvfb_pid and exports DISPLAY; DIR keeps its messages.
xvfb_pid=""
start_xvfb() {
  local dir=$1 screen=${2:-1280x1024x24}
  setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp \
    3>"$dir/display" 2>"$dir/xvfb.err" </dev/null &
  xvfb_pid=$!
  if ! poll 15 test -s "$dir/display"; then
    echo "FAIL: Xvfb did not start: $(cat "$dir/xvfb.err")" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
}

stop_xvfb() {
  [[ -n $xvfb_pid ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# A signal ends the script through its exit trap.
trap 'exit 143' TERM
trap 'exit 130' INT
