#!/usr/bin/env bash
# The installer and the ZIP, packed from the same build: installed silently under Wine, the
# installed program started as its Start menu shortcut starts it, uninstalled, nothing left.
#   tests/windows/20-installer.sh BUILD-FOLDER      (from scripts/test-windows.sh)
set -euo pipefail
build=$1
cd "$(dirname "$0")/../.."
(cd "$build" && cpack -C Release >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
exec python3 tests/e2e/wine_install.py --installer "$build/zarp2-$version-windows-x64.exe" \
  --zip "$build/zarp2-$version-windows-x64.zip" ${ZARP2_WINE_DISPLAY:+--display "$ZARP2_WINE_DISPLAY"}
