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

metainfo=$root/usr/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
if grep -E '^(E|W):' <<<"$out"; then fail "appstreamcli validate reported the above"; fi
out=$(appstreamcli validate-tree --no-net "$root/usr" 2>&1) || fail "appstreamcli validate-tree: $out"

# Software centres cut summaries off after 35 characters.
while read -r summary; do
    [ "${#summary}" -le 35 ] && [ "${summary: -1}" != . ] || fail "summary '$summary': too long or a full stop"
done < <(sed -n 's|.*<summary[^>]*>\(.*\)</summary>.*|\1|p' "$metainfo")
[ "$(grep -c '<summary' "$metainfo")" -eq 2 ] || fail "not one English and one German summary"

# One version everywhere: the project, the AppStream release and the changelog.
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" || fail "no release $version in the metainfo"
changelog_version=$(zcat "$root/usr/share/doc/kubrano/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog is at $changelog_version, the project at $version"

# A software centre's catalogue can be composed from the tree, with its icons.
appstreamcli compose --no-net --origin=kubrano --result-root="$scratch/catalog" --prefix=/usr \
    --print-report=full "$root" >"$scratch/compose.log" 2>&1 || fail "appstreamcli compose: $(cat "$scratch/compose.log")"
for size in 64x64 128x128; do
    [ -n "$(find "$scratch/catalog" -path "*/icons/*/$size/*$id*.png")" ] ||
        fail "compose wrote no $size icon: $(cat "$scratch/compose.log")"
done

man=$root/usr/share/man/man6/kubrano.6.gz
out=$(zcat "$man" | groff -man -ww -z 2>&1)
[ -z "$out" ] || fail "groff: $out"
for section in NAME SYNOPSIS DESCRIPTION KEYS JOYSTICK; do
    zcat "$man" | grep -qx "\.SH $section" || fail "the manual page has no $section"
done
# gzip -n: no file name and no time stamp in the header, so builds repeat exactly.
for archive in "$man" "$root/usr/share/doc/kubrano/changelog.gz"; do
    [ "$(od -An -tx1 -j3 -N5 "$archive" | tr -d ' ')" = 0000000000 ] || fail "$archive keeps a name or a time"
done

icons=$root/usr/share/icons/hicolor
cmp "$icons/32x32/apps/$id.png" "$source_dir/assets/pictures/icon.png" || fail "the 32-pixel icon is not the built-in one"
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
