#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need.
# Does nothing when all of them are present; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libsdl2-dev
  xvfb xauth xdotool x11-utils
  libxcb1-dev
  openbox x11-xkb-utils xkb-data imagemagick
  pulseaudio pulseaudio-utils
  pipewire pipewire-bin pipewire-pulse wireplumber dbus-daemon
  fonts-dejavu-core fonts-dejavu-extra
  qt6-wayland libwayland-dev
  desktop-file-utils appstream appstream-compose lintian dpkg-dev groff-base gzip
  weston sway procps librsvg2-bin
  clang libclang-rt-14-dev
)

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
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
