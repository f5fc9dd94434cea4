#!/usr/bin/env bash
# Installs what building and testing need, on Debian 12; only the packages
# that are missing, so a second run does nothing.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev libomp-dev pkg-config
  libgtest-dev libbenchmark-dev
  # peers the tests compare against
  libjpeg62-turbo-dev libturbojpeg0-dev libjpeg-turbo-progs ffmpeg
  libopenjp2-7-dev libopenjp2-tools libtiff-dev libjxr-dev libjxr-tools libsquish-dev
  libegl-dev libopengl-dev libegl-mesa0 libgl1-mesa-dri
  # the header documentation check (Docs.HeaderFullyDocumented)
  doxygen
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
