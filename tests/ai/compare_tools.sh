#!/usr/bin/env bash
# Runs two builds of zarp2-search (commands, e.g. "wine build-windows/tools/zarp2-search.exe")
# on every position of a position file (BOARD SIDE per line) at every depth, with --show, and on
# a board read from standard input and a mistaken argument; their standard output, standard
# error and status must be the same byte for byte.
# Usage: compare_tools.sh REFERENCE_COMMAND OTHER_COMMAND POSITIONS
set -euo pipefail
reference=$1 other=$2 positions=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases=0 differ=0

# compare NAME INPUT ARGS...: runs both, compares, counts.
compare() {
  local name=$1 input=$2
  shift 2
  local status_a=0 status_b=0
  # shellcheck disable=SC2086 # a command may be several words
  printf '%s' "$input" | $reference "$@" >"$work/a.out" 2>"$work/a.err" || status_a=$?
  # shellcheck disable=SC2086
  printf '%s' "$input" | $other "$@" >"$work/b.out" 2>"$work/b.err" || status_b=$?
  cases=$((cases + 1))
  if [ "$status_a" != "$status_b" ] || ! cmp -s "$work/a.out" "$work/b.out" ||
     ! cmp -s "$work/a.err" "$work/b.err"; then
    differ=$((differ + 1))
    echo "differs: $name (status $status_a and $status_b)"
    diff <(od -c "$work/a.out") <(od -c "$work/b.out") | head -5 || true
    diff <(od -c "$work/a.err") <(od -c "$work/b.err") | head -5 || true
  fi
}

while read -r board side; do
  case "$board" in ''|\#*) continue ;; esac
  for depth in 0 1 2 3; do
    compare "$board side $side depth $depth" "" --show "$depth" "$side" 1 "$board"
  done
done <"$positions"
compare "a board on standard input" "R.....B/......./......./......./......./......./B.....R
" 2 1 12345 -
compare "a mistaken depth" "" 9 1 1 -

echo "compare_tools.sh: $cases cases, $differ differ"
[ "$cases" -gt 0 ] && [ "$differ" -eq 0 ]
