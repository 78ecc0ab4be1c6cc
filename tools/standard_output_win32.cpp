// Windows' C runtime writes CR LF line ends to a text stream; the tool's streams are binary.
#include "tools/standard_output.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

void useBinaryOutputStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
