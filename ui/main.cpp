// The Zarp/2 executable: the command line is read first, then everything happens in program entry.
#include <cstdio>

#include "app/command_line.h"
#include "ui/mainwnd.h"

int main(int argc, char** argv) {
    const int status = zarp2::app::handleCommandLine(argc, argv, stdout, stderr);
    if (status >= 0) return status;
    return programEntry();
}
