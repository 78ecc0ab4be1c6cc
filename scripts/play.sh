#!/usr/bin/env bash
# Builds Zarp/2 and starts the game. Settings are kept in zarp2.ini in the working directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
exec "$root/build/ui/zarp2" "$@"
