// The system's requests to end the program from outside its windows (Ctrl+C in the terminal or
// console, the console closed, a shutdown) as one quit request that the back end hands the
// program when it next reads its queue. One file per system (quit_requests_posix.cpp for
// SIGINT, SIGTERM and SIGHUP; quit_requests_win32.cpp for the console's control events).
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace pm {

class QuitRequests {
public:
    // Called on a thread of its own when a request comes: wakes the back end's wait for input.
    using Wake = std::function<void()>;

    QuitRequests();
    ~QuitRequests();
    QuitRequests(const QuitRequests&) = delete;
    QuitRequests& operator=(const QuitRequests&) = delete;

    // Takes the requests over, where they still have their usual effect (a signal the user's
    // shell ignores, or a handler someone else set, stays theirs). Answers false when that
    // cannot be done; the requests then keep their usual effect. One at a time per process.
    bool start(Wake wake);

    // Gives the requests back their usual effect: once one has been handed on, the next ends
    // the process as it normally would, so a program that is stuck can still be stopped.
    void stop();

    // True once for each request that came since the last call.
    bool takeRequest() { return requested_.exchange(false); }

private:
    void arrived(); // from the system's side: marks the request, then wakes

    struct System;
    std::unique_ptr<System> system_;
    std::atomic<bool> requested_{false};
    Wake wake_;
};

} // namespace pm
