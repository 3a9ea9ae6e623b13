#!/usr/bin/env bash
# The Debian package is the same bytes when built again: from a copy of the
# sources checked out at another time in another folder, into a build folder
# of another name and depth. Its files carry the last commit's time.
set -euo pipefail
deb_dir=$1
source_dir=$2
source "$(dirname "$0")/session.sh"

deb=$(package_in "$deb_dir")

in_git=false
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then in_git=true; fi

# The time `make package` gave the package, as a packager would pass it.
if $in_git; then
    epoch=$(git -C "$source_dir" log -1 --format=%ct)
else
    epoch=$(dpkg-parsechangelog -l "$source_dir/dist/changelog" -S Timestamp)
fi
stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
for part in --fsys-tarfile --ctrl-tarfile; do
    other=$(dpkg-deb "$part" "$deb" | TZ=UTC tar -tv --full-time | awk -v s="$stamp" '$4 " " $5 != s && n++ < 3')
    [ -z "$other" ] || fail "dpkg-deb $part: not all at $stamp, the last commit's time (made before it? run 'make package'): $other"
done

# The sources as they are now (build folders are not tracked), fresh file times.
copy=$scratch/elsewhere/sources
mkdir -p "$copy"
if $in_git; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard
else
    (cd "$source_dir" && find . -path './build*' -prune -o -type f -print0)
fi | (cd "$source_dir" && while IFS= read -r -d '' file; do
    if [ -e "$file" ]; then printf '%s\0' "$file"; fi
done) | (cd "$source_dir" && xargs -0 cp --parents -t "$copy")

# Not a job of the make that runs the tests.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$copy" package JOBS=4 SOURCE_DATE_EPOCH="$epoch" \
    PACKAGE_DIR="$scratch/package-again" >"$scratch/make.log" 2>&1 || fail "make package in the copy: $(tail -n 30 "$scratch/make.log")"
again=$scratch/package-again/$(basename "$deb")
[ -f "$again" ] || fail "the second build made no $(basename "$deb")"

if ! cmp -s "$deb" "$again"; then
    mkdir "$scratch/first" "$scratch/second"
    dpkg-deb -R "$deb" "$scratch/first"
    dpkg-deb -R "$again" "$scratch/second"
    fail "the two builds differ: $(diff -r "$scratch/first" "$scratch/second" | head -n 10)"
fi
echo "package $(basename "$deb") built again to the same bytes"
