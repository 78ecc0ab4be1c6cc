#!/usr/bin/env bash
# Builds Zarp/2 and runs every test (the Linux build, the browser build, the Windows build under
# Wine), then runs the Linux tests again under the address and undefined-behaviour sanitizers
# (ZARP2_SKIP_SANITIZERS=1 skips that second run).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# Every package set, tests switched on even where an earlier configure switched them off, and
# every compiler warning an error (a plain build, as packagers make it, only warns).
PACKAGE_SETS="build test web" CMAKE_ARGS="-DBUILD_TESTING=ON -DZARP2_WERROR=ON ${CMAKE_ARGS:-}" \
  bash scripts/build.sh
# The layout of the C++ files against .clang-format. Off until the tree has been laid out once:
# then this switch becomes 1 and a file laid out otherwise fails the run.
CHECK_FORMAT="${ZARP2_CHECK_FORMAT:-0}"
if [ "$CHECK_FORMAT" = "1" ]; then
  echo "== Layout of the C++ files (scripts/check-format.sh)"
  bash scripts/check-format.sh
fi
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
# CTest names the skipped tests but not why: each reason once, with how many tests gave it (a
# build of the search that this CPU cannot run, a tool that is missing).
echo "== Reasons of the skipped tests"
sed -n '/: Skipped$/{n;p}' "${BUILD_DIR:-build}/Testing/Temporary/LastTest.log" | sort | uniq -c
# Each test executable once more in one process, its tests shuffled: no test may lean on another.
bash scripts/shuffled-tests.sh "${BUILD_DIR:-build}"
# The browser build, played in Chromium.
bash tests/web/run.sh
# The Windows build, cross-built once and tested under Wine (its tool against this build's).
LINUX_BUILD_DIR="${BUILD_DIR:-build}" bash scripts/test-windows.sh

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
ctest --test-dir "$sanitize_dir" --output-on-failure -j "$(nproc)" -E "$real_windows" -LE e2e
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
ctest --test-dir "$sanitize_dir" --output-on-failure -j "$(nproc)" -R "$real_windows" --no-tests=ignore
ctest --test-dir "$sanitize_dir" --output-on-failure -j "$(nproc)" -L e2e --no-tests=ignore

# Permissions do not stop the superuser, so the tests of an unreadable profile and a read-only
# folder skip themselves under root; when CI runs as root they run again as an ordinary user.
if [ "$(id -u)" = "0" ] && command -v setpriv >/dev/null; then
  case "$sanitize_dir" in /*) game_tests="$sanitize_dir" ;; *) game_tests="$root/$sanitize_dir" ;; esac
  game_tests="$game_tests/tests/game_tests"
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if (cd /tmp && "${as_nobody[@]}" test -x "$game_tests"); then
    echo "== Permission tests as an ordinary user (uid 65534)"
    (cd /tmp && "${as_nobody[@]}" "$game_tests" \
       --gtest_filter='HostileProfileTest.AnUnreadable*:HostileProfileTest.AReadOnly*')
  else
    echo "== Permission tests skipped: an ordinary user cannot reach $game_tests"
  fi
fi
