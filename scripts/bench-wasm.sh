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

common=(-std=c++20 -O3 -Wall -Wextra -Werror -I"$root" -I"$root/ai" -I"$root/platform/include")
timer=("$root/ai/search.cpp" "$root/tests/bench/speed/search_speed.cpp")

# One build of the search, as ai/CMakeLists.txt makes it: bitsearch.cpp in a namespace of its
# own, with the candidate-by-candidate (0) or the batched (1) depth-1 search.
#   search_build COMPILER OBJECT NAMESPACE BATCHED [FLAG...]
search_build() {
    local compiler=$1 object=$2 namespace=$3 batched=$4
    shift 4
    "$compiler" "${common[@]}" "$@" -DZARP2_SEARCH_NAMESPACE="$namespace" \
        -DZARP2_SEARCH_BATCHED="$batched" -c "$root/ai/bitsearch.cpp" -o "$object"
}

# Native: the program's own builds of the search, the fastest that the CPU has chosen at run
# time as in the program (on x86-64 the POPCNT or the AVX-512 one).
cxx=${CXX:-c++}
search_build "$cxx" "$out/portable.o" portableSearch 0
native=("$out/portable.o")
native_flags=()
case "$(uname -m)" in
x86_64)
    search_build "$cxx" "$out/popcnt.o" popcntSearch 0 -mpopcnt
    search_build "$cxx" "$out/avx2.o" avx2Search 1 -mavx2 -mbmi -mbmi2 -mpopcnt
    search_build "$cxx" "$out/wide.o" wideSearch 1 -mavx512f -mavx512bw -mavx512cd -mavx512dq \
        -mavx512vl -mavx512vpopcntdq -mavx2 -mfma -mbmi -mbmi2 -mpopcnt
    native+=("$out/popcnt.o" "$out/avx2.o" "$out/wide.o")
    native_flags=(-DZARP2_SEARCH_POPCNT -DZARP2_SEARCH_AVX2 -DZARP2_SEARCH_WIDE)
    ;;
esac
"$cxx" "${common[@]}" "${native_flags[@]}" "${timer[@]}" "${native[@]}" -o "$out/search_speed"
# WebAssembly, reading the corpus from the host: the browser's build (the portable one,
# candidate by candidate), and beside it the batched depth-1 search with 128-bit SIMD, which
# the browser would need to run faster to be worth a second module. Each module is one file:
# this emcc would otherwise fetch() the .wasm, which newer node refuses for a plain path.
wasm_link=(-sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
search_build emcc "$out/wasm-portable.o" portableSearch 0
emcc "${common[@]}" "${timer[@]}" "$out/wasm-portable.o" "${wasm_link[@]}" -o "$out/search_speed.js"
search_build emcc "$out/wasm-simd.o" portableSearch 1 -msimd128
emcc "${common[@]}" -msimd128 "${timer[@]}" "$out/wasm-simd.o" "${wasm_link[@]}" \
    -o "$out/search_speed_simd.js"

"$out/search_speed" "$corpus" 3 "$runs" >"$out/native.txt"
for module in search_speed search_speed_simd; do
    node "$out/$module.js" "$corpus" 3 "$runs" >"$out/$module.txt" 2>"$out/wasm-errors.txt" ||
        { echo "bench-wasm.sh: the WebAssembly run ($module) failed:" >&2; tail -c 2000 "$out/wasm-errors.txt" >&2; exit 1; }
done

# pos INDEX MS MOVE STATE, one line per position in each file.
awk '
    FILENAME == ARGV[1] { ms[$2] = $3; answer[$2] = $4 " " $5; next }
    FILENAME == ARGV[2] { wasm[$2] = $3; if ($4 " " $5 != answer[$2]) { printf "position %s: the scalar WebAssembly build disagrees\n", $2; bad = 1 }; next }
    {
        if ($4 " " $5 != answer[$2]) { printf "position %s: the SIMD WebAssembly build disagrees\n", $2; bad = 1 }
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
        printf "depth 3, %d positions: native total %.1f ms (slowest %.1f), wasm total %.1f ms (slowest %.1f), wasm SIMD total %.1f ms (slowest %.1f)\n", n, nativeTotal, nativeSlowest, wasmTotal, wasmSlowest, simdTotal, simdSlowest
        printf "wasm/native: median %.2f, total %.2f\n", median(ratios, n), wasmTotal / nativeTotal
        printf "wasm SIMD/native: median %.2f, total %.2f\n", median(simdRatios, n), simdTotal / nativeTotal
        exit bad
    }' "$out/native.txt" "$out/search_speed.txt" "$out/search_speed_simd.txt"
