// The Zarp/2 executable: everything happens in program entry.
#include "ui/mainwnd.h"

int main() { return programEntry(); }
