#!/usr/bin/env bash
# Times the search at depth 3 on the bench positions natively and as WebAssembly under node
# (scalar, and the batched search with SIMD), all built here from the same sources, and prints
# each position's times and their ratios to native.
#   scripts/bench-wasm.sh [RUNS]     (RUNS: searches per position, the fastest counts; 5)
# Needs a C++ compiler, emcc and node (scripts/install-deps.sh web). Not part of the test run:
# a benchmark's figures depend on the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZARP2_BENCH_WASM_DIR:-$root/build-bench-wasm}
runs=${1:-5}
corpus=$root/tests/bench/midgame_positions.txt
# Debian's emcc runs on Debian's node modules, also where another node comes first on the path.
if [ -d /usr/share/nodejs ]; then
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
fi
for tool in "${CXX:-c++}" emcc node; do
    command -v "$tool" >/dev/null || { echo "bench-wasm.sh: $tool is missing (scripts/install-deps.sh web)" >&2; exit 2; }
done
mkdir -p "$out"

# Native: the program's own builds of the search, the one the CPU runs best chosen as in the
# program.
source "$root/tests/bench/speed/builds.sh"
build_native "$out"
# WebAssembly, reading the corpus from the host: the browser's build (the portable one,
# candidate by candidate), and beside it the batched depth-1 search with 128-bit SIMD, which
# the browser would need to run faster to be worth a second module. Each module is one file:
# this emcc would otherwise fetch() the .wasm, which newer node refuses for a plain path.
wasm_link=(-sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
search_build emcc "$out/wasm-portable.o" portableSearch 0
emcc "${bench_flags[@]}" "${bench_timer[@]}" "$out/wasm-portable.o" "${wasm_link[@]}" -o "$out/search_speed.js"
search_build emcc "$out/wasm-simd.o" portableSearch 1 -msimd128
emcc "${bench_flags[@]}" -msimd128 "${bench_timer[@]}" "$out/wasm-simd.o" "${wasm_link[@]}" \
    -o "$out/search_speed_simd.js"

"$out/search_speed" "$corpus" 3 "$runs" >"$out/native.txt"
for module in search_speed search_speed_simd; do
    node "$out/$module.js" "$corpus" 3 "$runs" >"$out/$module.txt" 2>"$out/wasm-errors.txt" ||
        { echo "bench-wasm.sh: the WebAssembly run ($module) failed:" >&2; tail -c 2000 "$out/wasm-errors.txt" >&2; exit 1; }
done

# pos INDEX MS MOVE STATE, one line per position in each file.
awk '
    FILENAME == ARGV[1] { ms[$2] = $3; answer[$2] = $4 " " $5; next }
    FILENAME == ARGV[2] {
        wasm[$2] = $3
        if ($4 " " $5 != answer[$2]) { printf "position %s: the scalar wasm build disagrees\n", $2; bad = 1 }
        next
    }
    {
        if ($4 " " $5 != answer[$2]) { printf "position %s: the SIMD wasm build disagrees\n", $2; bad = 1 }
        ratio = wasm[$2] / ms[$2]; simdRatio = $3 / ms[$2]
        printf "%-4s %10.2f %10.2f %8.2f %10.2f %8.2f\n", $2, ms[$2], wasm[$2], ratio, $3, simdRatio
        ratios[++n] = ratio; simdRatios[n] = simdRatio
        nativeTotal += ms[$2]; wasmTotal += wasm[$2]; simdTotal += $3
        if (ms[$2] > nativeSlowest) nativeSlowest = ms[$2]
        if (wasm[$2] > wasmSlowest) wasmSlowest = wasm[$2]
        if ($3 > simdSlowest) simdSlowest = $3
    }
    function median(v, n,    i, j, t) {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
            if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    BEGIN { printf "%-4s %10s %10s %8s %10s %8s\n", "pos", "native ms", "wasm ms", "ratio", "simd ms", "ratio" }
    END {
        printf "depth 3, %d positions, total ms (slowest): native %.1f (%.1f), wasm %.1f (%.1f),", n,
               nativeTotal, nativeSlowest, wasmTotal, wasmSlowest
        printf " wasm SIMD %.1f (%.1f)\n", simdTotal, simdSlowest
        printf "wasm/native: median %.2f, total %.2f\n", median(ratios, n), wasmTotal / nativeTotal
        printf "wasm SIMD/native: median %.2f, total %.2f\n", median(simdRatios, n), simdTotal / nativeTotal
        exit bad
    }' "$out/native.txt" "$out/search_speed.txt" "$out/search_speed_simd.txt"
