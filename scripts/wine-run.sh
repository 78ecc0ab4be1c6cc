#!/usr/bin/env bash
# Runs a Windows program under the build folder's own Wine: CTest's emulator for the Windows
# build (cmake/mingw-w64.cmake), so that a test run never writes to the home folder's Wine.
# Usage: wine-run.sh PREFIX PROGRAM [ARGUMENT...]; scripts/test-windows.sh makes the prefix.
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  echo "wine-run.sh: no Wine prefix at $WINEPREFIX (scripts/test-windows.sh makes it)" >&2
  exit 1
fi
# The server is started with its streams away from the caller's: one that a test started would
# hold CTest's output pipe open, and CTest would wait for it for ever. (Where one runs for the
# prefix already, this ends at once.)
wineserver -p </dev/null >/dev/null 2>&1 || true
exec wine "$@"
