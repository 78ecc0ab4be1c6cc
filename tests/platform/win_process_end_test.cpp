// The window manager when the process ends from inside one of its own calls (a back end whose
// library exits on a fatal error, as a display library does when its server goes away): it ends
// with the library's status instead of spinning in its teardown. The child is a forked copy, so
// the test is the POSIX build's (see the table in tests/CMakeLists.txt).
#include "backend/backend.h"
#include "pm.h"
#include "win/frame.h"
#include "win/window_manager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kLibraryExitCode = 3;

// Which back-end call ends the process.
enum class FatalCall { HideSurface, DestroySurface, Present, WaitEvent };

FatalCall fatalCall = FatalCall::DestroySurface;
bool armed = false; // the fatal call ends the process only once the window is up

class ExitingBackend : public pm::Backend {
public:
    void showSurface(pm::SurfaceId, bool visible) override {
        if (!visible) maybeExit(FatalCall::HideSurface);
    }
    void destroySurface(pm::SurfaceId) override { maybeExit(FatalCall::DestroySurface); }
    void present(pm::SurfaceId, const pm::Framebuffer&) override { maybeExit(FatalCall::Present); }
    // Nothing else happens on this display: a program waiting for input is told to quit.
    bool waitEvent(pm::BackendEvent& event, int timeoutMs) override {
        if (timeoutMs == 0) return false;
        maybeExit(FatalCall::WaitEvent);
        event = pm::BackendEvent{};
        event.type = pm::BackendEvent::Type::Quit;
        return true;
    }

private:
    static void maybeExit(FatalCall call) {
        if (armed && call == fatalCall) std::exit(kLibraryExitCode);
    }
};

std::unique_ptr<pm::Backend> exitingBackend() { return std::make_unique<ExitingBackend>(); }

MRESULT PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The child: a shown frame with a client and a dialog-like second window, then the call that
// ends the process. Never returns.
[[noreturn]] void runChild(FatalCall call) {
    fatalCall = call;
    pm::setBackendFactory(exitingBackend);
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Plain", PlainProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Plain", "Main", 0,
                                    NULLHANDLE, 1, &client);
    ULONG popupFlags = FCF_TITLEBAR | FCF_DLGBORDER;
    HWND inner = NULLHANDLE;
    HWND second = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &popupFlags, "Plain", "Second", 0,
                                     NULLHANDLE, 2, &inner);
    if (!frame || !second) _exit(90);
    WinSetWindowPos(frame, HWND_TOP, 40, 40, 300, 200, SWP_SIZE | SWP_MOVE);
    WinSetWindowPos(second, HWND_TOP, 80, 80, 200, 100, SWP_SIZE | SWP_MOVE);
    // Give both windows their surfaces and first pictures.
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
    pm::windowManager()->presentChanged();
    armed = true;
    switch (call) {
    case FatalCall::HideSurface:
    case FatalCall::DestroySurface:
        WinDestroyWindow(second);
        break;
    case FatalCall::Present:
        WinInvalidateRect(client, nullptr, FALSE);
        while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
        break;
    case FatalCall::WaitEvent:
        WinGetMsg(hab, &q, NULLHANDLE, 0, 0);
        break;
    }
    _exit(91); // the fatal call did not end the process
}

struct Case {
    const char* what;
    FatalCall call;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.what; }

class ProcessEndsInsideTheWindowManager : public ::testing::TestWithParam<Case> {};

TEST_P(ProcessEndsInsideTheWindowManager, EndsWithTheLibrarysStatusInsteadOfSpinning) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) runChild(GetParam().call);

    // Bounded wait: a child that is still there after ten seconds is spinning in its teardown.
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 1000 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) usleep(10000);
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the process did not end after the fatal call while " << GetParam().what;
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kLibraryExitCode);
}

INSTANTIATE_TEST_SUITE_P(
    WindowManager, ProcessEndsInsideTheWindowManager,
    ::testing::Values(Case{"hiding a window being destroyed", FatalCall::HideSurface},
                      Case{"destroying a window's surface", FatalCall::DestroySurface},
                      Case{"presenting a picture", FatalCall::Present},
                      Case{"waiting for events", FatalCall::WaitEvent}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

} // namespace
