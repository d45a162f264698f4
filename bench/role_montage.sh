#!/usr/bin/env bash
# Draws docs/roles.png: each texture's chain for its role beside the chain of its stored values,
# the same file under a data name ("_s"): a red and blue checker of single texels (colour, in
# linear light) and a normal map of alternating 45 degree slopes (unit vectors), DXT5 with
# mipmaps.
set -euo pipefail
cd "$(dirname "$0")/.."
# PICTURES names the folder the pictures go to (docs/ unless given).
pictures=${PICTURES:-docs}
mkdir -p "$pictures"
bash scripts/setup.sh >/dev/null
work=build/montage-roles
rm -rf "$work"
mkdir -p "$work"
/usr/bin/python3 - "$work" <<'PY'
import sys
from PIL import Image
work = sys.argv[1]
checker = Image.new("RGB", (32, 32))
checker.putdata([(255, 0, 0) if (x + y) % 2 == 0 else (0, 0, 255) for y in range(32) for x in range(32)])
slopes = Image.new("RGB", (32, 32))
slopes.putdata([(37 if (x // 2) % 2 else 218, 128, 218) for y in range(32) for x in range(32)])
for name, image in (("checker", checker), ("slopes", slopes)):
    image.save(f"{work}/{name}_s.png")   # data: the stored values averaged
slopes.save(f"{work}/slopes_n.png")      # a normal map: unit vectors
checker.save(f"{work}/checker.png")      # colour: linear light
PY
for name in checker_s checker slopes_s slopes_n; do
  printf 'y\nc\n\n' | build/vsc2dds "$work/$name.png" >/dev/null 2>&1
  build/vsc2dds_chain_stats "$work/$name.png" "$work/$name.dds" | awk -v n="$name" \
    'NR == 1 {print n ": " $0} NR > 1 && NR < 5 {printf "  level %s: rgb %s %s %s, length %s\n", $1, $7, $8, $9, $5}'
done
build/vsc2dds_mip_montage "$pictures/roles.png" "$work/checker_s.dds" "$work/checker.dds" \
  "$work/slopes_s.dds" "$work/slopes_n.dds"
echo "wrote $pictures/roles.png"
