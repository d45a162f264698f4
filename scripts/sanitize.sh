#!/usr/bin/env bash
# The robustness run: the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the scene fuzzer, the image fuzzer and the image fuzzer whose inputs end at a guard page
# for FUZZ_SECONDS (default 60) each, from the committed corpora, and every image input they kept replayed under valgrind, which sees
# the reads and writes inside DevIL that no sanitizer instruments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null   # the Debian packages of the ordinary build

bash scripts/ensure-packages.sh --lists sanitize

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVSC2DDS_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" | grep -v -E '^\[ *[0-9]+%\] (Building|Linking)' || true

echo "== the test suite under ASan and UBSan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)"

seconds=${FUZZ_SECONDS:-60}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# fuzz NAME MAX_LEN CORPUS REGRESSIONS [OPTIONS...]: runs one fuzzer for $seconds.
fuzz() {
  local name=$1 max_len=$2 corpus=$3 regressions=$4
  shift 4
  echo "== the $name fuzzer for ${seconds} s"
  mkdir -p "$scratch/$name"
  # libFuzzer adds what it finds to the first folder; the committed corpus stays as it is.
  local status=0
  "build-fuzz/vsc2dds_${name}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$scratch/$name/" "$@" \
    "$scratch/$name" "$corpus" "$regressions" >"$scratch/$name.log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::|==|SUMMARY|scene check|image check|artifact)' \
    "$scratch/$name.log" || true
  if ((status != 0)); then
    echo "the $name fuzzer failed (status $status); the input that did it is in $scratch/$name:" >&2
    ls -l "$scratch/$name" | grep -E 'crash|leak|timeout|oom' >&2 || true
    trap - EXIT
    exit 1
  fi
  echo "$name fuzzer: no failure in ${seconds} s"
}

fuzz scene 4096 fuzz/corpus fuzz/regressions
# DevIL is not instrumented: a hang inside it shows as a timeout, a crash as a signal.
fuzz image 65536 fuzz/image-corpus fuzz/regressions/images -timeout=10 -rss_limit_mb=4096
# The same inputs, each ending at a page that cannot be read: a library's read just past the
# file faults there, where the fuzzer's own copy of the input would hide it.
fuzz image_guard 65536 fuzz/image-corpus fuzz/regressions/images -timeout=10 -rss_limit_mb=4096

echo "== the image inputs under valgrind"
# valgrind_replay yes|no INPUTS...: reads and writes outside any block count,
# and with yes, unset values that decide something too. Sound inputs are
# held to both; damaged ones to the first alone: for a corrupt JPEG scan
# libjpeg hands out samples from buffers it never filled, which become noise
# in the texture but are never read out of bounds. libjpeg-turbo's SIMD code
# loads whole vectors past the end of a row's samples and drops the lanes it
# did not need, which valgrind cannot follow (odd widths with 1x2 sampling):
# its plain C code, which gives the same samples, runs instead.
valgrind_replay() {
  local undefined=$1
  shift
  JSIMD_FORCENONE=1 valgrind -q --undef-value-errors="$undefined" --error-exitcode=1 \
    build/vsc2dds_image_replay --names "$@" 2>"$scratch/valgrind.log" && return 0
  # Each report follows the name of the input that caused it.
  grep -B1 -E '^==[0-9]+== [A-Z]' "$scratch/valgrind.log" | grep -E '^input ' | sort -u >&2 || true
  grep -v -E '^input ' "$scratch/valgrind.log" | head -40 >&2
  return 1
}
# The committed seeds and regressions must be clean.
if ! valgrind_replay yes fuzz/image-corpus fuzz/regressions/images/accepted ||
   ! valgrind_replay no fuzz/regressions/images/refused; then
  echo "valgrind saw a fault in a committed image input" >&2
  exit 1
fi
# What this run's fuzzer found is new each time: a fault there is reported
# loudly, with the inputs kept for a regression, but does not fail the run.
mkdir -p "$scratch/kept"
find "$scratch/image" -maxdepth 1 -type f ! -name 'crash-*' -exec cp {} "$scratch/kept/" \;
if valgrind_replay no "$scratch/kept"; then
  echo "valgrind: no fault in the image inputs"
else
  kept=$(mktemp -d)
  cp "$scratch/kept"/* "$kept/"
  echo "!!!!!!!! valgrind saw a fault in a new image input; the inputs are in $kept" >&2
fi
