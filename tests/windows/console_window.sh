#!/usr/bin/env bash
# vsc2dds.exe in a console window of its own, as a drop opens one, under Wine and Xvfb: a name
# with non-ASCII letters reads right, the progress line shows while a long scene is written and
# is gone when it ends, and the final wait holds the window until a key is pressed. $1 is the
# Windows build folder, $2 the Linux one (for its scene generator). Runs inside an X server.
set -euo pipefail
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# 48 MB of content that rewrites for several seconds, with few lines of its own.
"$linux/vsc2dds_scene_gen" long.vsc.gz remainder 2 48 >/dev/null
status=0
/usr/lib/wine/wine64 "$win/tests/windows/vsc2dds_console_window.exe" "$win/vsc2dds.exe" \
  "mauer_größe.png" long.vsc.gz || status=$?
if ((status == 77)); then
  echo "!!!!!!!! SKIPPED: this Wine gives the tool no console that can be read back" >&2
  exit 0
fi
exit "$status"
