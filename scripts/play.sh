#!/usr/bin/env bash
# Builds only the game (no tests, no benchmarks) into build-play/ and starts it; it needs only the
# "build" package set. Arguments go to the game. Settings are kept in zarp2.ini in the working
# directory. To start again without rebuilding: build-play/ui/zarp2
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${PLAY_BUILD_DIR:-build-play}"
PACKAGE_SETS=build BUILD_DIR="$build_dir" BUILD_TARGET=zarp2 \
  CMAKE_ARGS="-DBUILD_TESTING=OFF ${CMAKE_ARGS:-}" bash "$root/scripts/build.sh"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
exec "$build_dir/ui/zarp2" "$@"
