// Keeping a window on the screen: the least move that puts it and its decorations inside the
// usable area, the top-left corner winning where the window is larger than the area; and the
// SDL back end on a 640 x 480 screen, with and without a window manager, telling the platform
// where a window asked for above the screen went.
#include "backend/sdl/placement.h"
#include "backend/sdl/sdl_backend.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pm::sdl::Area;
using pm::sdl::Borders;

struct PlacementCase {
    const char* what;
    Area usable;
    Borders borders;
    int width, height;
    int x, y;         // asked for
    int keptX, keptY; // where it goes
};

const PlacementCase kCases[] = {
    {"inside already", {0, 0, 1920, 1080}, {}, 540, 370, 48, 100, 48, 100},
    // The main window at 640 x 480 without a window manager: its lower-left rule put its top
    // above the screen.
    {"top above the screen", {0, 0, 640, 480}, {}, 548, 370, 48, -34, 48, 0},
    {"title bar of the host counted", {0, 0, 640, 480}, {20, 1, 5, 1}, 540, 366, 48, -34, 48, 20},
    {"bottom below the screen", {0, 0, 640, 480}, {20, 1, 5, 1}, 540, 366, 48, 200, 48, 109},
    {"right edge off the screen", {0, 0, 640, 480}, {20, 1, 1, 1}, 540, 200, 300, 50, 99, 50},
    {"left edge off the screen", {0, 0, 640, 480}, {20, 1, 1, 1}, 540, 200, -40, 50, 1, 50},
    {"a panel at the top of the usable area",
     {0, 32, 1280, 992},
     {20, 0, 0, 0},
     1096,
     788,
     96,
     0,
     96,
     52},
    // Larger than the screen: the top-left corner (title bar, menu bar) stays reachable.
    {"larger than the screen", {0, 0, 640, 480}, {20, 1, 1, 1}, 700, 600, 100, 100, 1, 20},
    {"nothing known of the screen", {0, 0, 0, 0}, {}, 540, 370, 48, -34, 48, -34},
};

TEST(SdlPlacement, KeepsTheWindowAndItsDecorationsInsideTheUsableArea) {
    for (const PlacementCase& c : kCases) {
        int x = c.x, y = c.y;
        pm::sdl::keepInside(c.usable, c.borders, c.width, c.height, x, y);
        EXPECT_EQ(x, c.keptX) << c.what;
        EXPECT_EQ(y, c.keptY) << c.what;
    }
}

// openbox on the test's display while it lives, once it manages the screen.
class WindowManager {
public:
    explicit WindowManager(const std::string& display) {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execlp("openbox", "openbox", "--sm-disable", (char*)nullptr);
            _exit(127);
        }
        std::string check =
            "DISPLAY=" + display +
            " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
        for (int i = 0; i < 500 && !managing_; ++i) {
            managing_ = std::system(check.c_str()) == 0;
            if (!managing_) usleep(20000);
        }
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool managing() const { return managing_; }

private:
    pid_t pid_ = -1;
    bool managing_ = false;
};

class SdlSmallScreen : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is needed (scripts/install-deps.sh)";
        if (GetParam() && (!haveProgram("openbox") || !haveProgram("xprop")))
            GTEST_SKIP() << "openbox and xprop are needed (scripts/install-deps.sh test)";
        server_ = std::make_unique<XvfbServer>("640x480x24");
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
        if (GetParam()) {
            manager_ = std::make_unique<WindowManager>(server_->display());
            ASSERT_TRUE(manager_->managing()) << "openbox did not start";
        }
        display_.emplace(server_->display());
        unsetenv("ZARP2_SCALE");
        backend_ = pm::createSdlBackend();
        std::string error;
        ASSERT_TRUE(backend_->open(error)) << error;
    }
    void TearDown() override {
        backend_.reset();
        manager_.reset();
        server_.reset();
        display_.reset();
    }

    std::unique_ptr<XvfbServer> server_;
    std::optional<UsingXDisplay> display_;
    std::unique_ptr<WindowManager> manager_;
    std::unique_ptr<pm::Backend> backend_;
};

// The main window's surface as the lower-left rule puts it on 640 x 480: its top 34 pixels
// above the screen. It is shown below the top edge (and the window manager's title bar), and the
// platform hears where it is, as it hears of a move by the user.
TEST_P(SdlSmallScreen, AWindowAskedForAboveTheScreenIsShownOnItAndThePlatformToldWhere) {
    pm::SurfaceSpec request;
    request.kind = pm::SurfaceKind::Frame;
    request.title = "Zarp/2";
    request.x = 49;
    request.y = -34;
    request.width = 540;
    request.height = 366;
    request.resizable = true;
    pm::SurfaceId id = backend_->createSurface(request);
    ASSERT_NE(id, 0u);
    backend_->showSurface(id, true);
    backend_->present(id, pm::Framebuffer(540, 366, 0x00C0C0C0));
    std::optional<pm::BackendEvent> lastMove;
    for (int quietWaits = 0; quietWaits < 20;) {
        pm::BackendEvent e;
        if (!backend_->waitEvent(e, 50)) {
            ++quietWaits;
            continue;
        }
        if (e.type == pm::BackendEvent::Type::Moved && e.surface == id) lastMove = e;
    }
    ASSERT_TRUE(lastMove) << "the platform was not told that the window went elsewhere";
    if (GetParam()) {
        // The window manager's frame goes where the window was asked for: its border moves the
        // window in, and its title bar lies above the window, on the screen.
        EXPECT_GE(lastMove->x, 49);
        EXPECT_LE(lastMove->x, 49 + 8);
        EXPECT_GT(lastMove->y, 0);
    } else {
        EXPECT_EQ(lastMove->x, 49) << "only the height was out of the screen";
        EXPECT_EQ(lastMove->y, 0);
    }
    EXPECT_LE(lastMove->y + 366, 480);
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlSmallScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "UnderOpenbox" : "Bare");
                         });

} // namespace
