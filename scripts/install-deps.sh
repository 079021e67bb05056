#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, when it is missing.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libsodium-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          libdxflib-dev poppler-utils)
# The cut simulation's polygon clipping and offsetting.
packages+=(libpolyclipping-dev)
# The stair command's --json output.
packages+=(nlohmann-json3-dev)
# Packaging checks: desktop entry, AppStream file, the .deb.
packages+=(desktop-file-utils appstream dpkg-dev file)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
