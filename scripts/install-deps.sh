#!/usr/bin/env bash
# Installs the Debian packages of the named sets that are missing (default: build).
#   build  building and running the game
#   test   what the tests add: test libraries, sanitizers, Xvfb, the package and metadata checks
#   web    what the browser build and its tests add
#   windows  the Windows cross-build (mingw-w64), Wine to test it, NSIS to package it
#   release  what making and checking the release packages adds (Debian, RPM, their linters)
# Usage: scripts/install-deps.sh [build] [test] [web] [windows] [release]
set -euo pipefail

build_packages=(
  build-essential cmake pkg-config file
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core zlib1g-dev libwayland-dev
)
test_packages=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev clang-format
  xvfb xdotool x11-apps x11-utils python3 openbox xfwm4 dbus-daemon weston wmctrl util-linux
  desktop-file-utils appstream mandoc lintian dpkg-dev
)
# The source tarball (git archive), the Debian source package and its checks, the RPM and its
# checks, the comparison of two builds, help2man, which reads the programs' --help, and xauth
# for xvfb-run in the package's smoke test (xvfb only recommends it).
release_packages=(git xz-utils dpkg-dev debhelper lintian rpm rpmlint diffoscope-minimal help2man xauth)
# The browser build (Emscripten) and its tests in a real browser (GoogleTest's sources for the
# back-end contract's page).
web_packages=(emscripten chromium googletest)
command -v npm >/dev/null || web_packages+=(npm)
# The Windows programs, cross-built (GoogleTest from googletest's sources, which the test set
# brings with libgtest-dev), run under Wine (wmctrl asks its window to close), packaged with NSIS.
windows_packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 nsis wmctrl)

[ $# -eq 0 ] && set -- build
packages=()
for set_name in "$@"; do
  case "$set_name" in
    build) packages+=("${build_packages[@]}") ;;
    test)  packages+=("${test_packages[@]}") ;;
    web)   packages+=("${web_packages[@]}") ;;
    windows) packages+=("${windows_packages[@]}") ;;
    release) packages+=("${release_packages[@]}") ;;
    *) echo "install-deps.sh: unknown package set '$set_name' (build, test, web, windows, release)" >&2; exit 2 ;;
  esac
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
