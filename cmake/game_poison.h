// Forced into every game source: the game reaches files, the clock, the environment, the console
// and other processes only through the platform, and ends only through its message loop, so
// these C library calls are poisoned. The standard headers that declare them come first, so
// their own declarations still compile.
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
// Also in its C form, which the compiler's vector intrinsics (<immintrin.h>) read.
#include <stdlib.h>
#endif
// The platform's message record has a field named like the poisoned clock call; its header is
// read before the poison so that the field still compiles.
#if __has_include("pmtypes.h")
#include "pmtypes.h"
#endif
// Files and the console.
#pragma GCC poison fopen freopen tmpfile printf vprintf fprintf vfprintf puts fputs putchar perror
// The clock, random numbers and the environment.
#pragma GCC poison time rand srand getenv secure_getenv setenv unsetenv putenv
// Ending the process and starting others: the game ends through its message loop. (The Windows
// C library makes popen a macro for _popen: the name is poisoned, and its own spellings too.)
#ifdef popen
#undef popen
#endif
#pragma GCC poison exit _Exit quick_exit atexit at_quick_exit system popen fork vfork execv execve \
    execvp execl execlp
#ifdef _WIN32
#pragma GCC poison _popen _wpopen _wsystem _wgetenv _dupenv_s _putenv _wputenv _execv _execvp      \
    _spawnv _spawnvp _spawnl _spawnlp
#endif
