#!/usr/bin/env bash
# The Windows build: its libraries built from their upstream archives with MinGW-w64, vsc2dds.exe
# linked statically, its tests run under Wine, its questions answered in real message boxes
# under Xvfb, and the hand-out zip made and checked (scripts/package.sh). With --build-only it
# stops once build-win/vsc2dds.exe is built. VSC2DDS_WINDOWS_DEPS names the archives' folder
# (default ../shared/windows-deps); without it only the parts that need no image library are
# linked. Skips, loudly, where the packages cannot be installed; under CI=true either fails the
# run instead.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
[ "${1:-}" = --build-only ] && build_only=true

# What the exe is built with; the tests under Wine need the rest.
lists=(windows)
$build_only || lists+=(windows-tests)
if ! bash scripts/ensure-packages.sh --lists "${lists[@]}"; then
  echo "!!!!!!!! SKIPPED: the Windows build and its tests; the packages of these lists of" >&2
  echo "!!!!!!!! scripts/packages.txt could not be installed: ${lists[*]}" >&2
  # CI must never pass without the Windows build.
  [ "${CI:-}" = true ] && exit 1
  exit 0
fi

build=build-win
deps=${VSC2DDS_WINDOWS_DEPS:-../shared/windows-deps}
configure=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
           # The static zlib: the program then needs no zlib1.dll.
           -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
           -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)
if [ -d "$deps" ]; then
  prefix=$PWD/$build/deps
  bash scripts/windows-deps.sh "$deps" "$prefix"
  # stb is headers alone: its DXT encoder is compiled with the tool.
  cp /usr/include/stb/stb_dxt.h "$prefix/include/"
  # DevIL's library is libDevIL.a, a name FindDevIL does not look for.
  configure+=(-DVSC2DDS_WINDOWS_PREFIX="$prefix" -DVSC2DDS_STATIC_DEVIL=ON
              -DIL_INCLUDE_DIR="$prefix/include" -DIL_LIBRARIES="$prefix/lib/libDevIL.a"
              -DILU_LIBRARIES="$prefix/lib/libILU.a" -DILUT_LIBRARIES="$prefix/lib/libILUT.a")
elif [ "${CI:-}" = true ]; then
  echo "$deps is missing: CI builds vsc2dds.exe from the archives there" >&2
  exit 1
else
  echo "!!!!!!!! $deps is missing: no DevIL, libpng, libjpeg or libsquish for Windows." >&2
  echo "!!!!!!!! vsc2dds.exe and the texture tests are NOT built; only what needs no image" >&2
  echo "!!!!!!!! library is linked and tested. Set VSC2DDS_WINDOWS_DEPS to the archives' folder." >&2
  # Debian's Linux headers of DevIL, stb and libsquish serve to compile the rest. On Windows
  # ilut.h also includes ilut_config.h, which only DevIL's own Windows build makes; the
  # settings it holds do not matter to a compile check.
  mkdir -p "$build/devil-headers"
  rm -rf "$build/devil-headers/IL"
  cp -r /usr/include/IL "$build/devil-headers/IL"
  : > "$build/devil-headers/IL/ilut_config.h"
  cp /usr/include/stb/stb_dxt.h /usr/include/squish.h "$build/devil-headers/"
  cp /usr/include/x86_64-linux-gnu/tiff*.h "$build/devil-headers/"
  cp -L /usr/include/png.h /usr/include/pngconf.h /usr/include/pnglibconf.h "$build/devil-headers/"
  configure+=(-DVSC2DDS_DEVIL_HEADERS="$PWD/$build/devil-headers")
fi

cmake -S . -B "$build" "${configure[@]}" >/dev/null
# A failed build ends the run here, with its last lines; a good one shows only its warnings.
if ! cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1; then
  tail -40 "$build/build.log" >&2
  exit 1
fi
grep -E 'warning:' "$build/build.log" || true
if $build_only; then
  echo "built $build/vsc2dds.exe"
  exit 0
fi

export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all
# The first start creates the prefix (about 15 s); every test after it reuses it.
timeout 300 /usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1 || true
# Xvfb has no window manager: windows Wine leaves to one wait 2 s for it as they close.
timeout 120 /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || true
# Wine's desktop process, started above without a display, must be gone before the tests
# start one under Xvfb: while it lives, every window the tests open has no display. The same
# holds between two X servers, so each run under one waits for Wine to end (or ends it).
wine_ended() { timeout 120 /usr/lib/wine/wineserver -w || /usr/lib/wine/wineserver -k || true; }
wine_ended
# Every step under Wine ends within 20 minutes, or fails the run: a hang never outlasts CI.
under_x() {
  local status=0
  timeout -k 30 1200 xvfb-run -a -s "-screen 0 800x600x24" "$@" || status=$?
  ((status == 124)) && echo "FAIL: $* ran for more than 20 minutes and was ended" >&2
  wine_ended
  return "$status"
}

echo "== the Windows tests under Wine"
# The end-to-end tests answer real message boxes, which need a display.
under_x ctest --test-dir "$build" --output-on-failure --timeout 600

echo "== questions in real message boxes"
under_x bash tests/windows/message_boxes.sh "$build"

if [ -x "$build/tests/windows/vsc2dds_drop.exe" ]; then
  echo "== the files the Windows build writes against the Linux build's"
  bash scripts/setup.sh >/dev/null   # the Linux build, in build/
  under_x bash tests/windows/same_files.sh "$build" build
  echo "== vsc2dds.exe in a console window of its own"
  under_x bash tests/windows/console_window.sh "$build" build
  echo "== the hand-out zip"
  under_x bash scripts/package.sh --built
fi
