#!/usr/bin/env bash
# Runs Windows programs under the build folder's own Wine, never the home folder's: CTest's
# emulator for the Windows build (cmake/mingw-w64.cmake), and scripts/test-windows.sh's set-up.
#   wine-run.sh PREFIX --start            makes the prefix where missing, starts its server
#   wine-run.sh PREFIX --stop             ends its server and Wine's own programs, waiting for them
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

# Ends the prefix's server, if one runs, and waits until it has gone: a server still ending
# holds the prefix, and a program started then fails at once ("could not load kernel32.dll").
end_server() {
  detached wineserver -k || true
  wait_for_server || fail "the server did not end"
}

# Waits until the prefix's server has ended (at once when none runs); false after two minutes.
wait_for_server() {
  timeout 120 wineserver -w </dev/null >/dev/null 2>&1
}

fail() {
  echo "wine-run.sh: $* ($WINEPREFIX)" >&2
  exit 1
}

case "${1:-}" in
  --start)
    # Each step is waited for and checked: a start that went wrong shows here, not as a test
    # program that fails at once with nothing said.
    end_server
    if [ ! -d "$WINEPREFIX/drive_c" ]; then
      # The server that makes the prefix goes on (its services) after wineboot returns; it
      # ends by itself once the prefix is complete, and is waited for, never cut short.
      detached wineboot -i || fail "wineboot could not make the prefix"
      wait_for_server || fail "the server that made the prefix did not end"
      [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] && [ -f "$WINEPREFIX/.update-timestamp" ] ||
        fail "the prefix was left unfinished"
    fi
    detached wineserver -p || fail "the lasting server did not start"
    detached wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f ||
      fail "the first program in the prefix failed"
    ;;
  --stop)
    end_server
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
