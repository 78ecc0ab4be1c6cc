// Compiled alone with one platform layer's include path: includes the header named by
// ZARP2_PROBE_HEADER, to show whether that layer can see it.
#define ZARP2_STRINGIZE(x) #x
#define ZARP2_HEADER_NAME(x) ZARP2_STRINGIZE(x)
#include ZARP2_HEADER_NAME(ZARP2_PROBE_HEADER)
