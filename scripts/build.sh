#!/usr/bin/env bash
# Configures and builds Zarp/2 into build/ (or the folder given as BUILD_DIR). PACKAGE_SETS names
# the package sets to install first (default "build test"), BUILD_TARGET one target to build.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC2086 # the sets are separate words
bash scripts/install-deps.sh ${PACKAGE_SETS:-build test}
build_dir="${BUILD_DIR:-build}"
# shellcheck disable=SC2086 # CMAKE_ARGS holds several arguments
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
