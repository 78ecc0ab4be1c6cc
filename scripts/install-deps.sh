#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zarp/2 need, if any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core zlib1g-dev
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-apps x11-utils python3 desktop-file-utils appstream
  clang libclang-rt-dev
)
# "web": the browser build (Emscripten) and its tests in a real browser.
for set in "$@"; do
  if [ "$set" = "web" ]; then
    packages+=(emscripten chromium)
    command -v npm >/dev/null || packages+=(npm)
  fi
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
