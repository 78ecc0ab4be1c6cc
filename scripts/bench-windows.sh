#!/usr/bin/env bash
# Times the search at depth 3 on the bench positions natively and as the Windows build under
# Wine, both built here from the same sources, and prints each position's times and their ratio.
#   scripts/bench-windows.sh [RUNS]     (RUNS: searches per position, the fastest counts; 5)
# Needs a C++ compiler, mingw-w64 and Wine (scripts/install-deps.sh windows). Not part of the
# test run: a benchmark's figures depend on the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZARP2_BENCH_WINDOWS_DIR:-$root/build-bench-windows}
runs=${1:-5}
corpus=$root/tests/bench/midgame_positions.txt
mingw=x86_64-w64-mingw32-g++-posix
for tool in "${CXX:-c++}" "$mingw" wine; do
    command -v "$tool" >/dev/null || { echo "bench-windows.sh: $tool is missing (scripts/install-deps.sh windows)" >&2; exit 2; }
done
mkdir -p "$out"

# The program's own builds of the search, the one the CPU runs best chosen at run time as in the
# program: natively, and for Windows as one self-contained .exe (the compiler through a wrapper
# that links statically, as the Windows build does).
source "$root/tests/bench/speed/builds.sh"
mkdir -p "$out/native" "$out/windows"
build_native "$out/native"
printf '#!/bin/sh\nexec %s -static "$@"\n' "$mingw" >"$out/mingw-static"
chmod +x "$out/mingw-static"
CXX="$out/mingw-static" build_native "$out/windows"

export WINEPREFIX=${WINEPREFIX:-$out/wine} WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
"$out/native/search_speed" "$corpus" 3 "$runs" >"$out/native.txt"
wine "$out/windows/search_speed.exe" "$corpus" 3 "$runs" </dev/null >"$out/wine.txt" 2>"$out/wine-errors.txt" ||
    { echo "bench-windows.sh: the run under Wine failed:" >&2; tail -c 2000 "$out/wine-errors.txt" >&2; exit 1; }
tr -d '\r' <"$out/wine.txt" >"$out/wine-lf.txt"

# pos INDEX MS MOVE STATE, one line per position in each file.
awk '
    FNR == NR { ms[$2] = $3; answer[$2] = $4 " " $5; next }
    {
        ratio = $3 / ms[$2]
        if ($4 " " $5 != answer[$2]) { printf "position %s: the builds disagree\n", $2; bad = 1 }
        printf "%-4s %10.2f %10.2f %8.2f\n", $2, ms[$2], $3, ratio
        ratios[++n] = ratio; nativeTotal += ms[$2]; wineTotal += $3
        if (ms[$2] > nativeSlowest) nativeSlowest = ms[$2]
        if ($3 > wineSlowest) wineSlowest = $3
    }
    BEGIN { printf "%-4s %10s %10s %8s\n", "pos", "native ms", "wine ms", "ratio" }
    END {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
            if (ratios[j] < ratios[i]) { t = ratios[i]; ratios[i] = ratios[j]; ratios[j] = t }
        median = n % 2 ? ratios[(n + 1) / 2] : (ratios[n / 2] + ratios[n / 2 + 1]) / 2
        printf "depth 3, %d positions: native total %.1f ms (slowest %.1f), wine total %.1f ms (slowest %.1f)\n", n, nativeTotal, nativeSlowest, wineTotal, wineSlowest
        printf "wine/native: median %.2f, total %.2f\n", median, wineTotal / nativeTotal
        exit bad
    }' "$out/native.txt" "$out/wine-lf.txt"
