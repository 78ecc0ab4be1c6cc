// SIGINT, SIGTERM and SIGHUP become a quit request in SDL's queue by way of a pipe and a posting
// thread.
#include "backend/sdl/quit_signals.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pm::sdl {
namespace {

// Ctrl+C, the request to end (a shutdown, the session ending) and the hang-up of the terminal.
constexpr int kSignals[QuitSignals::kCount] = {SIGINT, SIGTERM, SIGHUP};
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

bool QuitSignals::start() {
    if (pipe2(pipe_, O_CLOEXEC) != 0) return false;
    fcntl(pipe_[1], F_SETFL, O_NONBLOCK); // the handler must never block
    try {
        poster_ = std::thread([this] { run(); });
    } catch (...) {
        close(pipe_[0]);
        close(pipe_[1]);
        pipe_[0] = pipe_[1] = -1;
        return false;
    }
    signalPipe = pipe_[1];
    for (int i = 0; i < kCount; ++i) {
        struct sigaction current {};
        if (sigaction(kSignals[i], nullptr, &current) != 0) continue;
        // A signal the user's shell ignores (nohup) or a handler someone else set stays theirs.
        if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO)) continue;
        struct sigaction ours {};
        ours.sa_handler = onQuitSignal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART;
        installed_[i] = sigaction(kSignals[i], &ours, nullptr) == 0;
    }
    return true;
}

void QuitSignals::stop() {
    for (int i = 0; i < kCount; ++i) {
        if (!installed_[i]) continue;
        struct sigaction current {};
        // Only a handler that is still ours goes back to the default (it may already have).
        if (sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == onQuitSignal)
            signal(kSignals[i], SIG_DFL);
        installed_[i] = false;
    }
    signalPipe = -1;
    // Closing the write end is the thread's cue: its read sees the end of the pipe.
    if (pipe_[1] >= 0) close(pipe_[1]);
    pipe_[1] = -1;
    if (poster_.joinable()) poster_.join();
    if (pipe_[0] >= 0) close(pipe_[0]);
    pipe_[0] = -1;
}

void QuitSignals::run() {
    for (;;) {
        char what = 0;
        ssize_t got = read(pipe_[0], &what, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1) return;
        requested_ = true; // before the wake-up, so that whoever wakes sees the request
        // Signals that come while a request still waits in the queue are that one request.
        if (SDL_HasEvent(SDL_QUIT)) continue;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        quit.quit.timestamp = SDL_GetTicks();
        SDL_PushEvent(&quit); // thread-safe, and wakes a program waiting for events
    }
}

} // namespace pm::sdl
