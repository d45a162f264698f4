#!/usr/bin/env bash
# Builds DevIL 1.8.0, the release Windows users get, for Linux from its upstream archive into a
# prefix (static, with Debian's libpng and libjpeg), so that the image fuzzer and the valgrind
# replay can run against it too. Usage: devil-linux.sh ARCHIVES PREFIX; a prefix built from the
# same archive and patch is reused.
set -euo pipefail
cd "$(dirname "$0")/.."
archives=$(cd "$1" && pwd)
prefix=$(mkdir -p "$2" && cd "$2" && pwd)
patch=$PWD/scripts/windows/devil-1.8.0-static.patch

hashes=$( (cd "$archives" && sha256sum DevIL-1.8.0.tar.xz; cat "$patch") | sha256sum)
if [ -f "$prefix/.hashes" ] && [ "$(cat "$prefix/.hashes")" = "$hashes" ]; then
  echo "== DevIL 1.8.0 for Linux: reusing $prefix"
  exit 0
fi
echo "== building DevIL 1.8.0 for Linux"
rm -rf "$prefix" && mkdir -p "$prefix"
work=$prefix.work
rm -rf "$work" && mkdir -p "$work"
tar -xf "$archives/DevIL-1.8.0.tar.xz" -C "$work"
tail -n +2 "$patch" | patch -s -p1 -d "$work/DevIL-1.8.0"
log=$work/build.log
{
  cmake -S "$work/DevIL-1.8.0/DevIL" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DIL_NO_MNG=ON -DIL_USE_DXTC_NVIDIA=OFF -DIL_USE_DXTC_SQUISH=OFF -DIL_NO_TIF=ON \
    -DIL_NO_JP2=ON -DIL_NO_EXR=ON -DIL_NO_LCMS=ON &&
    cmake --build "$work/build" -j"${JOBS:-$(nproc)}" && cmake --install "$work/build"
} >"$log" 2>&1 || { tail -30 "$log" >&2; exit 1; }
echo "$hashes" >"$prefix/.hashes"
rm -rf "$work"
