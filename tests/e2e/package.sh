#!/usr/bin/env bash
# The packages cpack makes from the build folder. The Debian package depends on the packages of
# the shared libraries the programs link (and on the fonts the texts are drawn in), not on any
# -dev package, and puts the files under /usr. The archive unpacks anywhere and runs from there.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$PWD}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G "DEB;TGZ" --config "$BUILD_DIR/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$tmp/cpack.log")"
debs=("$tmp"/out/kiritou_*_*.deb)
tgzs=("$tmp"/out/kiritou-*.tar.gz)
[[ ${#debs[@]} == 1 && -f ${debs[0]} && ${#tgzs[@]} == 1 && -f ${tgzs[0]} ]] || fail "packages made: $(ls "$tmp/out")"

depends=$(dpkg-deb -f "${debs[0]}" Depends)
echo "Depends: $depends"
names=" $(echo "$depends" | sed -E 's/\([^)]*\)//g; s/[,|]/ /g') "
for want in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 \
            libfontconfig1 fonts-ipaexfont-gothic fonts-ipafont-gothic; do
  [[ $names == *" $want "* ]] || fail "the package does not depend on $want"
done
[[ $names != *-dev\ * ]] || fail "the package depends on a -dev package"

dpkg-deb -c "${debs[0]}" | awk '{print $NF}' >"$tmp/files"
for want in ./usr/bin/kiritou ./usr/bin/kiritou-headless ./usr/share/kiritou/dat/text/minmin.txt \
            ./usr/share/applications/kiritou.desktop ./usr/share/icons/hicolor/256x256/apps/kiritou.png \
            ./usr/share/doc/kiritou/LICENSE; do
  grep -qxF "$want" "$tmp/files" || fail "the package lacks $want"
done

# The archive, unpacked in a folder of its own and run from another.
mkdir "$tmp/unpacked" "$tmp/elsewhere"
tar -C "$tmp/unpacked" -xzf "${tgzs[0]}"
runner=("$tmp"/unpacked/*/bin/kiritou-headless)
[[ -x ${runner[0]} ]] || fail "no bin/kiritou-headless in the archive"
(cd "$BUILD_DIR" && ./kiritou-headless --frames 8 --screenshot 8:"$tmp/built.png" 2>/dev/null) || fail "the build folder's runner"
(cd "$tmp/elsewhere" && "${runner[0]}" --frames 8 --screenshot 8:title.png 2>"$tmp/err") ||
  fail "the unpacked runner: $(cat "$tmp/err")"
cmp -s "$tmp/built.png" "$tmp/elsewhere/title.png" || fail "the unpacked runner's title differs from the build folder's"
echo "package: ok"
