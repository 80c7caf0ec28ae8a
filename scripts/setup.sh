#!/usr/bin/env bash
# Installs the Debian packages Hexgrove needs (only those that are missing).
set -euo pipefail
packages=(build-essential cmake pkg-config libglm-dev nlohmann-json3-dev libsdl2-dev libepoxy-dev
          libegl-dev libgles-dev libcli11-dev libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev
          libbenchmark-dev libopenal-dev)
if [[ "${HEXGROVE_WITH_CI_TOOLS:-0}" == 1 ]]; then
  packages+=(clang libclang-rt-14-dev xvfb xdotool imagemagick)
fi
# The browser build: emscripten, the sources of GoogleTest, fonttools for the font subset; the
# browser test also needs Chromium.
if [[ "${HEXGROVE_WITH_WEB:-0}" == 1 ]]; then
  packages+=(emscripten googletest fonttools nodejs)
  [[ "${HEXGROVE_WITH_CI_TOOLS:-0}" == 1 ]] && packages+=(chromium)
fi
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "hexgrove: installing ${missing[*]}"
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
