#!/usr/bin/env bash
# Answers askUser's message boxes under Wine with xdotool and checks the PromptResult of each.
# Runs inside an X server (xvfb-run); $1 is the Windows build folder. Also photographs the
# tool's two questions into docs/questions.png when SHOOT=1.
set -euo pipefail
build=$1
ask="$build/tests/windows/vsc2dds_ask.exe"
failures=0

# ask CAPTION TEXT ICON BUTTONS KEY EXPECTED [SHOT]
ask() {
  local caption=$1 text=$2 icon=$3 buttons=$4 key=$5 expected=$6 shot=${7:-}
  local out
  out=$(mktemp)
  /usr/lib/wine/wine64 "$ask" "$text" "$caption" "$icon" "$buttons" >"$out" 2>/dev/null &
  local pid=$!
  if ! timeout 60 xdotool search --sync --name "^$caption\$" >/dev/null; then
    echo "FAIL: no box titled $caption appeared"
    kill "$pid" 2>/dev/null || true
    failures=$((failures + 1))
    return
  fi
  sleep 0.5
  if [ -n "$shot" ]; then import -window root -crop 420x200+190+200 "$shot"; fi
  xdotool key "$key"
  wait "$pid" || true
  local got
  got=$(tr -d '\r\n' <"$out")
  rm -f "$out"
  if [ "$got" = "$expected" ]; then
    echo "ok: $caption, $key gives $got"
  else
    echo "FAIL: $caption, $key gave '$got', not $expected"
    failures=$((failures + 1))
  fi
}

# PromptIcon::Question is 2; PromptButtons::Ok 3, YesNo 6, YesNoCancel 7.
# PromptResult::Cancel is 1, No 4, Ok 5, Yes 8.
shots=${SHOOT:+$build}
ask "wall.png" "Create Mipmaps?" 2 6 y 8 ${shots:+$build/mipmaps-question.png}
ask "door.png" "Create Mipmaps?" 2 6 n 4
ask "wall.tga" $'Select Compression mode: Press\n\nYes\t\tfor DXT1\nNo\t\tfor DXT3\nCancel\t\tfor DXT5' \
  2 7 Escape 1 ${shots:+$build/compression-question.png}
ask "notice" "Nothing to choose here." 1 3 Return 5
if [ -n "$shots" ]; then
  convert "$build/mipmaps-question.png" "$build/compression-question.png" -append docs/questions.png
  echo "wrote docs/questions.png"
fi
if ((failures)); then
  echo "$failures message box test(s) failed"
  exit 1
fi
echo "all message box tests passed"
