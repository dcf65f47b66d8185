#!/usr/bin/env bash
# Rebuilds every picture (assets/Textures), both fonts (assets/fonts) and the contact sheet.
#
# Needs: node/npm (installs the freely licensed sources listed in package.json into
# tools/art/node_modules), rsvg-convert (librsvg2-bin), ImageMagick, pngquant (keeps the
# files small; without it full-colour PNGs are written) and Debian's python3-fonttools.
#   tools/art/build_pictures.sh            everything
#   tools/art/build_pictures.sh Enemies/   only pictures whose path starts with Enemies/
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
cd "$here"

if [ ! -f node_modules/@iconify-json/game-icons/icons.json ] || [ ! -d node_modules/@fontsource/cinzel ] \
   || [ ! -d node_modules/@fontsource/alegreya ]; then
  npm ci --no-audit --no-fund
fi

# Debian's python carries fontTools; prefer it over any other python on the PATH.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3

"$py" build_pictures.py --only "${1:-}" --out "$repo/assets/Textures"
# The full-screen pictures' half-size copies follow them (the game decodes a copy
# where it draws at half size; tests/engine/backend/PictureCopies_test.cpp fails
# on a stale one). The copies are made by the game's own renderer.
prescale="${GH_BUILD_DIR:-$repo/build}/prescale_pictures"
if [ -x "$prescale" ]; then
  SDL_VIDEODRIVER=dummy "$prescale" "$repo/assets" >/dev/null
else
  echo "build the prescale_pictures target, then run: $prescale $repo/assets" >&2
fi
if [ -z "${1:-}" ]; then
  "$py" build_fonts.py "$repo/assets/fonts"
  ./contact_sheet.sh "$repo/assets/Textures" "$here/contact_sheet.png"
fi
