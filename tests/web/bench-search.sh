#!/usr/bin/env bash
# Times the computer's search at "Impossible" (depth 3) on the bench positions inside Chromium:
# the search built with the browser build's compiler and optimisation, run in a page served from
# localhost. Prints each position's time (the fastest of RUNS, default 5) and the slowest.
#   tests/web/bench-search.sh [RUNS]
# A benchmark, not a test: its figures depend on the machine. scripts/bench-wasm.sh compares
# the same search under node with the native build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
runs="${1:-5}"
case "$runs" in ''|*[!0-9]*|0) echo "usage: $0 [RUNS]" >&2; exit 2 ;; esac
out="$root/build-web/bench-search"
mkdir -p "$out"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcc -std=c++20 -O2 -DNDEBUG -I"$root" -I"$root/ai" -I"$root/platform/include" \
  "$root/ai/search.cpp" "$root/ai/bitsearch.cpp" "$root/tests/bench/speed/search_speed.cpp" \
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=callMain \
  --embed-file "$root/tests/bench/midgame_positions.txt@/positions.txt" -o "$out/search_speed.js"
cp "$here/bench_search.html" "$out/index.html"
cd "$here"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node bench_search.js "$out" "$runs"
