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
cmake --build "$build" --target zarp2 game_tables -j"${ZARP2_JOBS:-4}"

site="$build/site"
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/page.css web/page.js web/a11y.js web/service-worker.js web/manifest.webmanifest "$site/"
cp resources/icons/zarp2-64.png "$site/icon.png"
cp resources/icons/web/zarp2-192.png "$site/icon-192.png"
cp resources/icons/web/zarp2-512.png "$site/icon-512.png"
cp "$build/ui/zarp2.js" "$build/ui/zarp2.wasm" "$site/"

# The build's own files take their contents' hash into their names, so that a page never runs
# one build's zarp2.js with another's zarp2.wasm and a host may keep them for good (docs/web.md,
# "Hosting the site").
hash_of() { sha256sum "$1" | cut -c1-12; }
# rename_hashed FILE REFERRER...: FILE becomes NAME.HASH.EXT, and each referrer names it so.
rename_hashed() {
  local file="$1" name ext hashed referrer
  shift
  name="${file%.*}"
  ext="${file##*.}"
  hashed="$name.$(hash_of "$site/$file").$ext"
  mv "$site/$file" "$site/$hashed"
  for referrer in "$@"; do
    grep -qF "\"$file\"" "$site/$referrer" || { echo "$referrer does not name \"$file\"" >&2; exit 1; }
    sed -i "s/\"${file//./\\.}\"/\"$hashed\"/g" "$site/$referrer"
  done
}
rename_hashed zarp2.wasm zarp2.js
rename_hashed zarp2.js index.html
rename_hashed page.js index.html
rename_hashed page.css index.html
rename_hashed a11y.js index.html

# The service worker keeps this build's files under this build's name.
build_id="$(cat "$site"/index.html "$site"/manifest.webmanifest "$site"/icon*.png | sha256sum | cut -c1-12)"
files="'./'"
for file in $(cd "$site" && ls | grep -v '^service-worker\.js$'); do files="$files, '$file'"; done
sed -i -e "s/^const BUILD = .*/const BUILD = '$build_id';/" \
       -e "s|^const FILES = .*|const FILES = [$files];|" "$site/service-worker.js"
grep -q "^const BUILD = '$build_id';" "$site/service-worker.js" || { echo "service-worker.js takes no build id" >&2; exit 1; }

# Compressed copies beside the files, for servers that send them (scripts/serve-web.sh does).
for file in "$site"/*.html "$site"/*.js "$site"/*.css "$site"/*.wasm "$site"/*.webmanifest; do
  gzip -9 -n -k "$file"
done
echo "The site is in $build/site/ (scripts/serve-web.sh serves it on localhost)."
