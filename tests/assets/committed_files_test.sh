#!/bin/sh
# Reads the committed assets back with other programs than the generator's own
# (file, ImageMagick, SoX): picture sizes and depths, progressive 4:4:4 buttons,
# the icon, and the sounds' format, length and headroom.
set -u
repo=${1:?usage: committed_files_test.sh REPO}
a="$repo/assets"
for tool in file identify soxi sox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
done
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# name, what file(1) must report
while read -r name expect; do
  [ -f "$a/$name" ] || { fail "assets/$name is missing"; continue; }
  out=$(file -b "$a/$name")
  case "$out" in
    *"$expect"*) ;;
    *) fail "assets/$name: expected '$expect', file says: $out" ;;
  esac
done <<'TABLE'
blocks.bmp 576 x 30 x 24
blocks-mask.bmp 576 x 30 x 1
ball.bmp 16 x 16 x 24
ball-mask.bmp 16 x 16 x 1
bar.bmp 320 x 55 x 24
bar-mask.bmp 320 x 55 x 1
digits.bmp 132 x 20 x 24
title.bmp 500 x 500 x 4
gameover.bmp 500 x 140 x 4
gameover-mask.bmp 500 x 140 x 4
icon.ico 1 icon, 32x32, 16 colors, 4 bits/pixel
button-start.jpg progressive, precision 8, 200x40, components 3
button-start-hover.jpg progressive, precision 8, 200x40, components 3
button-continue.jpg progressive, precision 8, 200x40, components 3
button-continue-hover.jpg progressive, precision 8, 200x40, components 3
TABLE

for name in button-start button-start-hover button-continue button-continue-hover; do
  f="$a/$name.jpg"
  [ -f "$f" ] || continue
  got=$(identify -format '%w %h %[interlace] %[jpeg:sampling-factor]' "$f" 2>&1)
  [ "$got" = "200 40 JPEG 1x1,1x1,1x1" ] || fail "assets/$name.jpg: identify says '$got'"
done

# name, bytes, channels, sample frames
while read -r name bytes channels frames; do
  f="$a/$name"
  [ -f "$f" ] || { fail "assets/$name is missing"; continue; }
  [ "$(wc -c <"$f")" -eq "$bytes" ] || fail "assets/$name: not $bytes bytes"
  got="$(soxi -t "$f") $(soxi -e "$f") $(soxi -b "$f") $(soxi -r "$f")"
  got="$got $(soxi -c "$f") $(soxi -s "$f")"
  want="wav Signed Integer PCM 16 22050 $channels $frames"
  [ "$got" = "$want" ] || fail "assets/$name: soxi says '$got', not '$want'"
  peak=$(sox "$f" -n stat 2>&1 | awk '/^Maximum amplitude|^Minimum amplitude/ {
    v = $3 < 0 ? -$3 : $3; if (v > m) m = v } END { print m + 0 }')
  awk -v p="$peak" 'BEGIN { exit !(p > 0.05 && p < 0.98) }' ||
    fail "assets/$name: peak amplitude $peak (silent or clipping)"
done <<'TABLE'
block.wav 6376 1 3160
bar.wav 5988 1 2972
stage-clear.wav 142044 2 35500
TABLE

[ "$(wc -c <"$a/icon.ico" 2>/dev/null || echo 0)" -eq 766 ] || fail "assets/icon.ico: not 766 bytes"
[ $status -eq 0 ] && echo "committed assets read back as expected"
exit $status
