#!/usr/bin/env bash
# Builds Zarp/2 and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
