#!/usr/bin/env bash
# Serves the browser build (build-web/site/, made by scripts/build-web.sh) on this computer
# only: http://127.0.0.1:PORT/ (default 8000), with the cache and compression headers a host
# should send (docs/web.md, "Hosting the site").
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
case "$port" in
  ''|*[!0-9]*) echo "usage: $0 [PORT]" >&2; exit 2 ;;
esac
[ -f build-web/site/index.html ] || { echo "no site yet: run scripts/build-web.sh first" >&2; exit 1; }
echo "Zarp/2 at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 scripts/serve_web.py "$port" build-web/site
