#!/usr/bin/env bash
# Builds the libraries of the Windows build (libpng, libjpeg-turbo, libtiff, libsquish, libwebp,
# libdeflate, Imath, OpenEXR, DevIL 1.8.0)
# statically with MinGW-w64 from their upstream release archives into a prefix.
# Usage: windows-deps.sh ARCHIVES PREFIX. Each archive's SHA-256 is checked against the
# folder's README.md first (a table row "| NAME | ... | SHA-256 |"): any other archive is
# refused, but for DevIL's, which its licence lets a user change and relink: a changed DevIL
# is built with a warning. A prefix built from the same archives, script, patches, toolchain
# and compilers is reused; any other is built anew. `windows-deps.sh --archives` lists the
# archives it builds from, a name a line.
set -euo pipefail
cd "$(dirname "$0")/.."
names=(DevIL-1.8.0.tar.xz Imath-3.1.12.tar.xz libdeflate-1.25.tar.xz libjpeg-turbo-3.1.4.tar.xz
       libpng-1.6.58.tar.xz libsquish-1.15.tar.xz libwebp-1.6.0.tar.xz openexr-3.3.14.tar.xz
       tiff-4.7.1.tar.xz)
if [ "${1:-}" = --archives ]; then
  printf '%s\n' "${names[@]}"
  exit 0
fi
archives=$(cd "$1" && pwd)
prefix=$(mkdir -p "$2" && cd "$2" && pwd)
patches=$PWD/scripts/windows

toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
self=$PWD/scripts/windows-deps.sh

# Every archive must be the one its folder's README names, before anything is built from it.
for name in "${names[@]}"; do
  expected=$(grep -F "| $name |" "$archives/README.md" | tr -d ' ' | awk -F'|' '{print $(NF-1)}')
  actual=$(sha256sum "$archives/$name" | cut -d' ' -f1)
  if [ -z "$expected" ] || [ "$expected" != "$actual" ]; then
    if [ "$name" = DevIL-1.8.0.tar.xz ] && [ -f "$archives/$name" ]; then
      echo "!!!!!!!! $archives/$name is not the DevIL 1.8.0 its README names (SHA-256 $actual):" >&2
      echo "!!!!!!!! building it as a changed DevIL" >&2
      continue
    fi
    echo "$archives/$name: SHA-256 $actual, but its README says '${expected:-nothing}'" >&2
    exit 1
  fi
done

# A prefix is reused only when the archives, this script (its options), the patches, the
# toolchain file and the compilers are all the ones it was built with.
hashes=$( (cd "$archives" && sha256sum "${names[@]}"; cat "$self" "$patches"/*.patch "$toolchain"
           x86_64-w64-mingw32-gcc-posix --version; x86_64-w64-mingw32-g++-posix --version) |
          sha256sum)
if [ -f "$prefix/.hashes" ] && [ "$(cat "$prefix/.hashes")" = "$hashes" ]; then
  echo "== the Windows libraries: reusing $prefix"
  exit 0
fi

rm -rf "$prefix" && mkdir -p "$prefix"
work=$prefix.work
rm -rf "$work" && mkdir -p "$work"
common=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVSC2DDS_WINDOWS_PREFIX="$prefix"
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_POLICY_VERSION_MINIMUM=3.5
        # Source paths that land in the exe (libtiff's __FILE__) name no build folder.
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$work/=" -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work/="
        # Debian's zlib for MinGW, the static one: the program needs no zlib1.dll.
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)

# build NAME ARCHIVE SOURCE-SUBFOLDER CMAKE-OPTIONS...
build() {
  local name=$1 archive=$2 folder=$3
  shift 3
  echo "== building $name for Windows"
  tar -xf "$archives/$archive" -C "$work"
  local source=$work/$folder
  if [ -f "$patches/$name.patch" ]; then
    # The first line of a patch says why it is needed.
    tail -n +2 "$patches/$name.patch" | patch -s -p1 -d "$work/${folder%%/*}"
  fi
  cmake -S "$source" -B "$work/$name-build" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name-build" -j"$(nproc)" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/$name-build" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
}

build libpng-1.6.58 libpng-1.6.58.tar.xz libpng-1.6.58 \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF -DPNG_EXECUTABLES=OFF
build libjpeg-turbo-3.1.4 libjpeg-turbo-3.1.4.tar.xz libjpeg-turbo-3.1.4 \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DCMAKE_ASM_NASM_COMPILER=nasm
# libtiff with the codecs the tool accepts (LZW, PackBits and none are its own; Deflate through
# zlib, JPEG through libjpeg-turbo) and nothing else: no tools, tests, C++ or other codecs.
build tiff-4.7.1 tiff-4.7.1.tar.xz tiff-4.7.1 \
  -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dtiff-cxx=OFF \
  -Dzlib=ON -Djpeg=ON -Dlibdeflate=OFF -Dpixarlog=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF \
  -Djbig=OFF -Dlerc=OFF -Djpeg12=OFF -Dold-jpeg=OFF
# Debian's libsquish has neither OpenMP's threads nor SSE in the calls the tool makes, and
# libsquish's CMakeLists never enables SSE on Windows: both take the same floating-point path.
build libsquish-1.15 libsquish-1.15.tar.xz libsquish-1.15 \
  -DBUILD_SQUISH_WITH_OPENMP=OFF -DBUILD_SQUISH_WITH_SSE2=OFF
# libwebp's libraries (the decoder, the demuxer for animations, and the encoder in libwebp,
# which the tests write their files with), none of its programs.
build libwebp-1.6.0 libwebp-1.6.0.tar.xz libwebp-1.6.0 \
  -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
  -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
  -DWEBP_BUILD_EXTRAS=OFF
# OpenEXR on Imath and libdeflate, each found in the prefix where it was built first (else
# OpenEXR would fetch them over the network, which FETCHCONTENT_FULLY_DISCONNECTED forbids);
# its libraries alone: no tools, examples, tests or Python.
build libdeflate-1.25 libdeflate-1.25.tar.xz libdeflate-1.25 \
  -DLIBDEFLATE_BUILD_SHARED_LIB=OFF -DLIBDEFLATE_BUILD_GZIP=OFF -DLIBDEFLATE_BUILD_TESTS=OFF
build Imath-3.1.12 Imath-3.1.12.tar.xz Imath-3.1.12 -DBUILD_TESTING=OFF -DPYTHON=OFF
build openexr-3.3.14 openexr-3.3.14.tar.xz openexr-3.3.14 \
  -DFETCHCONTENT_FULLY_DISCONNECTED=ON -DBUILD_TESTING=OFF -DOPENEXR_BUILD_TOOLS=OFF \
  -DOPENEXR_INSTALL_TOOLS=OFF -DOPENEXR_BUILD_EXAMPLES=OFF -DOPENEXR_BUILD_PYTHON=OFF \
  -DOPENEXR_FORCE_INTERNAL_DEFLATE=OFF -DOPENEXR_FORCE_INTERNAL_IMATH=OFF
# As vcpkg builds it, with PNG and JPEG the only libraries beyond DevIL's own formats.
build devil-1.8.0-static DevIL-1.8.0.tar.xz DevIL-1.8.0/DevIL \
  -DIL_NO_MNG=ON -DIL_USE_DXTC_NVIDIA=OFF -DIL_USE_DXTC_SQUISH=OFF -DIL_NO_TIF=ON \
  -DIL_NO_JP2=ON -DIL_NO_EXR=ON -DIL_NO_LCMS=ON
echo "$hashes" >"$prefix/.hashes"
rm -rf "$work"
