#!/bin/sh
# Runs a system program for a test, or reports the test skipped (status 77) with the reason
# when the program is not on the PATH: a machine without the test tools passes with skips.
# Usage: run-tool.sh PACKAGE PROGRAM [ARGUMENT...]
package=$1
shift
if ! command -v "$1" >/dev/null 2>&1; then
  echo "SKIPPED: missing programs: $1 (Debian package $package; scripts/install-deps.sh installs it)"
  exit 77
fi
exec "$@"
