#!/usr/bin/env bash
# Installs every system package the build, the tests and the plug-in need.
# Also generates the German locale that the tests of number texts use.
# Idempotent: when everything is already there it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  juce-modules-source
  libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libgl-dev libcurl4-openssl-dev libflac-dev libvorbis-dev libogg-dev
  lv2-dev sordi lilv-utils jalv jackd2 ardour xvfb xauth zip unzip python3
  imagemagick fontconfig fonts-dejavu-core locales clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests of number texts run under a locale with a decimal comma.
if ! locale -a | grep -ix 'de_DE\.utf-\?8' >/dev/null; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
