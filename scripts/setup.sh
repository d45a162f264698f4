#!/usr/bin/env bash
# Installs what vsc2dds needs from Debian when something is missing, then builds it in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh cmake make g++ zlib1g-dev libdevil-dev libgtest-dev libtiff-dev libjpeg-dev \
  python3-skimage neverball-data \
  pkg-config libstb-dev libsquish-dev

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" | grep -v -E '^\[ *[0-9]+%\] (Building|Linking)' || true
test -x build/vsc2dds
