# The search's timing program built outside CMake, for the bench scripts (sourced by
# scripts/bench-wasm.sh and tests/web/bench-search.sh). Needs $root.
#   search_build COMPILER OBJECT NAMESPACE BATCHED [FLAG...]   one build of the search, as
#       ai/CMakeLists.txt makes it: bitsearch.cpp in a namespace of its own, with the
#       candidate-by-candidate (0) or the batched (1) depth-1 search
#   build_native FOLDER      FOLDER/search_speed with the program's own builds of the search,
#       the one the CPU runs best chosen at run time as in the program
bench_flags=(-std=c++20 -O3 -Wall -Wextra -Werror -I"$root" -I"$root/ai" -I"$root/platform/include")
bench_timer=("$root/ai/search.cpp" "$root/tests/bench/speed/search_speed.cpp")

search_build() {
    local compiler=$1 object=$2 namespace=$3 batched=$4
    shift 4
    "$compiler" "${bench_flags[@]}" "$@" -DZARP2_SEARCH_NAMESPACE="$namespace" \
        -DZARP2_SEARCH_BATCHED="$batched" -c "$root/ai/bitsearch.cpp" -o "$object"
}

build_native() {
    local out=$1 cxx=${CXX:-c++}
    search_build "$cxx" "$out/portable.o" portableSearch 0
    local objects=("$out/portable.o") defines=()
    case "$(uname -m)" in
    x86_64)
        search_build "$cxx" "$out/popcnt.o" popcntSearch 0 -mpopcnt
        search_build "$cxx" "$out/avx2.o" avx2Search 1 -mavx2 -mbmi -mbmi2 -mpopcnt
        search_build "$cxx" "$out/wide.o" wideSearch 1 -mavx512f -mavx512bw -mavx512cd \
            -mavx512dq -mavx512vl -mavx512vpopcntdq -mavx2 -mfma -mbmi -mbmi2 -mpopcnt
        objects+=("$out/popcnt.o" "$out/avx2.o" "$out/wide.o")
        defines=(-DZARP2_SEARCH_POPCNT -DZARP2_SEARCH_AVX2 -DZARP2_SEARCH_WIDE)
        ;;
    esac
    "$cxx" "${bench_flags[@]}" "${defines[@]}" "${bench_timer[@]}" "${objects[@]}" \
        -o "$out/search_speed"
}
