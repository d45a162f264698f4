#!/usr/bin/env bash
# The image inputs against DevIL 1.8.0, the release Windows users get, whose loaders are not
# 1.7.8's: DevIL 1.8.0 built for Linux from its archive (VSC2DDS_WINDOWS_DEPS, default
# ../shared/windows-deps), the committed seeds and regressions replayed under valgrind, and
# with DEVIL18_FUZZ_SECONDS set the image fuzzer run against it that long. Skips, loudly,
# without the archive.
set -euo pipefail
cd "$(dirname "$0")/.."
deps=${VSC2DDS_WINDOWS_DEPS:-../shared/windows-deps}
if [ ! -f "$deps/DevIL-1.8.0.tar.xz" ]; then
  echo "!!!!!!!! SKIPPED: the image inputs against DevIL 1.8.0; $deps holds no DevIL-1.8.0.tar.xz" >&2
  exit 0
fi
bash scripts/ensure-packages.sh --lists devil18

prefix=$PWD/build-devil18/prefix
bash scripts/devil-linux.sh "$deps" "$prefix"
devil=(-DVSC2DDS_STATIC_DEVIL=ON -DBUILD_TESTING=OFF -DIL_INCLUDE_DIR="$prefix/include"
       -DIL_LIBRARIES="$prefix/lib/libIL.a" -DILU_LIBRARIES="$prefix/lib/libILU.a"
       -DILUT_LIBRARIES="$prefix/lib/libILUT.a")
cmake -S . -B build-devil18/build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${devil[@]}" >/dev/null
cmake --build build-devil18/build -j"$(nproc)" --target vsc2dds_image_replay >/dev/null

echo "== the image inputs against DevIL 1.8.0 under valgrind"
log=$(mktemp)
# Sound inputs with unset values counted too, damaged ones without (as
# scripts/sanitize.sh says why).
if ! JSIMD_FORCENONE=1 valgrind -q --undef-value-errors=yes --error-exitcode=1 \
       build-devil18/build/vsc2dds_image_replay --names fuzz/image-corpus \
       fuzz/regressions/images/accepted 2>"$log" ||
   ! valgrind -q --undef-value-errors=no --error-exitcode=1 build-devil18/build/vsc2dds_image_replay \
       --names fuzz/regressions/images/refused 2>>"$log"; then
  grep -B1 -E '^==[0-9]+== [A-Z]' "$log" | grep -E '^input ' | sort -u >&2 || true
  grep -v -E '^input ' "$log" | head -40 >&2
  echo "valgrind saw a fault in a committed image input against DevIL 1.8.0" >&2
  exit 1
fi
rm -f "$log"
echo "valgrind: no fault in the committed image inputs against DevIL 1.8.0"

if [ -n "${DEVIL18_FUZZ_SECONDS:-}" ]; then
  cmake -S . -B build-devil18/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DVSC2DDS_FUZZ=ON "${devil[@]}" >/dev/null
  cmake --build build-devil18/fuzz -j"$(nproc)" --target vsc2dds_image_fuzzer >/dev/null
  found=$(mktemp -d)
  echo "== the image fuzzer against DevIL 1.8.0 for $DEVIL18_FUZZ_SECONDS s; what it keeps is in $found"
  build-devil18/fuzz/vsc2dds_image_fuzzer -max_total_time="$DEVIL18_FUZZ_SECONDS" -max_len=65536 \
    -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$found/" \
    "$found" fuzz/image-corpus fuzz/regressions/images 2>&1 |
    grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::|==|SUMMARY|image check|artifact)'
  valgrind -q --undef-value-errors=no --error-exitcode=1 build-devil18/build/vsc2dds_image_replay \
    "$found"
fi
