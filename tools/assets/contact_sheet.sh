#!/usr/bin/env bash
# Writes an enlarged contact sheet of the emoticon pictures (each labelled with its file number and shortcut)
# and enlarged views of the program icon's images, for looking at them. Needs ImageMagick.
#   tools/assets/contact_sheet.sh [OUT_DIR]     (default: /tmp/vestrel-assets)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-/tmp/vestrel-assets}
mkdir -p "$out/big"
python3 "$here/make_emoticons.py" --list | while IFS=$'\t' read -r n shortcut; do
    /usr/bin/convert "$root/composer/emoticons/$n.gif" -background '#d4d0c8' -alpha remove -alpha off \
        -filter point -resize 600% "$out/big/$n.png"
    printf '%s\t%s\n' "$n" "$shortcut"
done > "$out/labels.tsv"
args=()
while IFS=$'\t' read -r n shortcut; do
    args+=(-label "$n  ${shortcut//%/%%}" "$out/big/$n.png")
done < "$out/labels.tsv"
/usr/bin/montage "${args[@]}" -tile 10x -geometry +6+6 -pointsize 14 -background '#d4d0c8' "$out/emoticons.png"
# The real cell size: the pictures at 1:1 on the window colour, three to a row as the grid shows them.
/usr/bin/montage "$root"/composer/emoticons/{1..79}.gif -background '#d4d0c8' -tile 12x -geometry +3+3 \
    "$out/actual.png"
/usr/bin/convert "$out/actual.png" -filter point -resize 300% "$out/actual3x.png"
if [ -f "$root/composer/Vestrel.ico" ]; then
    for i in 0 1 2; do
        /usr/bin/convert "$root/composer/Vestrel.ico[$i]" -background '#3a6ea5' -alpha remove -alpha off \
            -filter point -resize 32x32 -resize 800% "$out/icon$i.png"
    done
    /usr/bin/montage "$out"/icon{0,1,2}.png -tile 3x -geometry +8+8 -background '#d4d0c8' "$out/icon.png"
fi
echo "$out/emoticons.png $out/actual3x.png $out/icon.png"
