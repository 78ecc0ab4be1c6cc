#!/usr/bin/env bash
# Runs the whole real-window suite (ctest label e2e) several times in a row in the sanitizer build
# while busy processes compete for the CPUs: a scenario that needs luck with timing fails here.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: scripts/stress-e2e.sh [--build DIR] [--runs N] [--load N] [--cpus LIST]

Builds the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer, as scripts/test.sh
makes it) in DIR (default build-asan), then runs `ctest -L e2e` N times (default 5) while N busy
processes (default: one and a third per CPU) run beside it. It stops at the first run with a
failure and ends with status 1; 0 when every run passed.

  --cpus LIST  pin the suite and the busy processes to these CPUs (taskset syntax, e.g. 0,1):
               a two-core machine under load, without loading the rest of this one
EOF
}

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
runs=5
load=""
cpus=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(realpath -m "$2")"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --load) load="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "stress-e2e.sh: unknown argument $1" >&2; usage >&2; exit 2 ;;
  esac
done
for number in "$runs" ${load:+"$load"}; do
  case "$number" in ''|*[!0-9]*) echo "stress-e2e.sh: not a count: $number" >&2; exit 2 ;; esac
done

pin=()
if [ -n "$cpus" ]; then
  command -v taskset >/dev/null || { echo "stress-e2e.sh: --cpus needs taskset (util-linux)" >&2; exit 2; }
  pin=(taskset -c "$cpus")
  width="$("${pin[@]}" nproc)"
else
  width="$(nproc)"
fi
[ -n "$load" ] || load=$(( width + (width + 2) / 3 ))

cd "$root"
echo "== Sanitizer build in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARP2_SANITIZE=ON \
      -DZARP2_BENCHMARKS=OFF -DZARP2_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# The busy processes: ended by their ids however the script ends.
busy=()
stop_load() {
  [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$load"); do
  "${pin[@]}" sh -c 'while :; do :; done' &
  busy+=("$!")
done
echo "== $load busy processes on $width CPUs${cpus:+ ($cpus)}"

# As in scripts/test.sh: the display libraries keep what the leak check cannot trace.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for run in $(seq "$runs"); do
  echo "== Run $run of $runs"
  began=$SECONDS
  if ! "${pin[@]}" ctest --test-dir "$build" --output-on-failure -j "$width" -L e2e; then
    echo "== Run $run of $runs failed (after $(( SECONDS - began )) s)"
    exit 1
  fi
  echo "== Run $run of $runs passed in $(( SECONDS - began )) s"
done
echo "== All $runs runs passed under load"
