// SIGINT, SIGTERM and SIGHUP as quit requests, by way of a pipe and a thread that wakes the
// back end: a signal handler may do hardly anything, and one that lands just before the program
// goes to sleep waiting for input must still wake it.
#include "backend/quit/quit_requests.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace pm {
namespace {

// Ctrl+C, the request to end (a shutdown, the session ending) and the hang-up of the terminal.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];
constexpr char kSignalled = 's';

// The write end of the pipe, for the handler: a signal handler can reach nothing else.
volatile sig_atomic_t signalPipe = -1;

void onQuitSignal(int) {
    int saved = errno; // the interrupted code may be about to read errno
    int fd = signalPipe;
    if (fd >= 0) {
        ssize_t written = write(fd, &kSignalled, 1); // a full pipe already holds a request
        (void)written;
    }
    errno = saved;
}

} // namespace

struct QuitRequests::System {
    std::thread poster;
    int pipe[2] = {-1, -1};
    bool installed[kCount] = {};
};

QuitRequests::QuitRequests() : system_(std::make_unique<System>()) {}
QuitRequests::~QuitRequests() { stop(); }

void QuitRequests::arrived() {
    requested_ = true; // before the wake-up, so that whoever wakes sees the request
    if (wake_) wake_();
}

bool QuitRequests::start(Wake wake) {
    System& s = *system_;
    if (s.poster.joinable() || signalPipe >= 0) return false;
    if (pipe2(s.pipe, O_CLOEXEC) != 0) return false;
    fcntl(s.pipe[1], F_SETFL, O_NONBLOCK); // the handler must never block
    wake_ = std::move(wake);
    try {
        s.poster = std::thread([this] {
            for (;;) {
                char what = 0;
                ssize_t got = read(system_->pipe[0], &what, 1);
                if (got < 0 && errno == EINTR) continue;
                if (got != 1) return; // the write end is closed: stop()
                arrived();
            }
        });
    } catch (...) {
        close(s.pipe[0]);
        close(s.pipe[1]);
        s.pipe[0] = s.pipe[1] = -1;
        return false;
    }
    signalPipe = s.pipe[1];
    for (int i = 0; i < kCount; ++i) {
        struct sigaction current {};
        if (sigaction(kSignals[i], nullptr, &current) != 0) continue;
        // A signal the user's shell ignores (nohup) or a handler someone else set stays theirs.
        if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO)) continue;
        struct sigaction ours {};
        ours.sa_handler = onQuitSignal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART;
        s.installed[i] = sigaction(kSignals[i], &ours, nullptr) == 0;
    }
    return true;
}

void QuitRequests::stop() {
    System& s = *system_;
    for (int i = 0; i < kCount; ++i) {
        if (!s.installed[i]) continue;
        struct sigaction current {};
        // Only a handler that is still ours goes back to the default (it may already have).
        if (sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == onQuitSignal)
            signal(kSignals[i], SIG_DFL);
        s.installed[i] = false;
    }
    if (s.pipe[1] >= 0 && signalPipe == s.pipe[1]) signalPipe = -1;
    // Closing the write end is the thread's cue: its read sees the end of the pipe.
    if (s.pipe[1] >= 0) close(s.pipe[1]);
    s.pipe[1] = -1;
    if (s.poster.joinable()) s.poster.join();
    if (s.pipe[0] >= 0) close(s.pipe[0]);
    s.pipe[0] = -1;
}

} // namespace pm
