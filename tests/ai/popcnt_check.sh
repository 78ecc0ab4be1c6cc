#!/bin/sh
# Fails when a program has a POPCNT instruction outside the search's POPCNT build, which runs
# only after the CPU has said it has the instruction: anywhere else it would stop the program
# on a CPU without it.  usage: popcnt_check.sh yes|no PROGRAM...  (yes: the POPCNT build exists
# and must show its instructions, so that the check cannot pass by disassembling nothing).
set -eu
expect=$1
shift
status=0
for program in "$@"; do
    listing=$(objdump -d --no-show-raw-insn -C "$program") || { echo "cannot disassemble $program"; exit 1; }
    # Each function whose body holds a popcnt, once.
    holders=$(printf '%s\n' "$listing" |
        awk '/^[0-9a-f]+ <.*>:$/ { name = $0; sub(/^[0-9a-f]+ /, "", name) }
             /\tpopcnt/ { print name }' | sort -u)
    outside=$(printf '%s\n' "$holders" | grep -v '^<popcntSearch::' | grep . || true)
    if [ -n "$outside" ]; then
        echo "$program: popcnt outside the POPCNT build of the search:"
        printf '%s\n' "$outside"
        status=1
    fi
    if [ "$expect" = yes ] && [ -z "$holders" ]; then
        echo "$program: no popcnt at all, but its search has a POPCNT build"
        status=1
    fi
    if [ "$expect" = no ] && [ -n "$holders" ]; then
        echo "$program: popcnt found in a build without the POPCNT search"
        status=1
    fi
    [ $status -eq 0 ] && echo "$program: $(printf '%s\n' "$holders" | grep -c . || true) functions with popcnt, all in the POPCNT build"
done
exit $status
