#!/usr/bin/env bash
# Cross-builds Zarp/2 for 64-bit Windows with mingw-w64 into build-windows/ (or BUILD_WINDOWS_DIR):
# zarp2.exe and zarp2-search.exe, which need only the DLLs of Windows itself, and, unless
# ZARP2_WINDOWS_TESTS=OFF, the test programs that scripts/test-windows.sh runs under Wine.
# ZARP2_WINDOWS_CMAKE_ARGS adds configure options (the tests add -DZARP2_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows
build="${BUILD_WINDOWS_DIR:-build-windows}"
mkdir -p "$build"
tests="${ZARP2_WINDOWS_TESTS:-ON}"
# Release: the search is timed in this build, and the programs are what a player gets.
# shellcheck disable=SC2086 # the extra arguments are separate words
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING="$tests" -DZARP2_TESTS="$tests" -DZARP2_BENCHMARKS=OFF \
  ${ZARP2_WINDOWS_CMAKE_ARGS:-} > "$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2
  exit 1
}
# Only what the programs and their tests need: the game, the tool, and the test programs.
targets=(zarp2 zarp2-search)
if [ "$tests" = "ON" ]; then
  known=$(cmake --build "$build" --target help)
  for t in core_tests ai_tests platform_tests game_tests zarp2-platform-demo backend_contract_driven; do
    if grep -qw -- "$t" <<<"$known"; then targets+=("$t"); fi
  done
fi
cmake --build "$build" -j"${ZARP2_JOBS:-4}" --target "${targets[@]}"
echo "The Windows programs are in $build/ui/zarp2.exe and $build/tools/zarp2-search.exe."
