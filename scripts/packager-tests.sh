#!/usr/bin/env bash
# A packager's test run on a machine with only the build set and GoogleTest: every test of the
# build folder $1 (default build) runs with a PATH that holds no program of the test set's tools
# (X servers, window managers, validators, linters). The run must pass, with those tests
# reported skipped and saying why.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
# The packages of the test set whose programs a packager's machine lacks.
tool_packages=(xvfb xdotool x11-apps x11-utils openbox xfwm4 wmctrl weston desktop-file-utils appstream mandoc lintian)
shim=$(mktemp -d "${TMPDIR:-/tmp}/zarp2-packager-path-XXXXXX")
trap 'rm -rf "$shim"' EXIT
left_out=$(dpkg -L "${tool_packages[@]}" 2>/dev/null | grep -E '^/(usr/)?s?bin/' | xargs -r -n1 basename | sort -u)
IFS=: read -r -a folders <<< "$PATH"
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  for program in "$folder"/*; do
    base=${program##*/}
    [ -x "$program" ] && [ ! -e "$shim/$base" ] || continue
    grep -qxF -- "$base" <<< "$left_out" && continue
    ln -s "$program" "$shim/$base"
  done
done
junit="$build/packager-tests.xml"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$shim" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --output-junit "$(cd "$build" && pwd)/packager-tests.xml" \
  > "$build/packager-tests.log" 2>&1 || status=$?
grep -E "tests passed|tests failed" "$build/packager-tests.log" || true
if [ "$status" -ne 0 ]; then
  grep -A40 "The following tests FAILED" "$build/packager-tests.log" >&2 || tail -n 40 "$build/packager-tests.log" >&2
  echo "packager-tests.sh: the tests fail without the test tools" >&2
  exit 1
fi
python3 "$root/scripts/skipped-tests.py" "$junit" --expect-missing-programs
