#!/usr/bin/env bash
# The robustness run: the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the scene fuzzer for FUZZ_SECONDS (default 60) from the committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null   # the Debian packages of the ordinary build

bash scripts/ensure-packages.sh clang-14 libclang-rt-14-dev

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVSC2DDS_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" | grep -v -E '^\[ *[0-9]+%\] (Building|Linking)' || true

echo "== the test suite under ASan and UBSan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)"

seconds=${FUZZ_SECONDS:-60}
echo "== the scene fuzzer for ${seconds} s"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# libFuzzer adds what it finds to the first folder; the committed corpus stays as it is.
status=0
build-fuzz/vsc2dds_scene_fuzzer -max_total_time="$seconds" -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch" fuzz/corpus fuzz/regressions \
  >"$scratch.log" 2>&1 || status=$?
grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::|==|SUMMARY|scene check|artifact)' \
  "$scratch.log" || true
rm -f "$scratch.log"
if ((status != 0)); then
  echo "the fuzzer failed (status $status); the input that did it is in $scratch:" >&2
  ls -l "$scratch" | grep -E 'crash|leak|timeout|oom' >&2 || true
  trap - EXIT
  exit 1
fi
echo "fuzzer: no failure in ${seconds} s"
