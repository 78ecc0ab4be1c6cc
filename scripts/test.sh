#!/usr/bin/env bash
# Builds Zarp/2 and runs every test (the Linux build, the browser build, the Windows build under
# Wine), checks the release packages made from the source tarball, then runs the Linux tests
# again under the address and undefined-behaviour sanitizers (ZARP2_SKIP_RELEASE=1 and
# ZARP2_SKIP_SANITIZERS=1 skip those parts).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# Every package set, tests switched on even where an earlier configure switched them off, and
# every compiler warning an error (a plain build, as packagers make it, only warns).
PACKAGE_SETS="build test web release" CMAKE_ARGS="-DBUILD_TESTING=ON -DZARP2_WERROR=ON ${CMAKE_ARGS:-}" \
  bash scripts/build.sh
# The layout of the C++ files against .clang-format: a file laid out otherwise fails the run
# (`scripts/check-format.sh --fix` lays it out; ZARP2_CHECK_FORMAT=0 skips the check).
CHECK_FORMAT="${ZARP2_CHECK_FORMAT:-1}"
if [ "$CHECK_FORMAT" = "1" ]; then
  echo "== Layout of the C++ files (scripts/check-format.sh)"
  bash scripts/check-format.sh
fi
build_dir="${BUILD_DIR:-build}"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
# CTest names the skipped tests but not why: skipped-tests.py prints each with its reason (a
# build of the search that this CPU cannot run, a tool that is missing). Every tool is installed
# here, so a test may skip only for a reason tests/allowed-skips.txt gives (the CPU, the
# superuser); any other skip fails the run as a failure would.
# ctest_checked JUNIT_FILE [CTEST ARGUMENT...]: a ctest run whose skips are checked.
ctest_checked() {
  local junit="$1"
  shift
  ctest --output-on-failure -j "$(nproc)" --output-junit "$junit" "$@"
  python3 "$root/scripts/skipped-tests.py" "$junit" --allowed "$root/tests/allowed-skips.txt"
}
ctest_checked "$build_dir/ctest.xml" --test-dir "$build_dir"
# Each test executable once more in one process, its tests shuffled: no test may lean on another.
bash scripts/shuffled-tests.sh "$build_dir"
# The browser build, played in Chromium.
bash tests/web/run.sh
# The Windows build, cross-built once and tested under Wine (its tool against this build's).
LINUX_BUILD_DIR="$build_dir" bash scripts/test-windows.sh
# The source tarball, the Debian package built twice and compared, lintian, the RPM, rpmlint,
# help2man, and the tests as a packager runs them without the test tools.
[ "${ZARP2_SKIP_RELEASE:-0}" = "1" ] || BUILD_DIR="$build_dir" bash scripts/test-release.sh

[ "${ZARP2_SKIP_SANITIZERS:-0}" = "1" ] && exit 0

# Sanitizer run: its own build folder, no benchmarks; the first report of either sanitizer ends
# the test process with a failure, so any report fails the run.
sanitize_dir="${SANITIZE_BUILD_DIR:-build-asan}"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) in $sanitize_dir"
cmake -S . -B "$sanitize_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARP2_SANITIZE=ON \
      -DZARP2_BENCHMARKS=OFF -DZARP2_WERROR=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$sanitize_dir" -j "$(nproc)"

# Tests in real windows (the SDL back end's, and the built program's under Xvfb, label e2e) load
# the display libraries, which SDL unloads again at its end: what they keep can no longer be
# traced back to a library, so those run without the leak check (memory errors and undefined
# behaviour are still caught).
real_windows='Screens/'
echo "== Tests under the sanitizers"
case "$sanitize_dir" in /*) ;; *) sanitize_dir="$root/$sanitize_dir" ;; esac
ctest_checked "$sanitize_dir/ctest-leaks.xml" --test-dir "$sanitize_dir" -E "$real_windows" -LE e2e
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
ctest_checked "$sanitize_dir/ctest-windows.xml" --test-dir "$sanitize_dir" -R "$real_windows" --no-tests=ignore
ctest_checked "$sanitize_dir/ctest-e2e.xml" --test-dir "$sanitize_dir" -L e2e --no-tests=ignore

# Permissions do not stop the superuser, so the tests of an unreadable profile and a read-only
# folder skip themselves under root; when CI runs as root they run again as an ordinary user.
if [ "$(id -u)" = "0" ] && command -v setpriv >/dev/null; then
  game_tests="$sanitize_dir/tests/game_tests"
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if (cd /tmp && "${as_nobody[@]}" test -x "$game_tests"); then
    echo "== Permission tests as an ordinary user (uid 65534)"
    (cd /tmp && "${as_nobody[@]}" "$game_tests" \
       --gtest_filter='HostileProfileTest.AnUnreadable*:HostileProfileTest.AReadOnly*')
  else
    echo "== Permission tests skipped: an ordinary user cannot reach $game_tests"
  fi
fi
