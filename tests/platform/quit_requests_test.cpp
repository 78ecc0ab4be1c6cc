// Ctrl+C from the terminal or console becomes one quit request, handed on with a wake-up of the
// waiting back end, and taken once.
#include "backend/quit/quit_requests.h"

#include "test_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Counts the wake-ups, which come on a thread of the system's.
class Wakes {
public:
    pm::QuitRequests::Wake callback() {
        return [this] {
            std::lock_guard<std::mutex> held(lock_);
            ++count_;
            changed_.notify_all();
        };
    }
    // Waits (within a bound far beyond any delivery) until there have been `count`.
    bool reach(int count) {
        std::unique_lock<std::mutex> held(lock_);
        return changed_.wait_for(held, std::chrono::seconds(20), [&] { return count_ >= count; });
    }
    int count() {
        std::lock_guard<std::mutex> held(lock_);
        return count_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int count_ = 0;
};

TEST(QuitRequests, AnInterruptWakesTheBackEndAndIsTakenOnce) {
    const std::string unavailable = zarp2::test::interruptUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    Wakes wakes;
    pm::QuitRequests requests;
    ASSERT_TRUE(requests.start(wakes.callback()));
    EXPECT_FALSE(requests.takeRequest()) << "a request before any interrupt";

    zarp2::test::sendInterrupt();
    ASSERT_TRUE(wakes.reach(1)) << "the interrupt never woke the back end";
    EXPECT_TRUE(requests.takeRequest());
    EXPECT_FALSE(requests.takeRequest()) << "one interrupt, one request";

    // Two interrupts before the back end looks are one request to it, though each wakes it.
    zarp2::test::sendInterrupt();
    zarp2::test::sendInterrupt();
    ASSERT_TRUE(wakes.reach(3));
    EXPECT_TRUE(requests.takeRequest());
    EXPECT_FALSE(requests.takeRequest());
    requests.stop();
}

TEST(QuitRequests, OneTakerAtATime) {
    pm::QuitRequests first;
    pm::QuitRequests second;
    ASSERT_TRUE(first.start({}));
    EXPECT_FALSE(second.start({})) << "a second taker would steal the first one's requests";
    first.stop();
    EXPECT_TRUE(second.start({})) << "the first one gave the requests back";
}

} // namespace
