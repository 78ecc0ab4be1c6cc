// The bitboard search built a second time for x86-64 CPUs that have POPCNT (this file alone is
// compiled with -mpopcnt); search.cpp calls it only after asking the CPU.
#if defined(__x86_64__) && defined(ZARP2_SEARCH_POPCNT)
#define ZARP2_SEARCH_VARIANT popcntSearch
#include "bitsearch.cpp"
#endif
