#!/usr/bin/env bash
# Installs the packages the project builds, runs and is tested with (Debian 12):
# everything a test or tool calls comes from this list. clang and its runtime
# libraries (libFuzzer) build the fuzz harnesses (ORV_FUZZ=ON). The sample
# game's pictures are drawn from the tiles of crawl-tiles-data. xvfb is the
# virtual display on which the window's idle cost and first picture are
# measured, and libxtst6 presses the keys of the tests that play the real
# window there.
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libpng-dev googletest libgtest-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho sox crawl-tiles-data
  clang libclang-rt-dev
  xvfb libxtst6
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
