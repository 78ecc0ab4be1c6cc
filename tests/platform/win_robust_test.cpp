// The window manager in awkward moments: the process ending from inside one of its own calls (a
// back end whose library exits on a fatal error, as a display library does when its server goes
// away), and a menu's pull-down that is clicked or handed the focus by the host.
#include "backend/backend.h"
#include "testing/headless_driver.h"
#include "pm.h"
#include "win/frame.h"
#include "win/menu.h"
#include "win/window_manager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    case FatalCall::DestroySurface: WinDestroyWindow(second); break;
    case FatalCall::Present:
        WinInvalidateRect(client, nullptr, FALSE);
        while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
        break;
    case FatalCall::WaitEvent: WinGetMsg(hab, &q, NULLHANDLE, 0, 0); break;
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

// ---- A menu's pull-down never becomes the active window ----------------------------------------

const MENUITEMTEMPLATE kItems[] = {
    {0, "~Game", 409, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Pass", 404, MIS_TEXT, 0},
    {1, "Player ~Options...", 405, MIS_TEXT, 0},
};
const MENUTEMPLATE kMenu{kItems, sizeof kItems / sizeof kItems[0], 437};

std::vector<ULONG> commands;
int frameDeactivations = 0;

MRESULT MenuClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) commands.push_back(SHORT1FROMMP(mp1));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class PullDown : public ::testing::Test {
protected:
    void SetUp() override {
        commands.clear();
        frameDeactivations = 0;
    }

    void run() {
        int result = driver.run([this] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            WinRegisterClass(hab, "PullDownClient", MenuClientProc, 0, 0);
            ULONG flags = FCF_TITLEBAR | FCF_BORDER;
            frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PullDownClient", "Owner", 0,
                                       NULLHANDLE, 1, &client);
            pm::windowManager()->find(frame)->frame->menu = pm::createMenuBar(frame, &kMenu);
            bar = pm::windowManager()->find(frame)->frame->menu;
            WinSetWindowPos(frame, HWND_TOP, 50, 50, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
            pm::layoutFrame(frame);
            WinSetFocus(HWND_DESKTOP, client);
            // Count the frame's deactivations from here on.
            pm::windowManager()->setSpy([this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, pm::Delivery) {
                if (hwnd == frame && msg == WM_ACTIVATE && !mp1) ++frameDeactivations;
            });
            QMSG q;
            while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
            pm::windowManager()->setSpy(nullptr);
            WinDestroyWindow(frame);
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(driver.error(), "");
    }

    // The middle of the pull-down's first row, in its own coordinates.
    static POINTL firstRow(HWND pullDown) {
        const auto rows = pm::MenuLayout::rows(pm::parseMenu(&kMenu)[0]);
        RECTL r{};
        WinQueryWindowRect(pullDown, &r);
        return POINTL{r.xRight / 2, r.yTop - rows[0].first - rows[0].second / 2};
    }

    void expectTheFrameStillActive() {
        EXPECT_EQ(pm::windowManager()->activeWindow(), frame);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
        EXPECT_EQ(frameDeactivations, 0) << "the frame was told it is no longer active";
    }

    pm::HeadlessDriver driver;
    HWND frame = NULLHANDLE, bar = NULLHANDLE, client = NULLHANDLE;
};

TEST_F(PullDown, ClickingItLeavesTheFrameActiveAndChoosesTheItem) {
    driver.then([&] { driver.typeChar('g', KC_ALT); })
        .then([&] {
            HWND game = driver.findWindow("Game");
            ASSERT_NE(game, NULLHANDLE);
            POINTL p = firstRow(game);
            driver.mouseDown(game, p.x, p.y);
        })
        .then([&] {
            expectTheFrameStillActive();
            HWND game = driver.findWindow("Game");
            ASSERT_NE(game, NULLHANDLE) << "the press alone keeps the menu open";
            POINTL p = firstRow(game);
            driver.mouseUp(game, p.x, p.y);
        })
        .then([&] {
            expectTheFrameStillActive();
            EXPECT_EQ(commands, (std::vector<ULONG>{404}));
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 4u);
}

TEST_F(PullDown, ClosesTheMomentItsFrameIsDisabled) {
    driver.then([&] { driver.typeChar('g', KC_ALT); })
        .then([&] {
            ASSERT_NE(driver.findWindow("Game"), NULLHANDLE);
            // What a modal dialog does to its owner's frame before it shows itself: the menu
            // must be gone and the mouse free at once, not at the bar's next repaint.
            WinEnableWindow(frame, FALSE);
            EXPECT_EQ(driver.findWindow("Game"), NULLHANDLE);
            EXPECT_NE(WinQueryCapture(HWND_DESKTOP), bar);
            WinEnableWindow(frame, TRUE);
        });
    run();
    EXPECT_EQ(driver.stepsRun(), 2u);
}

} // namespace
