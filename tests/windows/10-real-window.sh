#!/usr/bin/env bash
# zarp2.exe in real windows under Wine: Xvfb with openbox, on ZARP2_WINE_DISPLAY when given (else
# the first free display); the screens of the run are left in the build folder.
#   tests/windows/10-real-window.sh BUILD-FOLDER      (from scripts/test-windows.sh)
set -euo pipefail
build=$1
cd "$(dirname "$0")/../.."
exec python3 tests/e2e/wine_smoke.py --exe "$build/ui/zarp2.exe" --artifacts "$build/wine-smoke" \
  ${ZARP2_WINE_DISPLAY:+--display "$ZARP2_WINE_DISPLAY"}
