#!/usr/bin/env bash
# Builds Zarp/2 for the browser with Debian's Emscripten and leaves the static site in
# build-web/site/ (index.html at its root); any static file server can host that folder.
# ZARP2_WEB_CMAKE_ARGS adds configure options (the tests add -DZARP2_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build web
# Debian's emcc runs its JavaScript tools with the node modules Debian installs; a node from
# elsewhere does not look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build=build-web
mkdir -p "$build"
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DZARP2_TESTS=OFF -DZARP2_BENCHMARKS=OFF ${ZARP2_WEB_CMAKE_ARGS:-} > "$build/configure.log" || {
  cat "$build/configure.log" >&2
  exit 1
}
cmake --build "$build" --target zarp2 -j"${ZARP2_JOBS:-4}"

site="$build/site"
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/page.css web/page.js web/a11y.js web/service-worker.js "$site/"
cp resources/icons/zarp2-64.png "$site/icon.png"
cp "$build/ui/zarp2.js" "$build/ui/zarp2.wasm" "$site/"
echo "The site is in $build/site/ (scripts/serve-web.sh serves it on localhost)."
