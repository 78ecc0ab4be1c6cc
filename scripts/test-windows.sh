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

# Each skipped test is listed with its reason; a skip that neither tests/allowed-skips.txt nor
# tests/allowed-skips-wine.txt (what Wine lacks) allows fails the run, as on Linux.
ctest --test-dir "$build" --output-on-failure -j "${ZARP2_JOBS:-$(nproc)}" -L '^(core|ai|platform|game)$' \
  --output-junit "$build/ctest.xml"
echo "== Skipped tests under Wine"
python3 scripts/skipped-tests.py "$build/ctest.xml" --allowed tests/allowed-skips.txt \
  --allowed tests/allowed-skips-wine.txt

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

# The dialogs' layout, which the real-window test clicks by, is the same on every system: the
# Windows build does not make game_tables.json (its maker would run under Wine), so the Linux
# build's is used.
linux_tables="${LINUX_BUILD_DIR:-$root/build}/game_tables.json"
if [ -z "${ZARP2_GAME_TABLES:-}" ] && [ -f "$linux_tables" ]; then
  export ZARP2_GAME_TABLES="$linux_tables"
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
