#!/usr/bin/env bash
# Builds the game for browsers into build-web/site/: static files that any web server serves.
#
#   scripts/build-web.sh            install what is missing, then build the libraries (once) and the game
#   scripts/build-web.sh --libs     only the libraries
#
# Everything comes from Debian and npm: Debian's emscripten, and SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf and FreeType built with it from Debian's own source packages. Emscripten's ports
# would download from elsewhere and are never used. The libraries and emscripten's own C and
# C++ libraries are kept in a cache outside the tree (KIRITOU_WEB_CACHE, default
# ~/.cache/kiritou-web), under a key made of the emscripten version, the source versions and
# the flags below, so a second build takes seconds. The pictures, sounds and music are made by
# the native build's generator (build/), which the page preloads with the fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
say() { echo "build-web: $*"; }
fail() {
  echo "build-web: $*" >&2
  exit 1
}

only_libs=false
[[ ${1:-} == --libs ]] && only_libs=true

[[ ${KIRITOU_WEB_SKIP_DEPS:-} == 1 ]] || scripts/install-deps.sh --web

cache=${KIRITOU_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kiritou-web}
mkdir -p "$cache"
emscripten_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
[[ -n $emscripten_version ]] || fail "cannot tell emcc's version"

# Debian's emscripten ships its C and C++ libraries prebuilt, in a cache that is frozen. Ours is
# writable and starts as links to those, so that only a library they lack is built, into ours.
export EM_CACHE=$cache/emscripten-$emscripten_version
export EM_FROZEN_CACHE=
if [[ ! -f $EM_CACHE/.seeded ]]; then
  shipped=$(dirname "$(readlink -f "$(command -v emcc)")")/cache
  rm -rf "$EM_CACHE" && mkdir -p "$EM_CACHE"
  if [[ -d $shipped/sysroot ]]; then
    cp -rs "$shipped/." "$EM_CACHE/"
    rm -f "$EM_CACHE/cache.lock"
  fi
  touch "$EM_CACHE/.seeded"
fi
# Emscripten's tools in node find Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the libraries: source package, the folder it unpacks to, its cmake flags -------------
common_flags=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)
sdl2_flags=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF)
# FreeType flattens the curves of a glyph's outline by one method where SSE2 or a 64-bit ARM is
# there and by another elsewhere, which puts some edge pixels of a letter one level apart. With
# SSE2 (carried out by the browser's SIMD) it takes the way Debian's library takes on a PC, so
# the page's texts are the desktop game's to the pixel.
freetype_flags=(-DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE
  -DFT_DISABLE_BROTLI=TRUE "-DCMAKE_C_FLAGS=-msimd128 -msse2")
image_flags=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF)
mixer_flags=(-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF)
ttf_flags=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)
# source package, the binary package whose source version names it, its folder, its flags
libraries=(
  "libsdl2 libsdl2-dev libsdl2-* sdl2_flags"
  "freetype libfreetype-dev freetype-* freetype_flags"
  "libsdl2-image libsdl2-image-dev libsdl2-image-* image_flags"
  "libsdl2-mixer libsdl2-mixer-dev libsdl2-mixer-* mixer_flags"
  "libsdl2-ttf libsdl2-ttf-dev libsdl2-ttf-* ttf_flags"
)

# The installed development packages name the source versions the archive serves (the game's
# native build uses them); the recipe above is part of the key too.
source_versions=""
for entry in "${libraries[@]}"; do
  read -r source binary _ _ <<<"$entry"
  version=$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null) || fail "$binary is not installed"
  source_versions+="$source=$version "
done
recipe=$(sed -n '/^# --- the libraries/,/^# --- end of the libraries/p' "$0")
key=$(printf '%s\n' "$emscripten_version" "$source_versions" "$recipe" | sha256sum | cut -c1-16)
prefix=$cache/libs-$key

build_libraries() {
  local work=$cache/work-$key
  rm -rf "$work" "$prefix.partial"
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
  local log=$work/build.log
  : >"$log"
  step() {
    local what=$1
    shift
    say "$what"
    echo "### $what: $*" >>"$log"
    if ! nice -n 10 "$@" >>"$log" 2>&1 </dev/null; then
      say "failed: $what; the end of $log:" >&2
      tail -n 40 "$log" | sed 's/^/  /' >&2
      exit 1
    fi
  }
  # The sources come through a private apt state with only deb-src lines: the system's own
  # lists and sources stay as they are.
  local mirror suite
  mirror=$(grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -m1 debian) ||
    mirror=$(grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | grep -m1 debian) ||
    fail "no Debian mirror in /etc/apt"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$work/apt/parts"
  cat >"$work/apt/parts/deb-src.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local apt_private=(-o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
    -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/parts" -o APT::Sandbox::User=root)
  step "reading Debian's source lists" apt-get "${apt_private[@]}" update
  local sources=()
  for entry in "${libraries[@]}"; do
    read -r source _ _ _ <<<"$entry"
    sources+=("$source")
  done
  (cd "$work/src" && step "fetching the sources of ${sources[*]}" apt-get "${apt_private[@]}" source "${sources[@]}")

  local toolchain_flags=(-DCMAKE_INSTALL_PREFIX="$prefix.partial" -DCMAKE_FIND_ROOT_PATH="$prefix.partial"
    -DCMAKE_PREFIX_PATH="$prefix.partial" -DSDL2_DIR="$prefix.partial/lib/cmake/SDL2")
  for entry in "${libraries[@]}"; do
    read -r source _ folder flags <<<"$entry"
    local dirs=("$work"/src/$folder/)
    # The folder of the source itself, not one of another package sharing its prefix.
    local dir=""
    for d in "${dirs[@]}"; do
      case $source in
        libsdl2) [[ $(basename "$d") =~ ^libsdl2-[0-9] ]] && dir=$d ;;
        *) dir=$d ;;
      esac
    done
    [[ -n $dir && -d $dir ]] || fail "the source of $source did not unpack"
    unset -n extra
    local -n extra=$flags
    step "configuring $source" emcmake cmake -S "$dir" -B "$work/build-$source" "${common_flags[@]}" \
      "${toolchain_flags[@]}" "${extra[@]}"
    step "building $source" cmake --build "$work/build-$source"
    step "installing $source" cmake --install "$work/build-$source"
  done
  printf '%s\n' "emscripten $emscripten_version" $source_versions >"$prefix.partial/VERSIONS"
  mv "$prefix.partial" "$prefix"
  rm -rf "$work"
}
# --- end of the libraries ----------------------------------------------------------------

start=$(date +%s)
if [[ -f $prefix/VERSIONS ]]; then
  say "libraries from the cache ($prefix)"
else
  say "building the libraries once into $prefix (about 5 minutes)"
  build_libraries
  say "libraries built in $(($(date +%s) - start)) s"
fi
$only_libs && exit 0

# inih, the settings file's reader, is one file of C, compiled with the game from Debian's
# source package: the release's own version (the one the native build links with) where the
# archive serves it, else the next release's, whose reader web/Libraries.cmake sets to behave as
# the native one. Kept in the cache under the version fetched.
inih_native=$(dpkg-query -W -f='${source:Version}' libinih-dev 2>/dev/null) || fail "libinih-dev is not installed"
inih=$cache/inih-$inih_native
if [[ ! -f $inih/ini.c ]]; then
  inih=$(compgen -G "$cache/inih-*/ini.c" | sort -V | tail -n 1 || true)
  inih=${inih%/ini.c}
fi
if [[ ! -f $inih/ini.c ]]; then
  work=$(mktemp -d)
  mirror=$(grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -m1 debian) ||
    mirror=$(grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | grep -m1 debian) ||
    fail "no Debian mirror in /etc/apt"
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # fetch_inih SUITES...: the source of libinih from those suites into $work/SUITE/, through a
  # private apt state with only that deb-src line.
  fetch_inih() {
    local dir=$work/$1
    mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/parts" "$dir/src"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" "$*" >"$dir/parts/deb-src.sources"
    local apt_private=(-o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Dir::Etc::SourceList=/dev/null
      -o Dir::Etc::SourceParts="$dir/parts" -o APT::Sandbox::User=root)
    apt-get "${apt_private[@]}" update >>"$work/log" 2>&1 &&
      (cd "$dir/src" && apt-get "${apt_private[@]}" source libinih >>"$work/log" 2>&1) &&
      compgen -G "$dir/src/libinih-*/ini.c" >/dev/null
  }
  from=$release
  if ! fetch_inih "$release" "$release-updates"; then
    from=trixie
    fetch_inih trixie || fail "cannot fetch inih's source from $release or trixie: $(tail -n 5 "$work/log")"
  fi
  fetched=$(sed -n '1s/^libinih (\([^)]*\)).*/\1/p' "$work/$from"/src/libinih-*/debian/changelog)
  [[ -n $fetched ]] || fail "cannot tell the version of inih's source"
  say "inih's source: libinih $fetched from $from (the native build links with $inih_native)"
  inih=$cache/inih-$fetched
  mkdir -p "$inih.partial" && cp "$work/$from"/src/libinih-*/{ini.c,ini.h,LICENSE.txt} "$inih.partial/"
  echo "$fetched $from" >"$inih.partial/VERSION"
  rm -rf "$inih" && mv "$inih.partial" "$inih"
  rm -rf "$work"
fi

# --- the game ------------------------------------------------------------------------------
# The pictures, sounds and music come from the native build's generator, configured as ./play
# and ./check configure it so that nothing is built twice.
step_start=$(date +%s)
say "generating the pictures, sounds and music (native build in build/)"
scripts/configure.sh build
nice -n 10 cmake --build build --target assets >/dev/null
# The fonts the game's faces resolve to on Debian, so that its texts are drawn as on the desktop.
fonts="/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf;/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
say "building the game for browsers in build-web/"
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIRITOU_WERROR=ON \
  -DKIRITOU_WEB_LIBS="$prefix" -DKIRITOU_WEB_INIH="$inih" -DKIRITOU_WEB_NATIVE="$root/build" -DKIRITOU_WEB_FONTS="$fonts" >/dev/null
nice -n 10 cmake --build build-web
say "done in $(($(date +%s) - start)) s: build-web/site/ (try it: cd build-web/site && python3 -m http.server -b 127.0.0.1 8000)"
