#!/usr/bin/env bash
# vsc2dds.exe in a console window of its own, as a drop opens one, under Wine and Xvfb: a name
# with non-ASCII letters reads right, the progress line (with its share read) shows while a long
# scene of a non-ASCII name is written and while a big texture is encoded (its questions
# answered Yes in their boxes) and is gone when each ends, the final wait holds the window
# until a key is pressed, and Ctrl+C while the scene is written again leaves its older output
# and no temporary file. $1 is the Windows build folder, $2 the Linux one (for its scene
# generator). Runs inside an X server.
set -euo pipefail
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# 48 MB of content that rewrites for several seconds, with few lines of its own.
"$linux/vsc2dds_scene_gen" große_halle.vsc.gz remainder 2 48 >/dev/null
# 8192x8192 texels of every colour and alpha, which take seconds at DXT1 with mipmaps on any
# number of cores (4096x4096 took 0.8 s on 8, too short for the line to show).
/usr/bin/python3 - <<'PY'
import os, struct
header = bytearray(128)
struct.pack_into("<4sIIIIIII", header, 0, b"DDS ", 124, 0x100F, 8192, 8192, 8192 * 4, 0, 0)
struct.pack_into("<II4sIIIII", header, 76, 32, 0x41, b"\0\0\0\0", 32, 0xFF0000, 0xFF00, 0xFF,
                 0xFF000000)
struct.pack_into("<I", header, 108, 0x1000)
with open("große_wand.dds", "wb") as out:
    out.write(bytes(header) + os.urandom(8192 * 8192 * 4))
PY
status=0
/usr/lib/wine/wine64 "$win/tests/windows/vsc2dds_console_window.exe" "$win/vsc2dds.exe" \
  "mauer_größe.png" große_halle.vsc.gz "große_wand.dds" || status=$?
if ((status == 77)); then
  echo "!!!!!!!! SKIPPED: this Wine gives the tool no console that can be read back" >&2
  exit 0
fi
((status == 0)) || exit "$status"

# Ctrl+C while the scene's output is written again over the first run's.
status=0
/usr/lib/wine/wine64 "$win/tests/windows/vsc2dds_console_window.exe" --interrupt \
  "$win/vsc2dds.exe" große_halle.vsc.gz || status=$?
if ((status == 77)); then
  echo "!!!!!!!! SKIPPED: this Wine delivers no Ctrl+C to a console the test can reach" >&2
  exit 0
fi
exit "$status"
