#!/usr/bin/env bash
# Builds vsc2dds (installing what is missing) and runs it on the bundled example scene and image.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tool

run=build/example
rm -rf "$run"
mkdir -p "$run"
cp examples/hall.vsc.gz examples/wall.png "$run"/
cd "$run"

echo "== vsc2dds hall.vsc.gz wall.png"
if [ -t 0 ]; then
  ../vsc2dds hall.vsc.gz wall.png
else
  # Nobody at the keyboard: answer Yes (mipmaps), Cancel (DXT5) and Enter.
  printf 'yes\ncancel\n\n' | ../vsc2dds hall.vsc.gz wall.png
fi

echo
echo "== what it produced, in $run"
ls -l
echo
echo "texture names in hall.vsc.gz.dds.vsc.gz:"
gzip -dc hall.vsc.gz.dds.vsc.gz | grep -a -o '[[:alnum:]_./]*\.dds' | sed 's/^/  /'
echo "wall.dds: $(head -c 88 wall.dds | tail -c 4), $(od -An -t u4 -j 16 -N 4 wall.dds | tr -d ' ')x$(od -An -t u4 -j 12 -N 4 wall.dds | tr -d ' '), $(od -An -t u4 -j 28 -N 4 wall.dds | tr -d ' ') mip levels"
