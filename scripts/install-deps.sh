#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
PKGS=(qt6-base-dev qt6-multimedia-dev qt6-tools-dev libpoppler-cpp-dev libespeak-ng-dev
      espeak-ng-data libplist-dev libplist++-dev libsodium-dev libhunspell-dev hunspell-en-us
      libgtest-dev libgmock-dev libbenchmark-dev cmake ninja-build g++ pkg-config
      fonts-dejavu-core fonts-liberation2 xvfb xauth clang libclang-rt-14-dev)
# GNU style, which the readability benchmark measures itself beside.
PKGS+=(diction)
# Start-up reads the logon panel's logo through libpng and the font
# configuration through fontconfig directly.
PKGS+=(libpng-dev libfontconfig-dev)
missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
