#!/usr/bin/env bash
# Reliability run: each libFuzzer target for a fixed time, then the seeded random play of the
# whole game under the sanitizers; prints the figures of both and fails on any fault.
#
#   FUZZ_SECONDS=60        time for each fuzz target (0 skips fuzzing)
#   MONKEY_EVENTS=1000000  random actions in all (0 skips the random play)
#   MONKEY_PER_SEED=1500   actions of each seed
#   JOBS=<cores, at most 8> random-play processes side by side
#   DIFF_SCALE=10          the long differential run of the fast search against the literal
#                          one: ten times the boards of the normal suite (0 skips it)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

fuzz_seconds="${FUZZ_SECONDS:-60}"
monkey_events="${MONKEY_EVENTS:-1000000}"
per_seed="${MONKEY_PER_SEED:-1500}"
jobs="${JOBS:-$(nproc)}"
diff_scale="${DIFF_SCALE:-10}"
[ "$jobs" -gt 8 ] && jobs=8
for number in "$fuzz_seconds" "$monkey_events" "$per_seed" "$jobs" "$diff_scale"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "reliability: not a number: $number" >&2; exit 2; }
done
[ "$per_seed" -gt 0 ] && [ "$jobs" -gt 0 ] || { echo "reliability: MONKEY_PER_SEED and JOBS must be positive" >&2; exit 2; }

bash scripts/install-deps.sh build test
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
failed=0
summary=()

# ---- Fuzzing ----
if [ "$fuzz_seconds" -gt 0 ]; then
  fuzz_dir="${FUZZ_BUILD_DIR:-build-fuzz}"
  echo "== Fuzz build (clang, libFuzzer) in $fuzz_dir"
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARP2_FUZZ=ON -DZARP2_TESTS=OFF -DZARP2_BENCHMARKS=OFF >/dev/null
  cmake --build "$fuzz_dir" -j "$jobs" --target fuzz_profile fuzz_search fuzz_search_args >/dev/null
  scratch="$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/zarp2-fuzz-XXXXXX")"
  trap 'rm -rf "$scratch"' EXIT
  export ZARP2_FUZZ_DIR="$scratch"
  for name in profile search search_args; do
    # New inputs go to the build folder's corpus; the seeds in the repository are only read.
    corpus="$fuzz_dir/corpus/$name"
    artifacts="$fuzz_dir/artifacts/$name"
    log="$fuzz_dir/fuzz_$name.log"
    mkdir -p "$corpus" "$artifacts"
    echo "== Fuzzing $name for ${fuzz_seconds}s"
    status=0
    "$fuzz_dir/fuzz/fuzz_$name" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -artifact_prefix="$artifacts/" -timeout=10 -rss_limit_mb=2048 \
      "$corpus" "fuzz/corpus/$name" </dev/null >/dev/null 2>"$log" || status=$?
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)"
    last="$(grep -E '^#[0-9]+' "$log" | tail -n1 || true)"
    coverage="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
    features="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
    units="$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")"
    crashes=0
    if [ "$status" -ne 0 ]; then
      crashes=1
      failed=1
      echo "fuzz_$name found a fault (exit $status); its input is in $artifacts/:" >&2
      grep -E 'ERROR|fault|SUMMARY|Test unit written' "$log" >&2 || tail -n 30 "$log" >&2
    fi
    summary+=("fuzz_$name: ${executions:-?} executions in ${fuzz_seconds}s, coverage ${coverage:-?} edges, ${features:-?} features, corpus ${units:-?} inputs, crashes $crashes")
  done
fi

# ---- Random play ----
if [ "$monkey_events" -gt 0 ]; then
  sanitize_dir="${SANITIZE_BUILD_DIR:-build-asan}"
  echo "== Sanitizer build in $sanitize_dir"
  cmake -S . -B "$sanitize_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARP2_SANITIZE=ON \
    -DZARP2_BENCHMARKS=OFF >/dev/null
  cmake --build "$sanitize_dir" -j "$jobs" --target game_tests >/dev/null
  seeds=$(( (monkey_events + per_seed - 1) / per_seed ))
  [ "$jobs" -gt "$seeds" ] && jobs="$seeds"
  per_job=$(( (seeds + jobs - 1) / jobs ))
  echo "== Random play: $seeds seeds of $per_seed actions in $jobs processes, under the sanitizers"
  logs=()
  pids=()
  started=$SECONDS
  first=1
  while [ "$first" -le "$seeds" ]; do
    count=$per_job
    [ $((first + count - 1)) -gt "$seeds" ] && count=$((seeds - first + 1))
    log="$sanitize_dir/monkey_$first.log"
    logs+=("$log")
    ZARP2_MONKEY_FIRST_SEED="$first" ZARP2_MONKEY_PER_SEED="$per_seed" \
      ZARP2_MONKEY_EVENTS=$((count * per_seed)) \
      "$sanitize_dir/tests/game_tests" --gtest_filter='Monkey.*' >"$log" 2>&1 &
    pids+=($!)
    first=$((first + count))
  done
  monkey_faults=0
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      failed=1
      monkey_faults=$((monkey_faults + 1))
      echo "random play failed, see ${logs[$i]}:" >&2
      grep -E 'monkey seed|monkey: the process died|ERROR: |SUMMARY|runtime error|replay' "${logs[$i]}" >&2 || tail -n 40 "${logs[$i]}" >&2
    fi
  done
  # Sum the figures that each process printed.
  figures="$(grep -h '^monkey: seeds' "${logs[@]}" | awk '
    { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+$/) v[i] += $i; n++ }
    END {
      if (n == 0) { print "no figures"; exit }
      printf "%d events, %d program starts, %d board changes, %d result dialogs, %d computer-passes notices, %d other dialogs, %d resizes, %d invariant checks",
        v[4], v[6], v[9], v[12], v[15], v[18], v[21], v[23]
    }')"
  summary+=("random play under ASan+UBSan: seeds 1..$seeds, $figures, failing processes $monkey_faults, $((SECONDS - started))s in $jobs processes")
fi

# ---- Long differential run of the two searches ----
if [ "$diff_scale" -gt 0 ]; then
  release_dir="${RELEASE_BUILD_DIR:-build}"
  echo "== Differential run of the fast search against the literal one (${diff_scale}x the boards)"
  cmake -S . -B "$release_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$release_dir" -j "$jobs" --target ai_tests >/dev/null
  started=$SECONDS
  # The differential tests run once for each build of the search (Builds/Differential.*/N).
  status=0
  ZARP2_DIFF_SCALE="$diff_scale" ZARP2_DIFF_SEED="${DIFF_SEED:-7}" ZARP2_DIFF_BUDGET=20000 \
    "$release_dir/tests/ai_tests" --gtest_filter='*Differential.*' >"$release_dir/differential.log" 2>&1 ||
    status=$?
  ran="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' "$release_dir/differential.log")"
  if [ "$status" -eq 0 ] && [ "${ran:-0}" -gt 0 ]; then
    summary+=("differential run: ${diff_scale}x the normal boards, seed ${DIFF_SEED:-7}, $ran tests, 0 differences, $((SECONDS - started))s")
  elif [ "$status" -eq 0 ]; then
    failed=1 # a filter that matches nothing would pass without a single board
    echo "differential run: no test ran, see $release_dir/differential.log" >&2
    summary+=("differential run: NO TEST RAN")
  else
    failed=1
    echo "differential run failed, see $release_dir/differential.log" >&2
    grep -E 'Failure|Expected|Which is' "$release_dir/differential.log" | head -n 20 >&2 || true
    summary+=("differential run: ${diff_scale}x the normal boards: DIFFERENCES FOUND")
  fi
fi

echo
echo "== Reliability figures"
for line in "${summary[@]}"; do echo "$line"; done
exit "$failed"
