#!/usr/bin/env bash
# The browser tests: builds the site (scripts/build-web.sh) and the back-end contract's page,
# installs playwright-core from this folder's lock file, runs the contract, checks the search's
# WebAssembly SIMD build against the browser's (simd-moves.sh) and plays the scenarios in
# Debian's Chromium. An argument runs only the scenarios (and conditions) whose name contains
# it, and not the contract or the search check.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"
# Warnings fail the build here, as in the desktop build's CI; the back-end contract's page is
# built beside the site.
ZARP2_WEB_CMAKE_ARGS="-DZARP2_WERROR=ON -DZARP2_WEB_CONTRACT=ON ${ZARP2_WEB_CMAKE_ARGS:-}" \
  scripts/build-web.sh
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} \
  cmake --build build-web --target backend_contract_web -j"${ZARP2_JOBS:-4}"
cd "$here"
# playwright-core alone: the browser is Debian's, nothing else is downloaded.
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
export ZARP2_ARTIFACTS="${ZARP2_ARTIFACTS:-$root/build-web/test-artifacts}"
mkdir -p "$ZARP2_ARTIFACTS"
# The contract every display back end passes (tests/contract/), on the web back end; the game's
# scenarios, then the views and conditions it is played under (conditions.js).
status=0
if [ $# -eq 0 ]; then node contract.js || status=1; fi
# The batched search in WebAssembly SIMD against the browser's build, under node.
if [ $# -eq 0 ]; then "$here/simd-moves.sh" || status=1; fi
node scenarios.js "$@" || status=1
node conditions.js "$@" || status=1
exit "$status"
