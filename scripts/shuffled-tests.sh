#!/usr/bin/env bash
# Runs every test executable once in a single process with its tests in shuffled order, so that a
# test that leaves state behind for the next one fails here (CTest starts each test in a process
# of its own and cannot see that). The order is fixed per commit; ZARP2_SHUFFLE_SEED overrides it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-${BUILD_DIR:-build}}"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac

seed="${ZARP2_SHUFFLE_SEED:-}"
if [ -z "$seed" ]; then
  commit="$(git -C "$root" rev-parse --short=6 HEAD 2>/dev/null || echo 5)"
  seed=$(( (16#$commit % 99999) + 1 ))
fi

# Every test executable of the build (core_tests, ai_tests, platform_tests, game_tests, and any
# layer added later), run from the build's tests folder as CTest runs them.
shopt -s nullglob
programs=("$build_dir"/tests/*_tests)
[ ${#programs[@]} -gt 0 ] || { echo "no test executables in $build_dir/tests" >&2; exit 1; }
status=0
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  echo "== $name, shuffled in one process (ZARP2_SHUFFLE_SEED=$seed)"
  if ! (cd "$build_dir/tests" && "$program" --gtest_shuffle --gtest_random_seed="$seed" \
          --gtest_brief=1); then
    echo "== $name failed in this order: ZARP2_SHUFFLE_SEED=$seed scripts/shuffled-tests.sh"
    status=1
  fi
done
exit "$status"
