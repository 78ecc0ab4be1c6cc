#!/usr/bin/env bash
# Runs a command on a private virtual X server (Xvfb) on a free display, then stops the server.
# Usage: scripts/xvfb-run.sh [-s WIDTHxHEIGHTxDEPTH] [-d DPI] [-w] command [arguments...]
#   -w  runs a window manager (openbox) on the server too
# Example: scripts/xvfb-run.sh -s 3840x2160x24 -d 192 build/ui/zarp2
set -euo pipefail

usage() { echo "usage: $0 [-s WIDTHxHEIGHTxDEPTH] [-d DPI] [-w] command [arguments...]" >&2; exit 2; }

screen="1920x1080x24"
dpi="96"
window_manager=""
while getopts "s:d:w" option; do
  case "$option" in
    s) screen="$OPTARG" ;;
    d) dpi="$OPTARG" ;;
    w) window_manager="openbox" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || usage
[[ "$screen" =~ ^[0-9]+x[0-9]+x[0-9]+$ ]] || { echo "bad screen: $screen" >&2; exit 2; }
[[ "$dpi" =~ ^[0-9]+$ ]] || { echo "bad dpi: $dpi" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh)" >&2; exit 1; }

ready="$(mktemp)"
cleanup() {
  if [ -n "${manager:-}" ]; then kill "$manager" 2>/dev/null || true; wait "$manager" 2>/dev/null || true; fi
  if [ -n "${server:-}" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -f "$ready"
}
trap cleanup EXIT

# Xvfb chooses a free display and writes its number to the file once it accepts clients.
exec 3>"$ready"
Xvfb -displayfd 3 -screen 0 "$screen" -dpi "$dpi" -nolisten tcp -noreset 2>/dev/null &
server=$!
exec 3>&-
for _ in $(seq 1 100); do
  if [ -s "$ready" ] && grep -q '^[0-9][0-9]*$' "$ready"; then break; fi
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
number="$(head -n1 "$ready")"
[ -n "$number" ] || { echo "Xvfb did not report its display" >&2; exit 1; }

if [ -n "$window_manager" ]; then
  command -v openbox >/dev/null || { echo "openbox is not installed (scripts/install-deps.sh test)" >&2; exit 1; }
  DISPLAY=":$number" openbox --sm-disable >/dev/null 2>&1 &
  manager=$!
  # Managing once it has set its check window on the root.
  for _ in $(seq 1 100); do
    DISPLAY=":$number" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi

DISPLAY=":$number" "$@"
