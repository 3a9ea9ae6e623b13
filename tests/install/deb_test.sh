#!/usr/bin/env bash
# The Debian package: exactly the install list, owned by root, lintian-clean,
# and the unpacked binary plays under Xvfb.
set -euo pipefail
deb_dir=$1
expected=$2
source "$(dirname "$0")/session.sh"

deb=$(package_in "$deb_dir")

listing=$(dpkg-deb -c "$deb")
diff -u "$expected" <(awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort) ||
    fail "the package holds other files than the install list"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' <<<"$listing" || fail "files not owned by root"

lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

dpkg -x "$deb" "$scratch/root"
# Built with the distribution's hardening: full RELRO (bind-now) and PIE.
readelf -d "$scratch/root/usr/games/kubrano" | grep -q 'Flags: NOW PIE' || fail "the binary is not bind-now PIE"
readelf -lW "$scratch/root/usr/games/kubrano" | grep -q GNU_RELRO || fail "the binary has no RELRO segment"
start_xvfb
start_game "$scratch/root/usr/games/kubrano"
window=$(visible_window '^Kubrano$')
shot_window=$window
[ -n "$window" ] || fail "no window"
sleep 0.5
focus_window "$window"
play_a_little
quit_with_f12
echo "package $(basename "$deb") checked"
