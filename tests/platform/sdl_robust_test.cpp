// A program on the SDL back end in real windows whose X server goes away, or which is sent
// SIGTERM, SIGINT or SIGHUP: it ends promptly, in every state, instead of spinning or hanging.
#include "backend/sdl/sdl_backend.h"
#include "pm.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------------------------
// The program under test runs in a child process: this same test executable started again on
// the one test below, which does nothing unless the parent names a scenario.

constexpr const char* kScenarioVariable = "ZARP2_ROBUST_SCENARIO";
constexpr const char* kReadyVariable = "ZARP2_ROBUST_READY_FD";
constexpr ULONG kTickTimer = 1;

int readyFd = -1;
int ticks = 0;
bool churn = false;
bool modal = false;
HWND mainFrame = NULLHANDLE;
HWND mainClient = NULLHANDLE;

void tellParent(char what) {
    if (readyFd >= 0 && write(readyFd, &what, 1) != 1) _exit(92);
}

const DLGTEMPLATE kEmptyDialog = {
    0,
    0,
    {WC_FRAME, 50, "Modal", 5, WS_VISIBLE, FS_DLGBORDER, 30, 30, 160, 80, FCF_TITLEBAR, nullptr, 0},
    nullptr,
    0};

// The dialog reports that it is up once it has been painted and presented a few times.
MRESULT DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    static int dialogTicks = 0;
    switch (msg) {
    case WM_INITDLG:
        WinStartTimer(0, hwnd, kTickTimer, 20);
        return FALSE;
    case WM_TIMER:
        WinInvalidateRect(hwnd, nullptr, TRUE);
        if (++dialogTicks == 5) {
            WinStopTimer(0, hwnd, kTickTimer);
            tellParent('u');
        }
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// A small window that comes and goes, as a menu's pull-down or a message box does.
void openAndCloseAWindow() {
    ULONG flags = FCF_TITLEBAR | FCF_DLGBORDER;
    HWND inner = NULLHANDLE;
    HWND passing = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "RobustPassing", "Passing", 0,
                                      NULLHANDLE, 7, &inner);
    WinSetWindowPos(passing, HWND_TOP, 60 + ticks % 50, 60, 120, 60,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW);
    WinUpdateWindow(passing);
    WinDestroyWindow(passing);
}

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: {
        RECTL update;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
        WinFillRect(hps, &update, ticks % 2 ? CLR_BLUE : CLR_RED);
        WinEndPaint(hps);
        return 0;
    }
    case WM_DESTROY:
        tellParent('d'); // the program's own teardown reached its windows
        return 0;
    case WM_TIMER:
        ++ticks;
        if (churn) {
            openAndCloseAWindow();
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        // A few rounds of painting and presenting first: the windows are up on the display.
        if (ticks == 5) {
            if (!churn) WinStopTimer(0, hwnd, kTickTimer);
            if (!modal) tellParent('u');
            if (modal) {
                HWND dialog =
                    WinCreateDlg(HWND_DESKTOP, mainFrame, DialogProc, &kEmptyDialog, nullptr);
                if (!dialog) _exit(93);
                WinProcessDlg(dialog);
                if (WinIsWindow(0, dialog)) WinDestroyWindow(dialog);
            }
        }
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

int runScenario(const std::string& scenario) {
    churn = scenario == "churn";
    modal = scenario == "modal";
    const bool stubborn = scenario == "stubborn";
    pm::setBackendFactory(pm::createSdlBackend);
    HAB hab = WinInitialize(0);
    HMQ queue = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "RobustClient", ClientProc, 0, 0);
    WinRegisterClass(hab, "RobustPassing", WinDefWindowProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    mainFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "RobustClient", "Robust", 0, NULLHANDLE,
                                   1, &mainClient);
    if (!mainFrame) return 94;
    WinSetWindowPos(mainFrame, HWND_TOP, 20, 20, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    WinSetFocus(HWND_DESKTOP, mainFrame);
    WinStartTimer(hab, mainClient, kTickTimer, 20);
    QMSG q;
    for (;;) {
        if (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
            WinDispatchMsg(hab, &q);
            continue;
        }
        if (!stubborn) break;
        tellParent('q'); // heard the request to quit, and goes on regardless
    }
    WinDestroyWindow(mainFrame);
    WinDestroyMsgQueue(queue);
    WinTerminate(hab);
    return 0;
}

TEST(SdlRobustChild, DISABLED_RunsTheScenarioItsParentNames) {
    const char* scenario = std::getenv(kScenarioVariable);
    if (!scenario) GTEST_SKIP() << "runs only as the child of the tests below";
    if (const char* fd = std::getenv(kReadyVariable)) readyFd = std::atoi(fd);
    std::exit(runScenario(scenario));
}

// ---------------------------------------------------------------------------------------------
// The parent's side: a private X server, the child, and bounded waits for what it does.

// Waits at most `ms` for the process to end; answers whether it did.
bool waitForEnd(pid_t pid, int& status, int ms) {
    for (int waited = 0; waited <= ms; waited += 10) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0) return false;
        usleep(10000);
    }
    return false;
}

// The child program on the server's display, with its standard error and its "ready" pipe.
class Child {
public:
    Child(const std::string& display, const char* scenario) {
        int ready[2], errors[2];
        if (pipe(ready) != 0) return;
        if (pipe(errors) != 0) {
            close(ready[0]);
            close(ready[1]);
            return;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(errors[0]);
            dup2(errors[1], STDERR_FILENO);
            int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
            // As started from a terminal: the signals under test are not ignored or blocked.
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            ::signal(SIGHUP, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            setenv(kScenarioVariable, scenario, 1);
            setenv(kReadyVariable, std::to_string(ready[1]).c_str(), 1);
            execl("/proc/self/exe", "platform_tests",
                  "--gtest_filter=SdlRobustChild.DISABLED_RunsTheScenarioItsParentNames",
                  "--gtest_also_run_disabled_tests", (char*)nullptr);
            _exit(127);
        }
        close(ready[1]);
        close(errors[1]);
        ready_ = ready[0];
        errors_ = errors[0];
        pid_ = pid;
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (ready_ >= 0) close(ready_);
        if (errors_ >= 0) close(errors_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }

    // The next byte the child reports, waiting at most `ms`; 0 when none came.
    char awaitReport(int ms) {
        pollfd p{ready_, POLLIN, 0};
        if (poll(&p, 1, ms) != 1) return 0;
        char c = 0;
        return read(ready_, &c, 1) == 1 ? c : 0;
    }

    void send(int signal) { kill(pid_, signal); }

    // Everything reported since the last awaitReport (after the child ended).
    std::string remainingReports() {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(ready_, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }

    // Waits at most `ms` for the child to end. A child still running is killed.
    bool ended(int& status, int ms) {
        bool done = waitForEnd(pid_, status, ms);
        if (!done) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        return done;
    }

    // What the child wrote on standard error (after it ended).
    std::string errors() {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(errors_, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }

private:
    pid_t pid_ = -1;
    int ready_ = -1;
    int errors_ = -1;
};

constexpr int kStartMs = 20000; // starting SDL and the renderer on a loaded machine
constexpr int kEndMs = 10000;   // a program that has not ended by then is spinning or hanging

class SdlRobust : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is needed (scripts/install-deps.sh)";
        server_ = std::make_unique<XvfbServer>();
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    }

    std::unique_ptr<Child> startChild(const char* scenario) {
        auto child = std::make_unique<Child>(server_->display(), scenario);
        EXPECT_TRUE(child->started());
        EXPECT_EQ(child->awaitReport(kStartMs), 'u') << "the program did not come up";
        return child;
    }

    std::unique_ptr<XvfbServer> server_;
};

std::string describe(int status) {
    std::ostringstream out;
    if (WIFEXITED(status)) out << "exit status " << WEXITSTATUS(status);
    if (WIFSIGNALED(status)) out << "signal " << WTERMSIG(status);
    return out.str();
}

// ---- The display goes away --------------------------------------------------------------------

struct LossCase {
    const char* what;
    const char* scenario;
};
std::ostream& operator<<(std::ostream& out, const LossCase& c) { return out << c.what; }

class SdlDisplayLost : public SdlRobust, public ::testing::WithParamInterface<LossCase> {};

TEST_P(SdlDisplayLost, EndsPromptlyWithOneLineOnStandardErrorAndAFailureStatus) {
    auto child = startChild(GetParam().scenario);
    if (HasFailure()) return;
    std::string display = server_->display();
    server_->stop();

    int status = 0;
    ASSERT_TRUE(child->ended(status, kEndMs)) << "still running after its display went away";
    EXPECT_TRUE(WIFEXITED(status)) << describe(status);
    EXPECT_NE(WEXITSTATUS(status), 0) << describe(status);
    // One line that says which display went away (graphics drivers may add lines of their own,
    // which do not name it).
    std::istringstream errors(child->errors());
    int linesNamingTheDisplay = 0;
    std::string line, all;
    while (std::getline(errors, line)) {
        all += line + "\n";
        if (line.find(display) != std::string::npos) ++linesNamingTheDisplay;
    }
    EXPECT_EQ(linesNamingTheDisplay, 1) << "standard error was:\n" << all;
    // The process ends from inside the display call that failed: no window procedure may run
    // after that (tearing the windows down there re-entered the program in the middle of its
    // own call and used statics already destroyed).
    EXPECT_EQ(child->remainingReports().find('d'), std::string::npos)
        << "window procedures were called while the process ended";
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlDisplayLost,
                         ::testing::Values(LossCase{"waiting for input", "idle"},
                                           LossCase{"opening and closing windows all the time",
                                                    "churn"},
                                           LossCase{"inside a modal dialog", "modal"}),
                         [](const ::testing::TestParamInfo<LossCase>& info) {
                             return std::string(info.param.scenario);
                         });

// ---- SIGTERM and SIGINT -----------------------------------------------------------------------

struct SignalCase {
    const char* name;
    int signal;
    const char* scenario;
};
std::ostream& operator<<(std::ostream& out, const SignalCase& c) { return out << c.name; }

class SdlSignalled : public SdlRobust, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SdlSignalled, EndsThroughItsMessageLoopWithStatusZero) {
    auto child = startChild(GetParam().scenario);
    if (HasFailure()) return;
    child->send(GetParam().signal);
    int status = 0;
    ASSERT_TRUE(child->ended(status, kEndMs)) << "still running after the signal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status);
    EXPECT_NE(child->remainingReports().find('d'), std::string::npos)
        << "the program did not destroy its windows on the way out";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SdlSignalled,
    ::testing::Values(SignalCase{"TermWhileWaiting", SIGTERM, "idle"},
                      SignalCase{"IntWhileWaiting", SIGINT, "idle"},
                      SignalCase{"HupWhileWaiting", SIGHUP, "idle"},
                      SignalCase{"TermInAModalDialog", SIGTERM, "modal"},
                      SignalCase{"IntInAModalDialog", SIGINT, "modal"},
                      SignalCase{"TermWhileWindowsComeAndGo", SIGTERM, "churn"}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// A program that goes on after the request to quit is ended by the second signal.
class SdlSignalledTwice : public SdlRobust, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SdlSignalledTwice, TheSecondSignalEndsAProgramThatIgnoredTheFirst) {
    auto child = startChild("stubborn");
    if (HasFailure()) return;
    child->send(GetParam().signal);
    ASSERT_EQ(child->awaitReport(kEndMs), 'q') << "the program was not asked to quit";
    child->send(GetParam().signal);
    int status = 0;
    ASSERT_TRUE(child->ended(status, kEndMs)) << "still running after the second signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << describe(status);
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlSignalledTwice,
                         ::testing::Values(SignalCase{"Term", SIGTERM, "stubborn"},
                                           SignalCase{"Int", SIGINT, "stubborn"}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
