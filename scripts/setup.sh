#!/usr/bin/env bash
# Installs what vsc2dds needs from Debian when something is missing, then builds it in build/.
# With --tool it installs and builds the tool alone (build/vsc2dds); without, the tests, the
# benchmark's programs and what they need as well.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --tool ]; then
  bash scripts/ensure-packages.sh --lists tool
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
  cmake --build build -j"$(nproc)" --target vsc2dds |
    grep -v -E '^\[ *[0-9]+%\] (Building|Linking)' || true
else
  # The tests' real images and their quality measure come from Debian too.
  bash scripts/ensure-packages.sh --lists tool tests
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
  cmake --build build -j"$(nproc)" | grep -v -E '^\[ *[0-9]+%\] (Building|Linking)' || true
fi
test -x build/vsc2dds
