#!/usr/bin/env bash
# Runs Windows programs under the build folder's own Wine, never the home folder's: CTest's
# emulator for the Windows build (cmake/mingw-w64.cmake), and scripts/test-windows.sh's set-up.
#   wine-run.sh PREFIX --start            makes the prefix where missing, starts its server
#   wine-run.sh PREFIX --stop             ends its server and Wine's own programs
#   wine-run.sh PREFIX PROGRAM [ARG...]   runs PROGRAM (starting the server where none runs)
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No menu entries or file associations are made, and nothing is fetched.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

# Runs a command that may leave programs behind (the server, Wine's services) with nothing of the
# caller's open: a program that keeps a descriptor of CTest's (its output pipe, or one of the
# others CTest leaves open to its tests) makes CTest wait for it, for ever.
detached() {
  (
    for fd in "/proc/$BASHPID/fd"/*; do
      n=${fd##*/}
      [ "$n" -gt 2 ] 2>/dev/null && eval "exec $n>&-"
    done
    exec "$@"
  ) </dev/null >/dev/null 2>&1
}

# The server stays until --stop, and Wine's services are started by it, outside any test.
start_server() {
  detached wineserver -p || return 0 # one runs already
  # A crash ends the program instead of opening a dialog that waits for a click.
  detached wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
}

case "${1:-}" in
  --start)
    if [ ! -d "$WINEPREFIX/drive_c" ]; then detached wineboot -i; fi
    # The server that made the prefix (or one left from before) is not a lasting one: ended,
    # and waited for, so that the lasting one can start.
    detached wineserver -k || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    start_server
    ;;
  --stop)
    detached wineserver -k || true
    ;;
  *)
    if [ ! -d "$WINEPREFIX/drive_c" ]; then
      echo "wine-run.sh: no Wine prefix at $WINEPREFIX (wine-run.sh PREFIX --start makes it)" >&2
      exit 1
    fi
    start_server
    exec wine "$@"
    ;;
esac
