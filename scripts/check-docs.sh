#!/usr/bin/env bash
# Checks the README and docs/ against the tool: the README's lists and line table against the
# code and the zip's README.txt (scripts/check_docs.py), its first command run as a newcomer
# runs it, and every picture in docs/ byte for byte what its script draws now. CI runs it after
# the tests and the benchmark's smoke run, whose packages the pictures need.
# docs/questions.png is a screenshot of Wine's message boxes, drawn by
# tests/windows/message_boxes.sh with SHOOT=1, and is not compared.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 scripts/check_docs.py
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! bash scripts/example.sh </dev/null >"$scratch/example.log" 2>&1; then
  cat "$scratch/example.log" >&2
  echo "FAILED: scripts/example.sh" >&2
  exit 1
fi
echo "ok: scripts/example.sh converts the bundled examples"
drawn=$scratch/drawn
mkdir "$drawn"
for script in bench/block_montage.sh bench/mip_montage.sh bench/role_montage.sh; do
  PICTURES=$drawn bash "$script" >/dev/null
done
status=0
for picture in "$drawn"/*.png; do
  name=docs/$(basename "$picture")
  if cmp -s "$picture" "$name"; then
    echo "ok: $name is what its script draws"
  else
    echo "FAILED: $name is not what its script draws now (run the script and commit it)" >&2
    status=1
  fi
done
exit $status
