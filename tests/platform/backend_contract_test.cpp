// The back-end contract (tests/contract/) on the headless back end and, in real windows on a
// private X server, the SDL one.
#include "tests/contract/backend_contract.h"

#include "backend/headless/headless_backend.h"
#include "backend/sdl/sdl_backend.h"

#include "pmwin.h"
#include "x_screen.h"
#include "xvfb_server.h"

#include <csignal>

namespace {

using contract::BackendUnderTest;
using contract::Target;
using Type = pm::BackendEvent::Type;

// ---- In memory: the events a user would cause are queued, the clock is virtual ----

class HeadlessUnderTest : public BackendUnderTest {
public:
    pm::Backend& backend() override { return backend_; }
    std::optional<uint32_t> seen(const pm::SurfaceSpec& where, int x, int y, uint32_t) override {
        // The headless back end's screen is the last picture each surface presented.
        for (pm::SurfaceId id = 1; id <= 64; id++) {
            const pm::HeadlessSurface* s = backend_.surface(id);
            if (s && s->visible && s->presentCount && s->request.title == where.title)
                return s->presented.at(x, y) & 0xFFFFFF;
        }
        return std::nullopt;
    }
    void click(pm::SurfaceId id, const pm::SurfaceSpec&, int x, int y) override {
        for (Type t : {Type::MouseMove, Type::MouseDown, Type::MouseUp}) {
            pm::BackendEvent e;
            e.type = t;
            e.surface = id;
            e.x = x;
            e.y = y;
            e.button = t == Type::MouseMove ? 0 : 1;
            backend_.queueEvent(e);
        }
    }
    void typeF2(pm::SurfaceId id) override {
        for (Type t : {Type::KeyDown, Type::KeyUp}) {
            pm::BackendEvent e;
            e.type = t;
            e.surface = id;
            e.virtualKey = VK_F2;
            backend_.queueEvent(e);
        }
    }
    void resize(pm::SurfaceId id, const pm::SurfaceSpec&, int width, int height) override {
        pm::BackendEvent e;
        e.type = Type::Resized;
        e.surface = id;
        e.width = width;
        e.height = height;
        backend_.queueEvent(e);
    }
    void move(pm::SurfaceId id, const pm::SurfaceSpec&, int x, int y) override {
        pm::BackendEvent e;
        e.type = Type::Moved;
        e.surface = id;
        e.x = x;
        e.y = y;
        backend_.queueEvent(e);
    }
    std::optional<std::string> endSession() override {
        pm::BackendEvent e;
        e.type = Type::Quit;
        backend_.queueEvent(e);
        return std::nullopt;
    }
    void letTimePass(int ms) override {
        // The virtual clock moves while the program waits, as far as it is told to.
        const uint32_t start = backend_.now();
        backend_.advance(static_cast<uint32_t>(ms));
        pm::BackendEvent ignored;
        for (int i = 0; i < 100 && backend_.now() - start < static_cast<uint32_t>(ms); ++i)
            backend_.waitEvent(ignored, ms);
    }
private:
    pm::HeadlessBackend backend_;
};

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
    std::optional<uint32_t> seen(const pm::SurfaceSpec& where, int x, int y, uint32_t expected) override {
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
    void letTimePass(int ms) override {
        // Real time passes while the back end waits; the clock shows when enough has.
        const uint32_t start = backend_->now();
        pm::BackendEvent ignored;
        for (int i = 0; i < 1000 && backend_->now() - start < static_cast<uint32_t>(ms); ++i)
            backend_->waitEvent(ignored, ms);
    }

private:
    XvfbServer server_;
    UsingXDisplay display_;
    std::unique_ptr<pm::Backend> backend_;
};

// ---- The back ends the suite runs on: one line each ----

const Target HEADLESS{"Headless", [](std::string&) -> std::unique_ptr<BackendUnderTest> {
                          return std::make_unique<HeadlessUnderTest>();
                      }};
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
INSTANTIATE_TEST_SUITE_P(Memory, BackendContract, ::testing::Values(&HEADLESS), targetName);
INSTANTIATE_TEST_SUITE_P(Screens, BackendContract, ::testing::Values(&SDL), targetName);

} // namespace
