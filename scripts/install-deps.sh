#!/usr/bin/env bash
# Installs every Debian package the game, its asset generator, its tests, its packaging and its
# browser build need; with --game only what building and playing the game needs (./play), with
# --web that and what the browser build and its tests need (scripts/build-web.sh). Skips what
# is installed; runs apt-get update only when something is missing. Prints one line a step; apt's own output
# goes to a log file (LOG, default build/install-deps.log), shown when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."

game_packages=(
  g++ gcc cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev fontconfig fonts-ipafont-gothic fonts-ipafont-mincho fonts-ipaexfont-gothic
  libcairo2-dev libmp3lame-dev
  # the player's settings file
  libinih-dev
  # both programs' command lines (header only)
  libcli11-dev
)
check_packages=(
  # the unit tests (./play configures the build without them)
  libgtest-dev
  # end-to-end tests: a virtual X server, key presses, image probes, trace checks
  xvfb xdotool x11-utils libx11-dev python3
  # a window manager for the full-screen test
  openbox
  # packaging and its test: library dependencies, the desktop entry
  dpkg-dev file desktop-file-utils
  # ./check's format and lint steps (scripts/format.sh, scripts/lint.sh)
  clang-format clang-tidy
  # fuzz targets (scripts/fuzz.sh): clang and its libFuzzer and sanitizer runtimes
  clang libclang-rt-dev
)

# The browser build (scripts/build-web.sh) and its tests in a real browser: Debian's emscripten,
# dpkg-source to unpack the libraries' Debian sources, Chromium, and npm for the DevTools client.
web_packages=(emscripten dpkg-dev chromium nodejs npm)

packages=("${game_packages[@]}")
case ${1:-} in
  --game) ;;
  --web) packages+=("${web_packages[@]}") ;;
  *) packages+=("${check_packages[@]}" "${web_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  # A Node.js from elsewhere brings its own npm, which Debian's would clash with.
  [[ $p == npm ]] && command -v npm >/dev/null && continue
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

say() { echo "install-deps: $*"; }
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    say "missing: ${missing[*]}" >&2
    say "installing them needs root: run this again as root, or install sudo and give this user its rights" >&2
    exit 1
  fi
  sudo=(sudo)
  # Any password is asked for here, on the terminal, not in the middle of a logged step.
  sudo -v
fi

log=${LOG:-build/install-deps.log}
mkdir -p "$(dirname "$log")"
: >"$log"
# step WHAT COMMAND...: one line on the screen, the command's output in the log.
step() {
  local what=$1
  shift
  say "$what"
  echo "### $what: $*" >>"$log"
  if ! "$@" >>"$log" 2>&1 </dev/null; then
    say "failed: $what; the end of $log:" >&2
    tail -n 40 "$log" | sed 's/^/  /' >&2
    exit 1
  fi
}

export DEBIAN_FRONTEND=noninteractive
case ${1:-} in
  --game) size="about 230 MB" ;;
  --web) size="about 460 MB" ;;
  *) size="about 560 MB" ;;
esac
say "missing packages: ${#missing[@]} (on a new system $size to download and several minutes)"
step "updating the package lists" "${sudo[@]}" apt-get update
step "installing ${missing[*]}" "${sudo[@]}" apt-get install -y --no-install-recommends -o Dpkg::Use-Pty=0 "${missing[@]}"
say "done (the full output is in $log)"
