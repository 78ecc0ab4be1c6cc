#!/bin/sh
# Fails when a program has an instruction beyond the x86-64 baseline outside the search's builds
# that run only after the CPU has said it has them: POPCNT outside the POPCNT, AVX2 and AVX-512
# builds; AVX, BMI or LZCNT outside the AVX2 and AVX-512 builds; AVX-512 outside the AVX-512
# build. Anywhere else such an instruction would stop the program on a CPU without it.
#   usage: instruction_check.sh POPCNT_BUILD AVX2_BUILD WIDE_BUILD PROGRAM...
# Each *_BUILD is yes or no: yes when the program has that build, which must then show its
# instructions, so that the check cannot pass by disassembling nothing.
set -eu
popcnt_build=$1
avx2_build=$2
wide_build=$3
shift 3
status=0
# Each function holding an instruction that matches the pattern, once.
holders() {
    printf '%s\n' "$listing" |
        awk -v pattern="$1" '/^[0-9a-f]+ <.*>:$/ { name = $0; sub(/^[0-9a-f]+ /, "", name) }
                             $0 ~ pattern { print name }' | sort -u
}
# The functions of the listed builds left out.
outside() {
    list=$1
    shift
    for build in "$@"; do
        list=$(printf '%s\n' "$list" | grep -v "^<$build::" || true)
    done
    printf '%s\n' "$list" | grep . || true
}
# Whether a build has functions in the list.
has() {
    printf '%s\n' "$1" | grep -q "^<$2::"
}
# A tab, the mnemonic and the rest of the line, as objdump prints an instruction. (tzcnt is not
# among them: it is also how objdump shows the baseline's "rep bsf", which GCC uses for ctz.)
beyond_baseline='\t(v[a-z0-9]+|pdep|pext|shlx|shrx|sarx|rorx|andn|bzhi|blsr|blsi|blsmsk|lzcnt|kmov[bwdq]) |%[yz]mm[0-9]|%k[0-7]'
# AVX-512 alone: its 512-bit and mask registers, and the sixteen vector registers it adds.
avx512='%zmm[0-9]|%k[0-7]|%[xy]mm(1[6-9]|2[0-9]|3[01])'
for program in "$@"; do
    listing=$(objdump -d --no-show-raw-insn -C "$program") || { echo "cannot disassemble $program"; exit 1; }
    popcnt=$(holders '\tpopcnt ')
    vector=$(holders "$beyond_baseline")
    wide=$(holders "$avx512")
    found=$(outside "$popcnt" popcntSearch avx2Search wideSearch)
    if [ -n "$found" ]; then
        echo "$program: popcnt outside the POPCNT, AVX2 and AVX-512 builds of the search:"
        printf '%s\n' "$found"
        status=1
    fi
    found=$(outside "$vector" avx2Search wideSearch)
    if [ -n "$found" ]; then
        echo "$program: AVX, BMI or LZCNT instructions outside the AVX2 and AVX-512 builds of the search:"
        printf '%s\n' "$found"
        status=1
    fi
    found=$(outside "$wide" wideSearch)
    if [ -n "$found" ]; then
        echo "$program: AVX-512 instructions outside the AVX-512 build of the search:"
        printf '%s\n' "$found"
        status=1
    fi
    for expected in "popcnt $popcnt_build popcntSearch popcnt" "avx2 $avx2_build avx2Search vector" \
                    "avx512 $wide_build wideSearch wide"; do
        set -- $expected
        eval "list=\$$4"
        if [ "$2" = yes ] && ! has "$list" "$3"; then
            echo "$program: the search's $1 build shows none of its instructions"
            status=1
        fi
        if [ "$2" = no ] && has "$list" "$3"; then
            echo "$program: instructions of a $1 build of the search, which this program should not have"
            status=1
        fi
    done
    [ $status -eq 0 ] && echo "$program: popcnt in $(printf '%s\n' "$popcnt" | grep -c . || true) functions, AVX and BMI in $(printf '%s\n' "$vector" | grep -c . || true), AVX-512 in $(printf '%s\n' "$wide" | grep -c . || true), all in the search's builds for CPUs that have them"
done
exit $status
