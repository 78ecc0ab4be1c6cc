// Compiled by the tests as game code, with one console, process or environment call chosen by
// ZARP2_FORM: each must be refused as poisoned (form 0, none, must compile).
#include <cstdio>
#include <cstdlib>

void probe() {
#if ZARP2_FORM == 1
    fprintf(stderr, "%d\n", 1);
#elif ZARP2_FORM == 2
    std::fprintf(stdout, "x");
#elif ZARP2_FORM == 3
    puts("x");
#elif ZARP2_FORM == 4
    std::exit(1);
#elif ZARP2_FORM == 5
    ::exit(0);
#elif ZARP2_FORM == 6
    std::system("true");
#elif ZARP2_FORM == 7
    (void)popen("true", "r");
#elif ZARP2_FORM == 8
    (void)fork();
#elif ZARP2_FORM == 9
    (void)std::getenv("HOME");
#elif ZARP2_FORM == 10
    std::printf("x");
#elif ZARP2_FORM == 11
    std::quick_exit(0);
#endif
}
