#!/usr/bin/env bash
# Draws docs/blocks.png: a crop of python3-skimage's astronaut.png, then DevIL's DXT1 blocks and vsc2dds's, magnified.
set -euo pipefail
cd "$(dirname "$0")/.."
# PICTURES names the folder the pictures go to (docs/ unless given).
pictures=${PICTURES:-docs}
mkdir -p "$pictures"
bash scripts/setup.sh >/dev/null
work=build/montage
rm -rf "$work"
mkdir -p "$work"
cp /usr/lib/python3/dist-packages/skimage/data/astronaut.png "$work/astronaut.png"
build/vsc2dds_devil_alone "$work/astronaut.png" "$work/astronaut-devil.dds" DXT1 0
printf 'n\ny\n\n' | build/vsc2dds "$work/astronaut.png" >/dev/null 2>&1
# The face and the flag on the shoulder: skin, fine edges and saturated colour.
build/vsc2dds_block_montage "$pictures/blocks.png" "$work/astronaut.png" \
  "$work/astronaut-devil.dds" "$work/astronaut.dds" 176 72 64 4
echo "wrote $pictures/blocks.png"
