// POSIX streams carry bytes as they are.
#include "tools/standard_output.h"

void useBinaryOutputStreams() {}
