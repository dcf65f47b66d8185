#!/usr/bin/env bash
# Lays screenshots of two builds side by side (tools/art/before_after.png): a floor of
# every dungeon, the top bar, a blow on the enemy frame by frame, a critical hit on the
# player, the look-alike creatures and the fog of each dungeon.
#
#   before_after.sh BEFORE_DIR AFTER_DIR [OUT]
#
# Each DIR holds dungeon/ (GH_SHOTS_DIR of test_dungeon's Screenshots), combat/
# (GH_SHOT_DIR of test_combat's RenderTest), Enemies/ and fog/ (copies of the pictures).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
before="$1"
after="$2"
out="${3:-$here/before_after.png}"
font="$here/../../assets/fonts/Body.ttf"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

row() {  # row NAME LABEL files...
  local name="$1" label="$2"
  shift 2
  montage "$@" -tile "${#@}x" -geometry '+6+6' -background '#2a2428' "$work/$name.png"
  convert "$work/$name.png" -background '#2a2428' -fill '#f0e6d0' -font "$font" -pointsize 34 \
    label:"$label" +swap -gravity west -append "$work/$name.png"
}

for side in before after; do
  dir="${!side}"
  floors=()
  for f in 01_floor_start 02_floor_mid 12_TheCaves 13_TheVolcano 14_ThePrisons 15_TheAbyss; do
    convert "$dir/dungeon/$f.png" -resize 300x "$work/${side}_$f.png"
    floors+=("$work/${side}_$f.png")
  done
  row "${side}_floors" "$side: floors (house start, house mid-play, caves, volcano, prisons, abyss)" "${floors[@]}"
  convert "$dir/dungeon/09_depth_event.png" -crop 1080x200+0+0 +repage -resize 900x "$work/${side}_hud1.png"
  convert "$dir/dungeon/02_floor_mid.png" -crop 1080x200+0+0 +repage -resize 900x "$work/${side}_hud2.png"
  row "${side}_hud" "$side: top bar with a depth event, and mid-play" "$work/${side}_hud1.png" "$work/${side}_hud2.png"
  hits=()
  for f in 3 9 15 21 27; do
    convert "$dir/combat/combat_hit_enemy_f$f.png" -crop 300x300+120+70 +repage "$work/${side}_hit$f.png"
    hits+=("$work/${side}_hit$f.png")
  done
  crit=()
  for f in 6 18; do
    convert "$dir/combat/combat_hit_player_crit_f$f.png" -crop 480x300+30+380 +repage "$work/${side}_crit$f.png"
    crit+=("$work/${side}_crit$f.png")
  done
  row "${side}_hits" "$side: the enemy's damage number at frames 3, 9, 15, 21, 27; a critical hit on the player" \
    "${hits[@]}" "${crit[@]}"
  creatures=()
  for f in Ghost VoidGhast Spider VoidSpider SpiderQueen Bat Imp DragonCub; do creatures+=("$dir/Enemies/$f.png"); done
  for f in fogTheHauntedHouse fogTheCaves fogVolcano fogThePrisons fogTheAbyss; do
    if [ -f "$dir/fog/$f.png" ]; then creatures+=("$dir/fog/$f.png"); else creatures+=("$dir/fog/fog.png"); fi
  done
  for i in "${!creatures[@]}"; do convert "${creatures[$i]}" -resize 128x "$work/${side}_c$i.png"; creatures[$i]="$work/${side}_c$i.png"; done
  row "${side}_pictures" "$side: look-alikes, then the fog of each dungeon" "${creatures[@]}"
done
convert "$work"/before_floors.png "$work"/after_floors.png "$work"/before_hud.png "$work"/after_hud.png \
  "$work"/before_hits.png "$work"/after_hits.png "$work"/before_pictures.png "$work"/after_pictures.png \
  -background '#2a2428' -gravity west -append +repage "$out"
command -v pngquant >/dev/null && pngquant --quality 55-85 --speed 1 --strip -f -o "$out" "$out"
echo "before/after sheet: $out"
