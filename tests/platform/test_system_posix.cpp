// The tests' system helpers on POSIX.
#include "test_system.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace zarp2::test {

std::FILE* openScratchFile(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "w+b");
}

void setDiskFullError() { errno = ENOSPC; }
std::string diskFullText() { return std::strerror(ENOSPC); }
bool filesHavePermissionBits() { return true; }

std::string interruptUnavailable() {
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) != 0) return std::strerror(errno);
    if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO))
        return "SIGINT is ignored or handled by whoever started the tests";
    return {};
}

void sendInterrupt() { ::raise(SIGINT); }

} // namespace zarp2::test
