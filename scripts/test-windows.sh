#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/build-windows.sh) and runs their tests under Wine
# through CTest: the core, the search, the platform on its headless back end (its Win32 profile
# files among it), and zarp2-search.exe against the Linux build's tool (LINUX_BUILD_DIR, default
# build/), then the steps in tests/windows/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# The back-end contract runs too, on a private Xvfb with Wine showing the windows there.
ZARP2_WINDOWS_CMAKE_ARGS="-DZARP2_WERROR=ON -DZARP2_WINE_CONTRACT=ON ${ZARP2_WINDOWS_CMAKE_ARGS:-}" \
  bash scripts/build-windows.sh
build="${BUILD_WINDOWS_DIR:-build-windows}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

# A Wine of its own under the build folder (scripts/wine-run.sh): nothing is written to the home
# folder, and its server and services run from here to the end, started outside CTest.
export WINEPREFIX="$build/wine"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEARCH=win64
trap 'bash scripts/wine-run.sh "$WINEPREFIX" --stop' EXIT
bash scripts/wine-run.sh "$WINEPREFIX" --start

ctest --test-dir "$build" --output-on-failure -j "${ZARP2_JOBS:-$(nproc)}" -L '^(core|ai|platform|game)$'
echo "== Reasons of the skipped tests under Wine"
sed -n '/: Skipped$/{n;p}' "$build/Testing/Temporary/LastTest.log" | sort | uniq -c

# The tool: the same answers as the Linux build's on the benchmark's positions, byte for byte
# (so with LF line ends).
linux_tool="${LINUX_BUILD_DIR:-$root/build}/tools/zarp2-search"
if [ -x "$linux_tool" ]; then
  bash tests/ai/compare_tools.sh "$linux_tool" "wine $build/tools/zarp2-search.exe" \
    tests/bench/midgame_positions.txt
else
  echo "test-windows.sh: no Linux zarp2-search at $linux_tool: the tool is not compared" >&2
  exit 1
fi

# Further steps on the same build and the same Wine (the game in a real window, the installer):
# each tests/windows/*.sh, in name order, with the build folder as its argument and this Wine's
# settings in its environment.
export ZARP2_WINDOWS_BUILD="$build"
for step in tests/windows/*.sh; do
  [ -f "$step" ] || continue
  echo "== $step"
  bash "$step" "$build"
done
