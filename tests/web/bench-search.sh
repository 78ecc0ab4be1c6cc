#!/usr/bin/env bash
# Times the computer's search at "Impossible" (depth 3) on the bench positions inside Chromium:
# the search built with the browser build's compiler and optimisation, run in a page served from
# localhost, beside the batched search built with WebAssembly SIMD and the native program. Prints
# each position's times (the fastest of RUNS, default 5), totals and the slowest, and fails when
# the three do not give the same moves and generator states.
#   tests/web/bench-search.sh [RUNS]
# A benchmark, not a test: its figures depend on the machine. scripts/bench-wasm.sh compares
# the same search under node with the native build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
runs="${1:-5}"
case "$runs" in ''|*[!0-9]*|0) echo "usage: $0 [RUNS]" >&2; exit 2 ;; esac
out="$root/build-web/bench-search"
mkdir -p "$out/scalar" "$out/simd" "$out/native"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
source "$root/tests/bench/speed/builds.sh"
# As the browser build compiles the search (the portable build, candidate by candidate), and
# beside it the batched depth-1 search with 128-bit SIMD; and natively, as the program runs here.
web_flags=(-std=c++20 -O2 -DNDEBUG -I"$root" -I"$root/ai" -I"$root/platform/include")
web_link=(-sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0
          -sEXPORTED_RUNTIME_METHODS=callMain
          --embed-file "$root/tests/bench/midgame_positions.txt@/positions.txt")
for module in scalar simd; do
  case $module in
  scalar) extra=(-DZARP2_SEARCH_BATCHED=0) ;;
  simd) extra=(-DZARP2_SEARCH_BATCHED=1 -msimd128) ;;
  esac
  emcc "${web_flags[@]}" "${extra[@]}" "$root/ai/search.cpp" "$root/ai/bitsearch.cpp" \
    "$root/tests/bench/speed/search_speed.cpp" "${web_link[@]}" -o "$out/$module/search_speed.js"
  cp "$here/bench_search.html" "$out/$module/index.html"
done
build_native "$out/native"
"$out/native/search_speed" "$root/tests/bench/midgame_positions.txt" 3 "$runs" >"$out/native.txt"
cd "$here"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
for module in scalar simd; do
  node bench_search.js "$out/$module" "$runs" >"$out/$module.txt"
done

# pos INDEX MS MOVE STATE in each file: the times side by side, and the same answers in all.
awk -v runs="$runs" '
    FNR == 1 { file++ }
    $1 != "pos" { next }
    { ms[file, $2] = $3; answer[file, $2] = $4 " " $5; if (file == 1) n++ }
    function median(v, k,    i, j, t) {
        for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++)
            if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    END {
        printf "depth 3, fastest of %s: ms per position\n", runs
        printf "%-4s %10s %14s %14s\n", "pos", "native", "Chromium wasm", "Chromium SIMD"
        for (i = 0; i < n; i++) {
            printf "%-4s %10.1f %14.1f %14.1f\n", i, ms[1, i], ms[2, i], ms[3, i]
            for (f = 2; f <= 3; f++) {
                if (answer[f, i] != answer[1, i]) {
                    printf "position %s: the %s module disagrees with native\n", i, f == 2 ? "scalar" : "SIMD"
                    bad = 1
                }
                if (ms[f, i] > slowest[f]) slowest[f] = ms[f, i]
                total[f] += ms[f, i]
            }
            if (ms[1, i] > slowest[1]) slowest[1] = ms[1, i]
            total[1] += ms[1, i]
            r2[i + 1] = ms[2, i] / ms[1, i]; r3[i + 1] = ms[3, i] / ms[1, i]
        }
        printf "total ms (slowest): native %.1f (%.1f), wasm %.1f (%.1f), SIMD %.1f (%.1f)\n",
               total[1], slowest[1], total[2], slowest[2], total[3], slowest[3]
        printf "against native, median: wasm %.2f, SIMD %.2f\n", median(r2, n), median(r3, n)
        exit bad
    }' "$out/native.txt" "$out/scalar.txt" "$out/simd.txt"
