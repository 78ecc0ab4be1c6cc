#!/bin/sh
# Fails when a program has an instruction beyond the x86-64 baseline outside the search's builds
# that run only after the CPU has said it has them: POPCNT outside the POPCNT and AVX-512 builds,
# and AVX-512, AVX, BMI or LZCNT outside the AVX-512 build. Anywhere else such an instruction
# would stop the program on a CPU without it.
#   usage: instruction_check.sh POPCNT_BUILD WIDE_BUILD PROGRAM...
# Each *_BUILD is yes or no: yes when the program has that build, which must then show its
# instructions, so that the check cannot pass by disassembling nothing.
set -eu
popcnt_build=$1
wide_build=$2
shift 2
status=0
# Each function holding an instruction that matches the pattern, once.
holders() {
    printf '%s\n' "$listing" |
        awk -v pattern="$1" '/^[0-9a-f]+ <.*>:$/ { name = $0; sub(/^[0-9a-f]+ /, "", name) }
                             $0 ~ pattern { print name }' | sort -u
}
# A tab, the mnemonic and the rest of the line, as objdump prints an instruction. (tzcnt is not
# among them: it is also how objdump shows the baseline's "rep bsf", which GCC uses for ctz.)
beyond_baseline='\t(v[a-z0-9]+|pdep|pext|shlx|shrx|sarx|rorx|andn|bzhi|blsr|blsi|blsmsk|lzcnt|kmov[bwdq]) |%[yz]mm[0-9]|%k[0-7]'
for program in "$@"; do
    listing=$(objdump -d --no-show-raw-insn -C "$program") || { echo "cannot disassemble $program"; exit 1; }
    popcnt=$(holders '\tpopcnt ')
    wide=$(holders "$beyond_baseline")
    outside=$(printf '%s\n' "$popcnt" | grep -v '^<popcntSearch::' | grep -v '^<wideSearch::' | grep . || true)
    if [ -n "$outside" ]; then
        echo "$program: popcnt outside the POPCNT and AVX-512 builds of the search:"
        printf '%s\n' "$outside"
        status=1
    fi
    outside=$(printf '%s\n' "$wide" | grep -v '^<wideSearch::' | grep . || true)
    if [ -n "$outside" ]; then
        echo "$program: AVX, AVX-512, BMI or LZCNT instructions outside the AVX-512 build of the search:"
        printf '%s\n' "$outside"
        status=1
    fi
    if [ "$popcnt_build" = yes ] && ! printf '%s\n' "$popcnt" | grep -q '^<popcntSearch::'; then
        echo "$program: no popcnt in the search's POPCNT build"
        status=1
    fi
    if [ "$wide_build" = yes ] && ! printf '%s\n' "$wide" | grep -q '^<wideSearch::'; then
        echo "$program: no AVX-512 instructions in the search's AVX-512 build"
        status=1
    fi
    if [ "$popcnt_build" = no ] && [ -n "$popcnt" ]; then
        echo "$program: popcnt found in a build without the POPCNT search"
        status=1
    fi
    if [ "$wide_build" = no ] && [ -n "$wide" ]; then
        echo "$program: instructions beyond the baseline in a build without the AVX-512 search"
        status=1
    fi
    [ $status -eq 0 ] && echo "$program: popcnt in $(printf '%s\n' "$popcnt" | grep -c . || true) functions, AVX-512 and the like in $(printf '%s\n' "$wide" | grep -c . || true), all in the search's builds for CPUs that have them"
done
exit $status
