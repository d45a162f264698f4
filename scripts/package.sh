#!/usr/bin/env bash
# The hand-out package: build-win/vsc2dds-VERSION-win64.zip, holding the stripped vsc2dds.exe,
# README.txt for Windows users, LICENSE, THIRD-PARTY-NOTICES.txt with the licence of every
# library linked into the exe, and the corresponding source: every upstream archive the exe
# is built from with their SHA-256 (source/README.md; DevIL's LGPL asks for its source and
# for a way to relink with a changed one) and the tool's own with the scripts that build the
# exe. Builds the exe first (scripts/windows.sh --build-only) unless --built says it is there.
# Then checks the zip: unzipped into a fresh folder, the exe converts the bundled examples
# under Wine (inside an X server for its message boxes: the one it was started in, else its
# own xvfb-run), its version resource, icon and manifest read back, every library has its
# notice, and the unpacked source builds vsc2dds.exe from the zip alone.
# VSC2DDS_WINDOWS_DEPS names the archives' folder.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build=build-win
deps=$(cd "${VSC2DDS_WINDOWS_DEPS:-../shared/windows-deps}" && pwd)
if [ "${1:-}" != --built ]; then
  bash scripts/windows.sh --build-only
fi
version=$(sed -n 's/^project(vsc2dds VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
name=vsc2dds-$version-win64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/source"

x86_64-w64-mingw32-strip -o "$stage/$name/vsc2dds.exe" "$build/vsc2dds.exe"
cp LICENSE "$stage/$name/LICENSE"
python3 scripts/readme_txt.py >"$stage/$name/README.txt"  # the README's part for artists
{
  echo "# The upstream sources vsc2dds.exe is built from"
  echo
  echo "Unpack vsc2dds-$version.tar.gz and, in its folder, run"
  echo "\`VSC2DDS_WINDOWS_DEPS=<this folder> bash scripts/windows.sh --build-only\` on Debian 12."
  echo "A changed DevIL-1.8.0.tar.xz is built with a warning; the others must be these."
  echo
  echo "| archive | SHA-256 |"
  echo "|---|---|"
  for archive in $(bash scripts/windows-deps.sh --archives); do
    cp "$deps/$archive" "$stage/$name/source/"
    echo "| $archive | $(sha256sum "$deps/$archive" | cut -d' ' -f1) |"
  done
} >"$stage/$name/source/README.md"
git archive --format=tar.gz --prefix="vsc2dds-$version/" -o "$stage/$name/source/vsc2dds-$version.tar.gz" HEAD

# notice TITLE FILE...: one library's notice, its licence files one after the other.
notices=$stage/$name/THIRD-PARTY-NOTICES.txt
notice() {
  local title=$1
  shift
  { printf '\n%s\n%s\n\n' "$title" "$(printf '%*s' ${#title} '' | tr ' ' '=')"; cat "$@"; } >>"$notices"
}
extract() {  # extract ARCHIVE FILE: the file's text from an upstream archive
  tar -xOf "$deps/$1" "$2"
}
cat docs/windows/notices-head.txt >"$notices"
notice "DevIL 1.8.0 (GNU Lesser General Public License, version 2.1)" \
  <(extract DevIL-1.8.0.tar.xz DevIL-1.8.0/DevIL/COPYING)
notice "libjpeg-turbo 3.1.4" <(extract libjpeg-turbo-3.1.4.tar.xz libjpeg-turbo-3.1.4/LICENSE.md) \
  <(extract libjpeg-turbo-3.1.4.tar.xz libjpeg-turbo-3.1.4/README.ijg)
notice "libpng 1.6.58" <(extract libpng-1.6.58.tar.xz libpng-1.6.58/LICENSE)
notice "libtiff 4.7.1" <(extract tiff-4.7.1.tar.xz tiff-4.7.1/LICENSE.md)
notice "libsquish 1.15" <(extract libsquish-1.15.tar.xz libsquish-1.15/LICENSE)
notice "libwebp 1.6.0" <(extract libwebp-1.6.0.tar.xz libwebp-1.6.0/COPYING) \
  <(extract libwebp-1.6.0.tar.xz libwebp-1.6.0/PATENTS)
# OpenEXR's licence and the grant of DreamWorks' DWA code, Imath's and libdeflate's licences.
notice "OpenEXR 3.3.14" <(extract openexr-3.3.14.tar.xz openexr-3.3.14/LICENSE.md) \
  <(extract openexr-3.3.14.tar.xz openexr-3.3.14/PATENTS)
notice "Imath 3.1.12" <(extract Imath-3.1.12.tar.xz Imath-3.1.12/LICENSE.md)
notice "libdeflate 1.25" <(extract libdeflate-1.25.tar.xz libdeflate-1.25/COPYING)
notice "zlib (Debian's MinGW-w64 build)" /usr/share/doc/libz-mingw-w64-dev/copyright
notice "stb_dxt (stb)" <(sed -n '/^This software is available under 2 licenses/,/^\*\//p' \
  /usr/include/stb/stb_dxt.h)
notice "MinGW-w64 runtime and winpthreads" /usr/share/doc/mingw-w64-x86-64-dev/copyright
notice "GCC runtime libraries (libgcc, libstdc++)" docs/windows/gcc-runtime.txt

rm -f "$build/$name.zip"
(cd "$stage" && zip -qr -X "$OLDPWD/$build/$name.zip" "$name")
echo "made $build/$name.zip ($(du -k "$build/$name.zip" | cut -f1) KiB)"

# The check, on the zip as a user unpacks it.
failures=0
check() {  # check WHAT COMMAND...: one line of the check
  if "${@:2}" >/dev/null 2>&1; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}
fresh=$stage/unzipped
mkdir -p "$fresh"
unzip -q "$build/$name.zip" -d "$fresh"
exe=$fresh/$name/vsc2dds.exe
check "the exe is stripped" bash -c "! x86_64-w64-mingw32-objdump -h '$exe' | grep -q debug"
check "the exe names no build folder" bash -c "! grep -a -q '$top' '$exe'"
rsrc=$stage/rsrc.bin
x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$exe" "$rsrc"
# The version resource's strings are UTF-16.
for field in ProductName vsc2dds FileVersion "$version" LegalCopyright FileDescription; do
  check "the version resource holds $field" python3 -c \
    'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
    "$rsrc" "$field"
done
for entry in 'activeCodePage' 'longPathAware' 'PerMonitorV2' 'Microsoft.Windows.Common-Controls' \
             '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' 'asInvoker'; do
  check "the manifest holds $entry" grep -a -q -F "$entry" "$rsrc"
done
# An icon group: reserved 0, type 1 (icon), and its four sizes.
check "the icon is there" python3 -c 'import sys; sys.exit(b"\0\0\1\0\4\0" not in open(sys.argv[1], "rb").read())' "$rsrc"
for library in DevIL libjpeg-turbo "Independent JPEG Group" libpng libtiff libsquish libwebp \
               OpenEXR DreamWorks Imath libdeflate zlib stb winpthreads "GCC runtime"; do
  check "the notices name $library" grep -q -F "$library" "$notices"
done
for file in README.txt LICENSE THIRD-PARTY-NOTICES.txt source/README.md \
            $(bash scripts/windows-deps.sh --archives | sed 's|^|source/|') \
            "source/vsc2dds-$version.tar.gz"; do
  check "the zip holds $file" test -s "$fresh/$name/$file"
done
# The bundled examples, converted by the unpacked exe: a scene and an image.
work=$stage/examples
mkdir -p "$work"
cp examples/hall.vsc.gz examples/wall.png "$work/"
export WINEPREFIX=${WINEPREFIX:-$top/$build/wineprefix} WINEDEBUG=-all
# The message boxes need a display: where none is given, an X server of its own, and Wine's
# processes ended before and after it, as scripts/windows.sh does between servers.
display=()
if [ -z "${DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 800x600x24")
  timeout 120 /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
fi
out=$( (cd "$work" && timeout 300 "${display[@]}" /usr/lib/wine/wine64 \
        "$top/$build/tests/windows/vsc2dds_drop.exe" "$exe" "y;y" wall.png hall.vsc.gz 2>/dev/null) ||
      true)
((${#display[@]})) && { timeout 120 /usr/lib/wine/wineserver -w || /usr/lib/wine/wineserver -k || true; }
check "the unpacked exe converts wall.png" grep -q -x "File 'wall.png' successfully converted" <<<"$out"
check "the unpacked exe rewrites hall.vsc.gz" test -s "$work/hall.vsc.gz.dds.vsc.gz"
check "wall.dds is a DDS file" bash -c "head -c 4 '$work/wall.dds' | grep -q 'DDS '"
# The source the zip holds builds the exe with nothing else (the Debian packages aside).
rebuild=$stage/rebuild
mkdir -p "$rebuild"
tar -xzf "$fresh/$name/source/vsc2dds-$version.tar.gz" -C "$rebuild"
check "the zip's source builds vsc2dds.exe" bash -c \
  "cd '$rebuild/vsc2dds-$version' && VSC2DDS_WINDOWS_DEPS='$fresh/$name/source' \
   bash scripts/windows.sh --build-only && test -s build-win/vsc2dds.exe"
if ((failures)); then
  echo "$failures check(s) of the zip failed"
  exit 1
fi
echo "the zip holds what it should, and its exe works"
