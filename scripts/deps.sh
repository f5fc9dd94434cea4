#!/usr/bin/env bash
# Installs on Debian 12 what a stage needs, only the packages that are missing,
# so that a second run does nothing:
#   scripts/deps.sh build   the library and the examples (compiler, CMake,
#                           Ninja; OpenMP comes with g++)
#   scripts/deps.sh test    the above, and what the test suite needs
set -euo pipefail
stage=${1:-test}
build=(cmake ninja-build g++)
test=(
  # the test and benchmark frameworks, the fuzz and ThreadSanitizer builds
  # (clang with its sanitizer runtimes, its OpenMP runtime and Archer), the
  # install check (pkg-config, also used to find libturbojpeg)
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev libomp-dev pkg-config
  # peers the tests compare against, with the programs they run (jpegtran,
  # ffmpeg, opj_compress/opj_decompress)
  libjpeg62-turbo-dev libturbojpeg0-dev libjpeg-turbo-progs ffmpeg
  libopenjp2-7-dev libopenjp2-tools libtiff-dev libjxr-dev libsquish-dev
  # Mesa's texture decoders through EGL without a display
  libegl-dev libopengl-dev libegl-mesa0 libgl1-mesa-dri
  # the header documentation check (Docs.HeaderFullyDocumented)
  doxygen
)
case "$stage" in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac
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
