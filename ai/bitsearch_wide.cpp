// The bitboard search built a third time for x86-64 CPUs with AVX-512 and its 64-bit popcounts
// (this file alone is compiled for them, ai/CMakeLists.txt); search.cpp calls it only after
// asking the CPU.
#if defined(__x86_64__) && defined(ZARP2_SEARCH_WIDE)
#define ZARP2_SEARCH_VARIANT wideSearch
#include "bitsearch.cpp"
#endif
