#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, when it is missing.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libsodium-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          libdxflib-dev poppler-utils)
# The board planner's bound (GLPK's simplex).
packages+=(libglpk-dev)
# The cut simulation's polygon clipping and offsetting.
packages+=(libpolyclipping-dev)
# The stair command's --json output.
packages+=(nlohmann-json3-dev)
# Packaging checks: desktop entry, AppStream file, the .deb.
packages+=(desktop-file-utils appstream dpkg-dev file)
# A locale with a decimal comma: the tests show numbers are written and read the same in it.
packages+=(locales)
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

# de_DE.UTF-8 writes 1,5: the number-formatting tests run in it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi

# LinuxCNC's stand-alone interpreter (rs274) reads the LinuxCNC translations in a test.
# It pulls in several hundred packages; a failed install only skips that test.
if ! dpkg -s linuxcnc-uspace >/dev/null 2>&1; then
  echo "Installing linuxcnc-uspace (for the rs274 test; optional)"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends linuxcnc-uspace \
    || echo "linuxcnc-uspace did not install: the rs274 test is skipped"
fi
