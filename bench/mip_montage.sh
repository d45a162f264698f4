#!/usr/bin/env bash
# Draws docs/mipmaps.png: the mip chains of the bundled wall and fence, DevIL alone above vsc2dds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
work=build/montage
rm -rf "$work"
mkdir -p "$work"
for name in wall fence; do
  cp "examples/$name.png" "$work/$name.png"
  build/vsc2dds_devil_alone "$work/$name.png" "$work/$name-devil.dds" DXT5 1
  printf 'y\nc\n\n' | build/vsc2dds "$work/$name.png" >/dev/null 2>&1
done
build/vsc2dds_mip_montage docs/mipmaps.png \
  "$work/wall-devil.dds" "$work/wall.dds" "$work/fence-devil.dds" "$work/fence.dds"
echo "wrote docs/mipmaps.png"
