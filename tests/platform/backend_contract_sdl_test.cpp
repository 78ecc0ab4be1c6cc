// The back-end contract (tests/contract/) on the SDL back end, in real windows on a private X
// server watched with xwd and driven with xdotool.
#include "tests/contract/backend_contract.h"

#include "backend/sdl/sdl_backend.h"

#include "pmwin.h"
#include "x_screen.h"
#include "xvfb_server.h"

#include <csignal>

namespace {

using contract::BackendUnderTest;
using contract::Target;

// ---- Real windows: SDL on a private X server, watched with xwd and driven with xdotool ----

class SdlUnderTest : public BackendUnderTest {
public:
    // Empty when this host has what it needs; otherwise why not.
    static std::optional<std::string> missing() {
        for (const char* program : {"Xvfb", "xwd", "xdotool"})
            if (!haveProgram(program))
                return std::string(program) + " is needed for the real-window back end "
                                              "(scripts/install-deps.sh)";
        return std::nullopt;
    }
    SdlUnderTest() : server_("1024x768x24", 96), display_(server_.display()) {
        unsetenv("ZARP2_SCALE");
        backend_ = pm::createSdlBackend();
    }
    bool started(std::string& error) {
        if (server_.display().empty()) {
            error = "Xvfb did not start";
            return false;
        }
        return backend_->open(error);
    }
    pm::Backend& backend() override { return *backend_; }
    std::optional<uint32_t> seen(const pm::SurfaceSpec& where, int x, int y,
                                 uint32_t expected) override {
        Screenshot shot;
        pm::BackendEvent ignored;
        for (int attempt = 0; attempt < 50; ++attempt) {
            while (backend_->waitEvent(ignored, attempt == 0 ? 0 : 20)) {}
            if (takeScreenshot(shot) && shot.at(where.x + x, where.y + y) == expected) break;
        }
        if (shot.width == 0) return std::nullopt;
        return shot.at(where.x + x, where.y + y);
    }
    void click(pm::SurfaceId, const pm::SurfaceSpec& where, int x, int y) override {
        ASSERT_TRUE(xdotool("mousemove " + std::to_string(where.x + x) + " " +
                            std::to_string(where.y + y) + " click 1"));
    }
    void typeF2(pm::SurfaceId) override { ASSERT_TRUE(xdotool("key F2")); }
    void resize(pm::SurfaceId, const pm::SurfaceSpec& where, int width, int height) override {
        ASSERT_TRUE(xdotool("search --name '^" + where.title + "$' windowsize " +
                            std::to_string(width) + " " + std::to_string(height)));
    }
    void move(pm::SurfaceId, const pm::SurfaceSpec& where, int x, int y) override {
        ASSERT_TRUE(xdotool("search --name '^" + where.title + "$' windowmove " +
                            std::to_string(x) + " " + std::to_string(y)));
    }
    std::optional<std::string> endSession() override {
        // A desktop's logout ends its programs with SIGTERM, which the back end turns into Quit.
        struct sigaction current {};
        if (sigaction(SIGTERM, nullptr, &current) != 0 || current.sa_handler == SIG_DFL ||
            current.sa_handler == SIG_IGN)
            return std::string("SIGTERM is not the back end's here");
        kill(getpid(), SIGTERM);
        return std::nullopt;
    }

private:
    XvfbServer server_;
    UsingXDisplay display_;
    std::unique_ptr<pm::Backend> backend_;
};

const Target SDL{"Sdl", [](std::string& skip) -> std::unique_ptr<BackendUnderTest> {
                     if (auto why = SdlUnderTest::missing()) {
                         skip = *why;
                         return nullptr;
                     }
                     auto target = std::make_unique<SdlUnderTest>();
                     std::string error;
                     if (!target->started(error)) {
                         skip = "no display: " + error;
                         return nullptr;
                     }
                     return target;
                 }};

// "Screens/": the tests in real windows (the sanitizer run leaves their display libraries out
// of its leak check).
INSTANTIATE_TEST_SUITE_P(Screens, BackendContract, ::testing::Values(&SDL), targetName);

} // namespace
