#!/usr/bin/env bash
# Times the search at depth 3 on the bench positions natively and as WebAssembly under node,
# both built here from the same sources, and prints each position's times and their ratio.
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
search=("$root/ai/search.cpp" "$root/ai/bitsearch.cpp" "$root/tests/bench/speed/search_speed.cpp")

# Native: the program's own builds of the search, the POPCNT or the AVX-512 one chosen at run
# time where the CPU has it.
native=("${search[@]}")
native_flags=()
case "$(uname -m)" in
x86_64)
    "${CXX:-c++}" "${common[@]}" -mpopcnt -DZARP2_SEARCH_POPCNT -c "$root/ai/bitsearch_popcnt.cpp" \
        -o "$out/bitsearch_popcnt.o"
    "${CXX:-c++}" "${common[@]}" -mavx512f -mavx512bw -mavx512cd -mavx512dq -mavx512vl \
        -mavx512vpopcntdq -mavx2 -mfma -mbmi -mbmi2 -mpopcnt -DZARP2_SEARCH_WIDE \
        -c "$root/ai/bitsearch_wide.cpp" -o "$out/bitsearch_wide.o"
    native+=("$out/bitsearch_popcnt.o" "$out/bitsearch_wide.o")
    native_flags=(-DZARP2_SEARCH_POPCNT -DZARP2_SEARCH_WIDE)
    ;;
esac
"${CXX:-c++}" "${common[@]}" "${native_flags[@]}" "${native[@]}" -o "$out/search_speed"
# WebAssembly: the portable build, reading the corpus from the host. (The search is scalar 64-bit
# code: -msimd128 changes nothing measurable in it.) The module is one file: this emcc would
# otherwise fetch() the .wasm, which newer node refuses for a plain path.
emcc "${common[@]}" "${search[@]}" -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 \
    -o "$out/search_speed.js"

"$out/search_speed" "$corpus" 3 "$runs" >"$out/native.txt"
node "$out/search_speed.js" "$corpus" 3 "$runs" >"$out/wasm.txt" 2>"$out/wasm-errors.txt" ||
    { echo "bench-wasm.sh: the WebAssembly run failed:" >&2; tail -c 2000 "$out/wasm-errors.txt" >&2; exit 1; }

# pos INDEX MS MOVE STATE, one line per position in each file.
awk '
    FNR == NR { ms[$2] = $3; answer[$2] = $4 " " $5; next }
    {
        ratio = $3 / ms[$2]
        if ($4 " " $5 != answer[$2]) { printf "position %s: the builds disagree\n", $2; bad = 1 }
        printf "%-4s %10.2f %10.2f %8.2f\n", $2, ms[$2], $3, ratio
        ratios[++n] = ratio; nativeTotal += ms[$2]; wasmTotal += $3
        if (ms[$2] > nativeSlowest) nativeSlowest = ms[$2]
        if ($3 > wasmSlowest) wasmSlowest = $3
    }
    BEGIN { printf "%-4s %10s %10s %8s\n", "pos", "native ms", "wasm ms", "ratio" }
    END {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
            if (ratios[j] < ratios[i]) { t = ratios[i]; ratios[i] = ratios[j]; ratios[j] = t }
        median = n % 2 ? ratios[(n + 1) / 2] : (ratios[n / 2] + ratios[n / 2 + 1]) / 2
        printf "depth 3, %d positions: native total %.1f ms (slowest %.1f), wasm total %.1f ms (slowest %.1f)\n", n, nativeTotal, nativeSlowest, wasmTotal, wasmSlowest
        printf "wasm/native: median %.2f, total %.2f\n", median, wasmTotal / nativeTotal
        exit bad
    }' "$out/native.txt" "$out/wasm.txt"
