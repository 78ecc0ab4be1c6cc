#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/build-windows.sh) and runs their tests under Wine
# through CTest: the core, the search, the platform on its headless back end (its Win32 profile
# files among it), and zarp2-search.exe against the Linux build's tool (LINUX_BUILD_DIR, default
# build/), then the steps in tests/windows/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

ZARP2_WINDOWS_CMAKE_ARGS="-DZARP2_WERROR=ON ${ZARP2_WINDOWS_CMAKE_ARGS:-}" bash scripts/build-windows.sh
build="${BUILD_WINDOWS_DIR:-build-windows}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

# A Wine of its own under the build folder: nothing is written to the home folder, no menu
# entries or file associations are made, and a crash ends the program instead of opening a
# dialog that waits for a click.
export WINEPREFIX="$build/wine"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEARCH=win64
stop_wine() { WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 </dev/null
fi
# The server stays for the whole run, started with its streams away from ours: a server that one
# of CTest's test programs started would hold CTest's output pipe open, and CTest would wait for
# it to end, for ever.
wineserver -p </dev/null >/dev/null 2>&1 || true # (one that runs already does as well)
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >/dev/null 2>&1
wine cmd /c exit 0 </dev/null >/dev/null 2>&1

ctest --test-dir "$build" --output-on-failure -j "${ZARP2_JOBS:-$(nproc)}" -L '^(core|ai|platform|game)$'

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
