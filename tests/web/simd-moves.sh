#!/usr/bin/env bash
# The batched depth-1 search built with WebAssembly SIMD (ai/lanes_wasm_simd.h) against the
# browser's build of the search, both run under node: at every strength, each bench position
# must give the same move and the same generator state. Fails on the first difference.
#   tests/web/simd-moves.sh [FOLDER]     (FOLDER: where the modules are built; build-web/simd-moves)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build-web/simd-moves}"
corpus="$root/tests/bench/midgame_positions.txt"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
for tool in emcc node; do
  command -v "$tool" >/dev/null || { echo "simd-moves.sh: $tool is missing (scripts/install-deps.sh web)" >&2; exit 2; }
done
mkdir -p "$out"
source "$root/tests/bench/speed/builds.sh"
# One file per module: this emcc would otherwise fetch() the .wasm, which newer node refuses.
link=(-sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
# The two modules side by side, each compile and link in order.
build_module() {
  local module=$1 batched=$2
  shift 2
  search_build emcc "$out/$module.o" portableSearch "$batched" "$@" &&
    emcc "${bench_flags[@]}" "$@" "${bench_timer[@]}" "$out/$module.o" "${link[@]}" -o "$out/$module.js"
}
build_module scalar 0 &
scalar=$!
build_module simd 1 -msimd128 &
simd=$!
wait "$scalar"
wait "$simd"
status=0
for depth in 0 1 2 3; do
  for module in scalar simd; do
    # pos INDEX MS MOVE STATE: the time dropped, the rest compared.
    node "$out/$module.js" "$corpus" "$depth" 1 | awk '{ print $2, $4, $5 }' >"$out/$module-$depth.txt"
  done
  count=$(wc -l <"$out/scalar-$depth.txt")
  [ "$count" -gt 0 ] || { echo "simd-moves.sh: no positions searched at depth $depth" >&2; exit 1; }
  if ! diff "$out/scalar-$depth.txt" "$out/simd-$depth.txt" >"$out/diff-$depth.txt"; then
    echo "simd-moves.sh: at depth $depth the SIMD build gives other moves or generator states" \
         "(position, move, state; < scalar, > SIMD):" >&2
    head -20 "$out/diff-$depth.txt" >&2
    status=1
  else
    echo "depth $depth: $count positions, the same moves and generator states"
  fi
done
exit "$status"
