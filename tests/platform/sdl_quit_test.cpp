// A quit request by signal on the SDL back end goes before the input queued in front of it, and
// the input still queued is dropped: a program flooded with clicks ends without taking them.
#include "backend/sdl/sdl_backend.h"

#include "xvfb_server.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Type = pm::BackendEvent::Type;

// The parameter: how many clicks wait in the queue when the request comes.
class SdlQuit : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is needed (scripts/install-deps.sh)";
        server_ = std::make_unique<XvfbServer>();
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
        display_.emplace(server_->display());
        backend_ = pm::createSdlBackend();
        std::string error;
        ASSERT_TRUE(backend_->open(error)) << error;
        pm::SurfaceSpec request;
        request.title = "Flooded";
        request.x = 40;
        request.y = 40;
        request.width = 200;
        request.height = 100;
        surface_ = backend_->createSurface(request);
        ASSERT_NE(surface_, 0u);
        backend_->showSurface(surface_, true);
        backend_->present(surface_, pm::Framebuffer(200, 100, 0x00C0C0C0));
        for (uint32_t id = 1; id < 64 && !windowId_; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id);
                w && std::strcmp(SDL_GetWindowTitle(w), "Flooded") == 0)
                windowId_ = id;
        ASSERT_NE(windowId_, 0u) << "the surface's window is not to be found";
        drain();
    }
    void TearDown() override {
        backend_.reset();
        server_.reset();
        display_.reset();
    }

    // Clicks in SDL's queue, as a flood from the X server leaves them there.
    void queueClicks(int count) {
        for (int i = 0; i < count; ++i)
            for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event click{};
                click.type = type;
                click.button.windowID = windowId_;
                click.button.button = SDL_BUTTON_LEFT;
                click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                click.button.clicks = 1;
                click.button.x = 20;
                click.button.y = 20;
                ASSERT_EQ(SDL_PushEvent(&click), 1) << SDL_GetError();
            }
    }

    // Everything the back end hands out without waiting.
    std::vector<Type> drain() {
        std::vector<Type> types;
        pm::BackendEvent e;
        while (backend_->waitEvent(e, 0)) types.push_back(e.type);
        return types;
    }

    std::unique_ptr<XvfbServer> server_;
    std::optional<UsingXDisplay> display_;
    std::unique_ptr<pm::Backend> backend_;
    pm::SurfaceId surface_ = 0;
    uint32_t windowId_ = 0;
};

TEST_P(SdlQuit, ASignalGoesBeforeTheQueuedClicksAndTheyAreDropped) {
    // The clicks are real input for the surface while no quit is asked for.
    queueClicks(3);
    std::vector<Type> before = drain();
    EXPECT_EQ(std::count(before.begin(), before.end(), Type::MouseDown), 3);

    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
    if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)
        GTEST_SKIP() << "SIGTERM is not the back end's here (ignored by whoever started the tests)";

    queueClicks(GetParam());
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    // The request reaches SDL's queue behind the clicks.
    for (int i = 0; i < 10000 && !SDL_HasEvent(SDL_QUIT); ++i) SDL_Delay(1);
    ASSERT_TRUE(SDL_HasEvent(SDL_QUIT)) << "the signal never became a quit request";

    std::vector<Type> after = drain();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), Type::Quit) << "the quit request waited behind the queued input";
    EXPECT_EQ(std::count(after.begin(), after.end(), Type::Quit), 1) << "one request, one quit";
    EXPECT_EQ(std::count(after.begin(), after.end(), Type::MouseDown), 0)
        << "the clicks queued before the request still came";
}

// "Screens/": the prefix of the tests in real windows (the sanitizer run leaves their display
// libraries out of its leak check).
INSTANTIATE_TEST_SUITE_P(Screens, SdlQuit, ::testing::Values(20000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Clicks";
                         });

} // namespace
