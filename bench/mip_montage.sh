#!/usr/bin/env bash
# Draws docs/mipmaps.png (the mip chains of the bundled wall and fence, DevIL alone above
# vsc2dds) and docs/coverage.png (the fence as an alpha test draws its small levels).
set -euo pipefail
cd "$(dirname "$0")/.."
# PICTURES names the folder the pictures go to (docs/ unless given).
pictures=${PICTURES:-docs}
mkdir -p "$pictures"
bash scripts/setup.sh >/dev/null
work=build/montage
rm -rf "$work"
mkdir -p "$work"
for name in wall fence; do
  cp "examples/$name.png" "$work/$name.png"
  build/vsc2dds_devil_alone "$work/$name.png" "$work/$name-devil.dds" DXT5 1
  printf 'y\nc\n\n' | build/vsc2dds "$work/$name.png" >/dev/null 2>&1
done
build/vsc2dds_mip_montage "$pictures/mipmaps.png" \
  "$work/wall-devil.dds" "$work/wall.dds" "$work/fence-devil.dds" "$work/fence.dds"
echo "wrote $pictures/mipmaps.png"

# docs/coverage.png: the fence's levels 2 to 5 at DXT1 as an alpha test draws
# them: DevIL alone, the plain box filter, and vsc2dds's chain.
build/vsc2dds_coverage examples/fence.png DXT1 "$work/fence-DXT1" >/dev/null
build/vsc2dds_mip_montage --alpha-test --levels 2 5 "$pictures/coverage.png" \
  "$work/fence-DXT1-devil.dds" "$work/fence-DXT1-box.dds" "$work/fence-DXT1-kept.dds"
echo "wrote $pictures/coverage.png"
