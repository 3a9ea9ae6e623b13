#!/usr/bin/env bash
# `cmake --install` into a staging root: exactly the install list, and the
# distribution's validators accept every file meant for the desktop.
set -euo pipefail
build=$1
expected=$2
source_dir=$3
version=$4
source "$(dirname "$0")/session.sh"

root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
diff -u "$expected" <(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "the installed files differ from the install list"
[ "$(stat -c %a "$root/usr/games/kubrano")" = 755 ] || fail "the binary is not mode 0755"

id=io.github.kubrano.Kubrano
desktop=$root/usr/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate printed: $out"
grep -qx 'Exec=/usr/games/kubrano' "$desktop" || fail "Exec does not name the installed binary"
grep -qx 'TryExec=/usr/games/kubrano' "$desktop" || fail "TryExec does not name the installed binary"
grep -qx 'Categories=Game;BlocksGame;' "$desktop" || fail "not filed under Game, then BlocksGame: $(grep Categories "$desktop")"

metainfo=$root/usr/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
if grep -E '^(E|W):' <<<"$out"; then fail "appstreamcli validate reported the above"; fi
out=$(appstreamcli validate-tree --no-net "$root/usr" 2>&1) || fail "appstreamcli validate-tree: $out"

# The desktop entry and the metainfo put the game under the same categories and
# find it by the same keywords.
desktop_list() { sed -n "s/^$1=//p" "$desktop" | tr ';' '\n' | sed '/^$/d'; }
metainfo_list() { sed -n "s|^ *<$1${2:-}>\(.*\)</$1>|\1|p" "$metainfo"; }
for pair in "Categories category " "Keywords keyword " "Keywords\[de\] keyword  xml:lang=\"de\""; do
    read -r key tag attributes <<<"$pair"
    diff <(desktop_list "$key") <(metainfo_list "$tag" "${attributes:+ $attributes}") ||
        fail "$key of the desktop entry and <$tag${attributes:+ $attributes}> of the metainfo differ"
done
[ "$(metainfo_list keyword | wc -l)" -ge 5 ] || fail "fewer than five keywords"
# Current AppStream names the developer in <developer>; Debian 12's reads <developer_name>.
grep -q '<developer id="[a-z.]*">' "$metainfo" && grep -q '<developer_name>' "$metainfo" ||
    fail "the metainfo lacks <developer id=...> or <developer_name>"
grep -qx '    <lang percentage="100">de</lang>' "$metainfo" || fail "the metainfo does not say the texts are German"
grep -q 'texts are German' "$metainfo" && grep -q '^Comment=.*texts are German' "$desktop" ||
    fail "the description or the desktop entry's comment does not say the texts are German"

# Software centres cut summaries off after 35 characters.
while read -r summary; do
    [ "${#summary}" -le 35 ] && [ "${summary: -1}" != . ] || fail "summary '$summary': too long or a full stop"
done < <(sed -n 's|.*<summary[^>]*>\(.*\)</summary>.*|\1|p' "$metainfo")
[ "$(grep -c '<summary' "$metainfo")" -eq 2 ] || fail "not one English and one German summary"

# One version everywhere: the project, the AppStream release and the changelog.
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" || fail "no release $version in the metainfo"
changelog_version=$(zcat "$root/usr/share/doc/kubrano/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog is at $changelog_version, the project at $version"

# A software centre's catalogue can be composed from the tree offline, with its
# icons for ordinary and for dense screens, and the screenshot with its captions.
appstreamcli compose --no-net --origin=kubrano --result-root="$scratch/catalog" --prefix=/usr \
    --print-report=full "$root" >"$scratch/compose.log" 2>&1 || fail "appstreamcli compose: $(cat "$scratch/compose.log")"
for size in 64x64 128x128 64x64@2 128x128@2; do
    [ -n "$(find "$scratch/catalog" -path "*/icons/*/$size/*$id*.png")" ] ||
        fail "compose wrote no $size icon: $(cat "$scratch/compose.log")"
done
catalog=$(zcat "$scratch/catalog/usr/share/swcatalog/xml/kubrano.xml.gz")
screenshot_url=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
grep -qF "$screenshot_url</image>" <<<"$catalog" && [ "$(grep -c '<caption' <<<"$catalog")" -eq 2 ] ||
    fail "the catalogue lost the screenshot or its captions"
[[ $screenshot_url == */raw/main/doc/screenshot.png ]] || fail "the screenshot is not the committed one: $screenshot_url"

# What a store's builder makes of the screenshot: the committed file, served here,
# passes appstream-util's checks of size and shape and compose makes its thumbnails.
# Relaxed: the normal checks want at least 624 px wide and at most 900 high, which
# no integer scale of this tall window gives.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$source_dir" >"$scratch/http.log" 2>&1 &
pids+=($!)
serving() { grep -q 'port [0-9]*' "$scratch/http.log"; }
wait_until 10 serving || fail "no web server for the screenshot: $(cat "$scratch/http.log")"
port=$(grep -o 'port [0-9]*' "$scratch/http.log" | head -n1 | cut -d' ' -f2)
served=$scratch/served
served_metainfo=$served/usr/share/metainfo/$id.metainfo.xml
cp -a "$root" "$served"
sed -i "s|$screenshot_url|http://127.0.0.1:$port/doc/screenshot.png|" "$served_metainfo"
out=$(appstream-util validate-relax "$served_metainfo" 2>&1) ||
    fail "appstream-util validate-relax: $out"
appstreamcli compose --origin=kubrano --result-root="$scratch/served-catalog" --media-dir="$scratch/media" \
    --media-baseurl=https://media.invalid --prefix=/usr --print-report=full "$served" >"$scratch/compose.log" 2>&1 ||
    fail "appstreamcli compose: $(cat "$scratch/compose.log")"
served_catalog=$(zcat "$scratch/served-catalog/usr/share/swcatalog/xml/kubrano.xml.gz")
screenshot=$source_dir/doc/screenshot.png
size=$(identify -format '%wx%h' "$screenshot")
width=${size%x*}
height=${size#*x}
grep -q "<image type=\"source\" width=\"$width\" height=\"$height\">" <<<"$served_catalog" &&
    grep -q '<image type="thumbnail"' <<<"$served_catalog" ||
    fail "compose kept no screenshot with thumbnails: $(cat "$scratch/compose.log")"

# The screenshot itself: the whole window at three times its size, the board
# and the preview whole and crisp, and a frame of the desktop's all round.
# Qt sizes a window at scale 3 in whole device-independent pixels, so the frame's
# own pixels may leave it a pixel or two off 690 x 1152.
off() { local d=$(($1 - $2)); echo $((d < 0 ? -d : d)); }
[ "$(off "$width" 690)" -le 2 ] && [ "$(off "$height" 1152)" -le 2 ] ||
    fail "the screenshot is $size, not the window's 230 x 384 at three times"
board=$(convert "$screenshot" -fill black +opaque '#000029' -format '%@' info:)
[[ $board == 600x960+* ]] || fail "the board and the preview span $board, not 600x960 (cut off, or not at 3 x)"
board_x=$(cut -d+ -f2 <<<"$board")
board_y=$(cut -d+ -f3 <<<"$board")
for part in "384x960+$board_x+$board_y" "192x192+$((board_x + 408))+$((board_y + 336))"; do
    crisp=$(convert "$screenshot" -crop "$part" +repage \( +clone -sample 33.3333% -sample 300% \) \
        -metric AE -compare -format '%[distortion]' info: 2>&1)
    [ "$crisp" = 0 ] || fail "the screenshot's $part is not drawn in 3 x 3 blocks: $crisp pixels differ"
done
for edge in "1x$height+0+0" "1x$height+$((width - 1))+0" "${width}x1+0+$((height - 1))"; do
    background=$(convert "$screenshot" -crop "$edge" +repage -fill black +opaque '#3A6EA5' -format '%@' info:)
    [[ $background == 0x0* ]] || fail "the screenshot's edge $edge shows the window's background: no frame"
done

man=$root/usr/share/man/man6/kubrano.6.gz
out=$(zcat "$man" | groff -man -ww -z 2>&1)
[ -z "$out" ] || fail "groff: $out"
out=$(zcat "$man" | mandoc -Tlint 2>&1) || fail "mandoc: $out"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS JOYSTICK ENVIRONMENT 'EXIT STATUS' 'SEE ALSO'; do
    zcat "$man" | grep -qx "\.SH $section" || fail "the manual page has no $section"
done
grep -q 'texts are German' <(zcat "$man") || fail "the manual page does not say the texts are German"
# The manual page and the README's table list the same variables.
readme_variables=$(sed -n '/^## Environment/,/^## /p' "$source_dir/README.md" | grep '^| `' | cut -d'|' -f2 |
    grep -o '`[^`]*`' | tr -d '`' | LC_ALL=C sort -u)
man_variables=$(zcat "$man" | sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' | grep -A1 '^\.TP' | grep '^\.BR\? ' |
    sed 's/^\.BR\? //' | tr -d '"' | tr ', ' '\n\n' | sed '/^$/d' | LC_ALL=C sort -u)
[ -n "$man_variables" ] && diff <(echo "$readme_variables") <(echo "$man_variables") ||
    fail "the manual page's ENVIRONMENT and the README's table name other variables"
# gzip -n: no file name and no time stamp in the header, so builds repeat exactly.
for archive in "$man" "$root/usr/share/doc/kubrano/changelog.gz"; do
    [ "$(od -An -tx1 -j3 -N5 "$archive" | tr -d ' ')" = 0000000000 ] || fail "$archive keeps a name or a time"
done

icons=$root/usr/share/icons/hicolor
cmp "$icons/32x32/apps/$id.png" "$source_dir/assets/pictures/icon.png" || fail "the 32-pixel icon is not the built-in one"
# Screens of twice the density: each NxN@2 holds the 2N picture.
for size in 24 32 64 128 256; do
    cmp "$icons/${size}x$size@2/apps/$id.png" "$icons/$((2 * size))x$((2 * size))/apps/$id.png" ||
        fail "the ${size}x$size@2 icon is not the $((2 * size))-pixel one"
done
for size in 16 22 24 48 64 128 256 512; do
    info=$(identify -format '%w %h %[channels]' "$icons/${size}x$size/apps/$id.png")
    [ "$info" = "$size $size srgba" ] || fail "the $size-pixel icon is $info"
    # Transparent corners; from 48 pixels up a clear margin all round.
    margin=$((size >= 48 ? size / 16 : 1))
    opaque=$(convert "$icons/${size}x$size/apps/$id.png" -alpha extract -format '%@' info:)
    x=$(cut -d+ -f2 <<<"$opaque")
    y=$(cut -d+ -f3 <<<"$opaque")
    w=$(cut -dx -f1 <<<"$opaque")
    h=$(cut -dx -f2 <<<"$opaque" | cut -d+ -f1)
    [ "$x" -ge "$margin" ] && [ "$y" -ge $((size >= 48 ? margin : 0)) ] && [ $((x + w)) -le $((size - margin)) ] &&
        [ $((y + h)) -le $((size - (size >= 48 ? margin : 0))) ] || fail "the $size-pixel icon fills $opaque"
done
echo "installed tree checked"
