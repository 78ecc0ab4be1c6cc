#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/build-windows.sh) and runs their tests under Wine
# through CTest: the core, the search, the platform on its headless back end (its Win32 profile
# files among it); zarp2.exe in real windows; the installer; and zarp2-search.exe against the
# Linux build's tool when one is given (LINUX_BUILD_DIR, default build/).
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

ctest --test-dir "$build" --output-on-failure -j "${ZARP2_JOBS:-$(nproc)}" -L 'core|ai|platform'

# zarp2.exe in real windows: Xvfb with openbox, on ZARP2_WINE_DISPLAY when given (else the
# first free display); the screens of the run are left in the build folder.
python3 tests/e2e/wine_smoke.py --exe "$build/ui/zarp2.exe" --artifacts "$build/wine-smoke" \
  ${ZARP2_WINE_DISPLAY:+--display "$ZARP2_WINE_DISPLAY"}

# The installer and the ZIP, from the same build: installed silently, the installed program
# started as its Start menu shortcut starts it, uninstalled, nothing of it left.
(cd "$build" && cpack -C Release >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
python3 tests/e2e/wine_install.py --installer "$build/zarp2-$version-windows-x64.exe" \
  --zip "$build/zarp2-$version-windows-x64.zip" ${ZARP2_WINE_DISPLAY:+--display "$ZARP2_WINE_DISPLAY"}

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
