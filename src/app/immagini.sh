#!/usr/bin/env bash
# Draws the program's pictures into share/: the icon, the header strips of the
# start and closing windows and the main window's backgrounds, one for each
# screen width the windows look for. Run once after a change; the results are
# committed. Needs ImageMagick and the DejaVu fonts.
set -euo pipefail
out=$(cd "$(dirname "$0")/../../share" && pwd)
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
serifIt=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
blu='#003979'; bluChiaro='#0a5cae'; oro='#d9b45a'

# Icon: a gold "V" with a rising line on a dark blue rounded square.
tmp=$(mktemp -d)
convert -size 256x256 xc:none -fill "$blu" -draw "roundrectangle 8,8 248,248 40,40" \
  -fill none -stroke "$oro" -strokewidth 14 -draw "polyline 56,70 128,196 200,70" \
  -stroke white -strokewidth 8 -draw "line 60,220 196,136" "$tmp/icona.png"
convert "$tmp/icona.png" -define icon:auto-resize=48,32,16 "$out/iconaRiv.ico"
# The same icon for the desktop entry of an installed copy.
convert "$tmp/icona.png" -resize 128x128 "$(dirname "$0")/vestro.png"

# Header strips, at the design size of each picture box (pixels).
for dimensioni in 800:589:96 1024:752:122 1152:844:137 1280:939:151 1366:1001:161; do
  IFS=: read -r nome w h <<<"$dimensioni"
  t=$((h * 30 / 100)); s=$((h * 15 / 100))
  convert -size "${w}x${h}" gradient:"$bluChiaro"-"$blu" -rotate 0 \
    -fill "$oro" -draw "rectangle 0,$((h - 5)) $w,$((h - 3))" \
    -font "$serif" -pointsize "$t" -fill white -gravity center -annotate +0-$((h / 8)) "Vestro Zuzovirez" \
    -font "$serifIt" -pointsize "$s" -fill "$oro" -annotate +0+$((h / 4)) "Rivalutazione monetaria e interessi" \
    -quality 88 "$out/Intestazione${nome}Blu.jpg"
done

# Backgrounds of the main window, one per screen width, sized to that screen.
for dimensioni in 800:600 1024:768 1152:864 1280:1024 1366:768 1400:1050; do
  IFS=: read -r w h <<<"$dimensioni"
  convert -size "${w}x${h}" radial-gradient:"$bluChiaro"-"$blu" \
    -font "$serif" -pointsize $((w / 22)) -fill '#ffffff28' -gravity center -annotate +0-$((h / 10)) "Vestro Zuzovirez" \
    -font "$sans" -pointsize $((w / 60)) -fill '#ffffff30' -annotate +0+$((h / 40)) "Calcolo della rivalutazione monetaria ed interessi" \
    -quality 80 "$out/Sfondo${w}Blu.jpg"
done
rm -rf "$tmp"
