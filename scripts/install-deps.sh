#!/usr/bin/env bash
# Installs the Debian 12 packages one of the project's commands needs:
#
#   scripts/install-deps.sh game      building and running the game (make run)
#   scripts/install-deps.sh package   the game and its Debian package (make package)
#   scripts/install-deps.sh test      all of it, the tests, benchmarks and tools (make test)
#
# Does nothing when all of them are present; uses sudo when not root.
set -euo pipefail

# The compiler, CMake, Qt and SDL with the headers the game includes, Qt's
# Wayland plug-in, and the font the game shows.
game=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland libwayland-dev libxcb1-dev
  libfontconfig-dev libsdl2-dev
  fonts-dejavu-core
)
# dpkg-buildflags and dpkg-shlibdeps, for the package.
package=(dpkg-dev)
# Test and benchmark libraries; private X servers, window managers and
# compositors with the tools that drive them, look at them and set their
# scale (xrdb, grim, wtype, GNOME's settings daemon and dconf); the sound
# servers; the validators; clang for the fuzzer; what the asset tools draw
# with; what a desktop installs that Qt reads at start-up (its fonts, the
# accessibility bus, the GTK platform theme), for the start-up benchmark's
# desktop setting.
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox x11-xkb-utils xkb-data imagemagick
  weston sway mutter xwayland dbus-daemon procps
  x11-xserver-utils grim wtype gnome-settings-daemon dconf-cli
  kwin-wayland kwin-x11 kwin-style-breeze
  pulseaudio pulseaudio-utils pipewire pipewire-bin pipewire-pulse wireplumber
  desktop-file-utils appstream appstream-compose appstream-util lintian groff-base mandoc gzip python3
  clang libclang-rt-14-dev
  fonts-dejavu-extra librsvg2-bin
  fonts-noto-core fonts-noto-cjk fonts-urw-base35 at-spi2-core qt6-gtk-platformtheme
  fonts-cantarell fonts-droid-fallback fonts-liberation2 fonts-noto-color-emoji fonts-noto-mono
  fonts-opensymbol fonts-quicksand fonts-symbola
)

case "${1:-}" in
game) packages=("${game[@]}") ;;
package) packages=("${game[@]}" "${package[@]}") ;;
test) packages=("${game[@]}" "${package[@]}" "${test[@]}") ;;
*)
  echo "usage: $0 game|package|test" >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another install running at the same time (a second build tree, the desktop's
# updater) holds dpkg's lock for a while; wait for it rather than fail.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
