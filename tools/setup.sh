#!/usr/bin/env bash
# Installs the Debian packages Mugloo needs to build, run and test.
# Only missing packages are installed, so a second run is quick.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev librsvg2-dev libcairo2-dev nlohmann-json3-dev
  libimagequant-dev libgif-dev libexif-dev libpixman-1-dev
  libdlib-dev libblas-dev liblapack-dev
  fonts-dejavu-core
  googletest libgtest-dev libbenchmark-dev
)
# Optional extras (only with --extras): comparison encoders for the GIF benchmark
# and a virtual display for windowed screenshots.
EXTRAS=(ffmpeg gifsicle xvfb zenity)

wanted=("${PACKAGES[@]}")
if [[ "${1:-}" == "--extras" ]]; then wanted+=("${EXTRAS[@]}"); fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
