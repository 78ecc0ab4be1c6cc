#!/usr/bin/env bash
# The browser tests: builds the site (scripts/build-web.sh), installs playwright-core from this
# folder's lock file, and plays the scenarios in Debian's Chromium. An argument runs only the
# scenarios (and conditions) whose name contains it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"
# Warnings fail the build here, as in the desktop build's CI.
ZARP2_WEB_CMAKE_ARGS="-DZARP2_WERROR=ON ${ZARP2_WEB_CMAKE_ARGS:-}" scripts/build-web.sh
cd "$here"
# playwright-core alone: the browser is Debian's, nothing else is downloaded.
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
export ZARP2_ARTIFACTS="${ZARP2_ARTIFACTS:-$root/build-web/test-artifacts}"
mkdir -p "$ZARP2_ARTIFACTS"
# The game's scenarios, then the views and conditions it is played under (conditions.js).
status=0
node scenarios.js "$@" || status=1
node conditions.js "$@" || status=1
exit "$status"
