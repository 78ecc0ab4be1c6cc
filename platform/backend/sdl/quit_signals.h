// SIGINT, SIGTERM and SIGHUP as a quit request in SDL's event queue, delivered even to a program
// that is asleep waiting for input.
#pragma once

#include <atomic>
#include <thread>

namespace pm::sdl {

// While it lives, SIGINT, SIGTERM and SIGHUP (where they are not ignored) put a quit request in SDL's
// queue. SDL's own handlers only mark the request for its next look at the queue, so a signal
// that lands just before the program goes to sleep waiting for input is not noticed until some
// other event comes, which on an idle screen may be never. Here the handler writes to a pipe and
// a small thread posts the request, which wakes the waiting program at once.
class QuitSignals {
public:
    static constexpr int kCount = 3; // SIGINT, SIGTERM, SIGHUP

    QuitSignals() = default;
    ~QuitSignals() { stop(); }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Installs the handlers; call once SDL's event queue is running. Answers false when the
    // pipe or the thread cannot be made (the signals then keep their usual effect).
    bool start();

    // Gives the signals back their usual effect and ends the thread; before SDL's queue ends.
    void stop();

    // True once for each request that came since the last call: the request, known at once,
    // without a look through SDL's queue (where it waits behind whatever input came before it).
    bool takeRequest() { return requested_.exchange(false); }

private:
    void run();

    std::atomic<bool> requested_{false};
    std::thread poster_;
    int pipe_[2] = {-1, -1};
    bool installed_[kCount] = {};
};

} // namespace pm::sdl
