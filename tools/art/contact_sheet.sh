#!/usr/bin/env bash
# Lays every built picture on one sheet (tools/art/contact_sheet.png) so the whole set
# can be checked by eye: small pictures in a labelled grid, full-screen backgrounds below.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
textures="${1:-$here/../../assets/Textures}"
out="${2:-$here/contact_sheet.png}"
# Labels in the game's body face (ImageMagick's default font may be missing).
label_font="$here/../../assets/fonts/Body.ttf"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

small=()
big=()
while IFS= read -r file; do
  size="$(identify -format '%w' "$file")"
  if [ "$size" -ge 1000 ]; then big+=("$file"); else small+=("$file"); fi
done < <(find "$textures" -name '*.png' ! -name '*@half.png' | LC_ALL=C sort -V)  # copies look as their pictures do


mapfile -d '' smallargs < <(for f in "${small[@]}"; do printf '%s\0%s\0%s\0' -label "$(basename "${f%.png}")" "$f"; done)
montage "${smallargs[@]}" -tile 16x -geometry '112x112>+6+6' -background '#3a3438' -fill '#f0e6d0' -font "$label_font" \
  -pointsize 10 "$work/small.png"
mapfile -d '' bigargs < <(for f in "${big[@]}"; do printf '%s\0%s\0%s\0' -label "$(basename "${f%.png}")" "$f"; done)
montage "${bigargs[@]}" -tile "${#big[@]}x" -geometry '270x480+6+6' -background '#3a3438' -fill '#f0e6d0' -font "$label_font" \
  -pointsize 14 "$work/big.png"
convert "$work/small.png" "$work/big.png" -background '#3a3438' -gravity center -append +repage -depth 8 "$out"
command -v pngquant >/dev/null && pngquant --quality 60-90 --speed 1 --strip -f -o "$out" "$out"
echo "contact sheet: $out (${#small[@]} pictures, ${#big[@]} backgrounds)"
