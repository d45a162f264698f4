#!/usr/bin/env bash
# The benchmark: builds in Release, runs every comparison and writes bench/RESULTS.md.
# With --smoke it runs tiny sizes once and writes build-bench/RESULTS-smoke.md instead;
# --images measures the images and blocks alone, --reencode DXT files converted again, --scenes
# the scenes alone (their section of bench/RESULTS.md), --roles each texture's chain for its role
# on real textures of Debian's game packages (their section), --formats the formats beyond the
# first nine on real files of Debian's packages (their section), --colour-blocks the colour
# encoder against stb and libsquish on the opaque real images (their section), --alpha-blocks
# DXT5's alpha against stb and libsquish on the real textures with alpha (their section),
# --mip-levels mip levels 1 to 4 against a Lanczos reference on the opaque real images (their
# section), --cores the photograph on 2, 4, 10 and every core, quiet and beside busy loops
# (their section of bench/RESULTS-textures.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null   # the Debian packages of the ordinary build

bash scripts/ensure-packages.sh --lists bench

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" | grep -v -E '^\[ *[0-9]+%\] (Building|Linking)' || true

if [ "${1:-}" = "--roles" ]; then
  # Real colour textures, normal maps and data textures, by their names.
  bash scripts/ensure-packages.sh --lists bench-roles
fi
if [ "${1:-}" = "--colour-blocks" ]; then
  # Smooth wallpapers beside the photographs.
  bash scripts/ensure-packages.sh --lists bench-colour
fi
if [ "${1:-}" = "--formats" ]; then
  # Real files of the formats beyond the first nine, another library's decode of them, and
  # ImageMagick for a CMYK PSD.
  bash scripts/ensure-packages.sh --lists bench-formats
fi
if [ "${1:-}" = "--smoke" ]; then
  /usr/bin/python3 bench/run.py --smoke --out build-bench/RESULTS-smoke.md
  /usr/bin/python3 bench/run.py --reencode --smoke --out build-bench/RESULTS-reencode-smoke.md
  /usr/bin/python3 bench/run.py --scenes --smoke --out build-bench/RESULTS-scenes-smoke.md
  /usr/bin/python3 bench/run.py --colour-blocks --smoke --out build-bench/RESULTS-colour-smoke.md
  /usr/bin/python3 bench/run.py --alpha-blocks --smoke --out build-bench/RESULTS-alpha-smoke.md
  /usr/bin/python3 bench/run.py --mip-levels --smoke --out build-bench/RESULTS-mip-smoke.md
  /usr/bin/python3 bench/run.py --cores --smoke --out build-bench/RESULTS-cores-smoke.md
else
  /usr/bin/python3 bench/run.py "$@"
fi
