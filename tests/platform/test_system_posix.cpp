// The tests' system helpers on POSIX.
#include "test_system.h"

#include <cerrno>
#include <cstring>

namespace zarp2::test {

void setDiskFullError() { errno = ENOSPC; }
std::string diskFullText() { return std::strerror(ENOSPC); }
bool filesHavePermissionBits() { return true; }

} // namespace zarp2::test
