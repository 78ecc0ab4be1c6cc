// Forced into every game source: the game reaches files, the clock, the environment and the
// console only through the platform, so these C library calls are poisoned. The standard
// headers that declare them come first, so their own declarations still compile.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#endif
// The platform's message record has a field named like the poisoned clock call; its header is
// read before the poison so that the field still compiles.
#if __has_include("pmtypes.h")
#include "pmtypes.h"
#endif
#pragma GCC poison fopen printf time getenv rand srand
