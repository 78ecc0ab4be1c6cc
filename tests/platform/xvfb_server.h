// A private X server (Xvfb) for one test: it picks a free display itself, and is stopped like a
// shutdown would stop it, or killed when it does not go; the display in use while a test runs;
// and whether a test's programs are there.
#pragma once

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Whether the test machine has the program (Xvfb, xwd, openbox...) on its PATH.
inline bool haveProgram(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class XvfbServer {
public:
    // screen as Xvfb takes it ("1920x1080x24"); dpi <= 0 leaves the server's own resolution.
    explicit XvfbServer(const std::string& screen = "1024x768x24", int dpi = 0) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::string dpiText = std::to_string(dpi);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDERR_FILENO);
            if (dpi > 0)
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                       "-dpi", dpiText.c_str(), "-nolisten", "tcp", "-noreset", (char*)nullptr);
            else
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                       "-nolisten", "tcp", "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return;
        }
        pid_ = pid;
        // The server writes its display number once it accepts clients.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }

    // SIGTERM, then two seconds: a server still writing to a client that no longer reads never
    // gets round to its SIGTERM handler, so it is killed after that.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        bool ended = false;
        for (int i = 0; i < 200 && !ended; ++i) {
            pid_t done = waitpid(pid_, nullptr, WNOHANG);
            ended = done == pid_ || done < 0;
            if (!ended) usleep(10000);
        }
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// While it lives, SDL (on X11) and the X programs a test starts use the given display; after,
// DISPLAY is what it was and SDL_VIDEODRIVER is unset.
class UsingXDisplay {
public:
    explicit UsingXDisplay(const std::string& display) {
        if (const char* saved = std::getenv("DISPLAY")) saved_ = saved;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~UsingXDisplay() {
        unsetenv("SDL_VIDEODRIVER");
        if (saved_)
            setenv("DISPLAY", saved_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    UsingXDisplay(const UsingXDisplay&) = delete;
    UsingXDisplay& operator=(const UsingXDisplay&) = delete;

private:
    std::optional<std::string> saved_;
};
