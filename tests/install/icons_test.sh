#!/usr/bin/env bash
# The picture tool makes exactly the committed pictures and desktop icons again,
# and its scalable icon shows the same flask as its drawn sizes.
set -euo pipefail
tool=$1
source_dir=$2
source "$(dirname "$0")/session.sh"

QT_QPA_PLATFORM=offscreen "$tool" "$scratch/pictures" "$scratch/icons" >/dev/null 2>"$scratch/tool.log" ||
    fail "the picture tool failed: $(cat "$scratch/tool.log")"
for picture in "$source_dir"/assets/pictures/*.png; do
    cmp "$picture" "$scratch/pictures/$(basename "$picture")" || fail "$picture is not what the tool draws"
done
diff -r "$source_dir/dist/icons" "$scratch/icons" || fail "the committed icons are not what the tool draws"

id=io.github.kubrano.Kubrano
rsvg-convert -w 128 -h 128 "$scratch/icons/hicolor/scalable/apps/$id.svg" -o "$scratch/svg.png"
difference=$(compare -metric RMSE "$scratch/icons/hicolor/128x128/apps/$id.png" "$scratch/svg.png" null: 2>&1 || true)
share=$(sed 's/.*(\(.*\))/\1/' <<<"$difference")
awk -v d="$share" 'BEGIN { exit !(d < 0.06) }' || fail "the SVG differs from the 128-pixel icon: $difference"
echo "pictures and icons regenerate; SVG and PNG differ by $difference"
