// A framebuffer whose memory cannot be had leaves an empty picture instead of ending the
// program. The child's address space is limited with setrlimit, so the test is the POSIX
// build's (see the table in tests/CMakeLists.txt).
#include "gpi/framebuffer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>

namespace {

using pm::Framebuffer;

#if defined(__SANITIZE_ADDRESS__)
#define ZARP2_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARP2_ASAN 1
#endif
#endif

#ifndef ZARP2_ASAN
[[noreturn]] void resizeWithLittleMemory() {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 256u << 20;
    setrlimit(RLIMIT_AS, &limit);
    Framebuffer fb(640, 480, 7);
    fb.resize(Framebuffer::kMaxSide, Framebuffer::kMaxSide); // 1 GiB
    bool empty = fb.width() == 0 && fb.height() == 0 && fb.at(0, 0) == 0;
    fb.set(0, 0, 1); // drawing into it does nothing
    fb.resize(640, 480, 9);
    std::exit(empty && fb.at(639, 479) == 9 ? 0 : 1);
}
#endif

TEST(FramebufferDeathTest, MemoryThatCannotBeHadLeavesAnEmptyPicture) {
#ifdef ZARP2_ASAN
    GTEST_SKIP() << "the address sanitizer ends the process on a failed allocation by design";
#else
    // In a child process with little address space, the largest picture cannot be had.
    EXPECT_EXIT(resizeWithLittleMemory(), ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
