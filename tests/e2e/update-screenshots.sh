#!/usr/bin/env bash
# Makes the README's pictures anew from the real program in real windows: docs/images/board.png and player-options.png.
# Usage: tests/e2e/update-screenshots.sh [path/to/zarp2]   (default: build/ui/zarp2)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exe="${1:-$root/build/ui/zarp2}"
[ -x "$exe" ] || { echo "no executable $exe (scripts/build.sh builds it)" >&2; exit 1; }
mkdir -p "$root/docs/images"
for scenario in two_player_game_by_clicks player_options_saved; do
  python3 "$root/tests/e2e/scenarios.py" --exe "$exe" --scenario "$scenario" --screenshots "$root/docs/images"
done
ls -l "$root/docs/images"
