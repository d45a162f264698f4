#!/usr/bin/env bash
# The Windows build: cross-compiled with MinGW-w64, its tests run under Wine, and its
# questions answered in real message boxes under Xvfb. Skips, loudly, where the
# packages cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libdevil-dev libstb-dev libsquish-dev
          libgtest-dev cmake make
          wine64 xvfb xauth xdotool imagemagick)
if ! bash scripts/ensure-packages.sh "${packages[@]}"; then
  echo "!!!!!!!! SKIPPED: the Windows build and its tests; these packages could not be installed:" >&2
  echo "!!!!!!!! ${packages[*]}" >&2
  exit 0
fi

build=build-win
# Debian has no DevIL, stb or libsquish for Windows: its Linux headers serve for compiling. On
# Windows ilut.h also includes ilut_config.h, which only DevIL's own Windows
# build makes; the settings it holds do not matter to a compile check.
mkdir -p "$build/devil-headers"
rm -rf "$build/devil-headers/IL"
cp -r /usr/include/IL "$build/devil-headers/IL"
: > "$build/devil-headers/IL/ilut_config.h"
# The block encoders' headers serve the same way.
cp /usr/include/stb/stb_dxt.h /usr/include/squish.h "$build/devil-headers/"

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVSC2DDS_DEVIL_HEADERS="$PWD/$build/devil-headers" >/dev/null
cmake --build "$build" -j"$(nproc)" | grep -v -E '^\[ *[0-9]+%\] (Building|Linking)' || true

export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all
# The first start creates the prefix (about 15 s); every test after it reuses it.
/usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1 || true

echo "== the Windows tests under Wine"
ctest --test-dir "$build" --output-on-failure

echo "== questions in real message boxes"
xvfb-run -a -s "-screen 0 800x600x24" bash tests/windows/message_boxes.sh "$build"
