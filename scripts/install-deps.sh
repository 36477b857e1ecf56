#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window front end need.
# Idempotent: asks dpkg first and only installs what is missing. ccache is for developers who
# configure with -DCMAKE_CXX_COMPILER_LAUNCHER=ccache; the Makefile builds without it. xdotool and
# imagemagick drive and photograph the game's window under xvfb when a developer plays it by hand.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpugixml-dev libsqlite3-dev libssl-dev
  libcurl4-openssl-dev libcpp-httplib-dev libboost-dev libpcre2-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  librsvg2-dev libcairo2-dev
  fonts-dejavu-core fonts-comfortaa fonts-wqy-zenhei xvfb
  sox fluidsynth timgm6mb-soundfont abcmidi espeak-ng vorbis-tools libsndfile1-dev
  ccache xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
