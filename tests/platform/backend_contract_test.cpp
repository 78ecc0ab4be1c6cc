// What every display back end must do, as one suite run against each of them: surfaces made,
// moved, resized and presented; the user's input in order; time; the end of the session.
#include "backend/headless/headless_backend.h"
#include "backend/sdl/sdl_backend.h"

#include "pmwin.h"
#include "x_screen.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Type = pm::BackendEvent::Type;

// A back end with the outside world it lives in: the user's hands and eyes. Each back end has
// one; the suite below is written against this alone.
class BackendUnderTest {
public:
    virtual ~BackendUnderTest() = default;
    virtual pm::Backend& backend() = 0;
    // What the user sees at (x, y) of the surface placed at `where` once `expected` has had time
    // to be shown (an observable wait with a deadline), or nothing if the screen cannot be read.
    virtual std::optional<uint32_t> seen(const pm::SurfaceSpec& where, int x, int y,
                                         uint32_t expected) = 0;
    // The user clicks the left button at (x, y) of the surface placed at `where`.
    virtual void click(pm::SurfaceId id, const pm::SurfaceSpec& where, int x, int y) = 0;
    // The user presses and releases F2 on the surface.
    virtual void typeF2(pm::SurfaceId id) = 0;
    // The user resizes and moves the surface (its title is `where.title`).
    virtual void resize(pm::SurfaceId id, const pm::SurfaceSpec& where, int width, int height) = 0;
    virtual void move(pm::SurfaceId id, const pm::SurfaceSpec& where, int x, int y) = 0;
    // The session ends (the desktop logs out); a reason to skip when this host cannot ask.
    virtual std::optional<std::string> endSession() = 0;
    // Lets at least ms milliseconds pass on the back end's clock.
    virtual void letTimePass(int ms) = 0;
};

// ---- In memory: the events a user would cause are queued, the clock is virtual ----

class HeadlessUnderTest : public BackendUnderTest {
public:
    pm::Backend& backend() override { return backend_; }
    std::optional<uint32_t> seen(const pm::SurfaceSpec&, int x, int y, uint32_t) override {
        // The headless back end's screen is the last picture each surface presented.
        for (pm::SurfaceId id = 1; id <= 64; id++)
            if (const pm::HeadlessSurface* s = backend_.surface(id); s && s->visible && s->presentCount &&
                                                                     s->request.title == lastTitle_)
                return s->presented.at(x, y) & 0xFFFFFF;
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
    // The title of the surface the next seen() looks at (surfaces are found by title).
    void look(const std::string& title) { lastTitle_ = title; }

private:
    pm::HeadlessBackend backend_;
    std::string lastTitle_;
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

struct Target {
    const char* name;
    // The back end in its world, or the reason it cannot be made on this host.
    std::function<std::unique_ptr<BackendUnderTest>(std::string& skip)> make;
};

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

class BackendContract : public ::testing::TestWithParam<const Target*> {
protected:
    void SetUp() override {
        std::string skip;
        world_ = GetParam()->make(skip);
        if (!world_)
            GTEST_SKIP() << skip;
    }
    void TearDown() override { world_.reset(); }

    pm::Backend& backend() { return world_->backend(); }

    // A surface made and shown with one picture: a plain field with a white mark at (mx, my).
    pm::SurfaceId showSurface(const pm::SurfaceSpec& spec, uint32_t field, int mx, int my) {
        pm::SurfaceId id = backend().createSurface(spec);
        EXPECT_NE(id, 0u);
        backend().showSurface(id, true);
        backend().raiseSurface(id);
        present(id, spec, field, mx, my);
        return id;
    }
    void present(pm::SurfaceId id, const pm::SurfaceSpec& spec, uint32_t field, int mx, int my) {
        pm::Framebuffer picture(spec.width, spec.height, field);
        picture.set(mx, my, 0xFFFFFF);
        backend().present(id, picture);
    }
    std::optional<uint32_t> seen(const pm::SurfaceSpec& spec, int x, int y, uint32_t expected) {
        if (auto* headless = dynamic_cast<HeadlessUnderTest*>(world_.get()))
            headless->look(spec.title);
        return world_->seen(spec, x, y, expected);
    }
    // Events until one that `done` accepts; empty if it did not come in a generous number of
    // waits (the test then fails on what is missing).
    std::vector<pm::BackendEvent> eventsUntil(const std::function<bool(const pm::BackendEvent&)>& done) {
        std::vector<pm::BackendEvent> events;
        for (int quiet = 0; quiet < 100;) {
            pm::BackendEvent e;
            if (!backend().waitEvent(e, 50)) {
                ++quiet;
                continue;
            }
            events.push_back(e);
            if (done(e))
                return events;
        }
        return {};
    }
    void drain() {
        pm::BackendEvent e;
        while (backend().waitEvent(e, 0)) {}
    }

    static pm::SurfaceSpec spec(const char* title, int x, int y, int width, int height) {
        pm::SurfaceSpec s;
        s.kind = pm::SurfaceKind::Frame;
        s.title = title;
        s.x = x;
        s.y = y;
        s.width = width;
        s.height = height;
        s.resizable = true;
        return s;
    }

    std::unique_ptr<BackendUnderTest> world_;
};

TEST_P(BackendContract, SurfacesShowTheirOwnPicturesAndOneOutlivesTheOther) {
    const pm::SurfaceSpec first = spec("First", 40, 40, 200, 120);
    const pm::SurfaceSpec second = spec("Second", 400, 300, 160, 100);
    pm::SurfaceId a = showSurface(first, 0x0000C0, 5, 3);
    pm::SurfaceId b = showSurface(second, 0x00C000, 150, 90);
    ASSERT_NE(a, b);
    EXPECT_EQ(seen(first, 5, 3, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(seen(first, 6, 3, 0x0000C0), 0x0000C0u);
    EXPECT_EQ(seen(second, 150, 90, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(seen(second, 10, 10, 0x00C000), 0x00C000u);

    backend().destroySurface(a);
    present(b, second, 0xC00000, 20, 30);
    EXPECT_EQ(seen(second, 20, 30, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(seen(second, 150, 90, 0xC00000), 0xC00000u) << "the new picture replaced the old";
}

TEST_P(BackendContract, APlacedSurfaceShowsItsPictureAtItsNewPlaceAndSize) {
    pm::SurfaceSpec where = spec("Placed", 30, 30, 200, 100);
    pm::SurfaceId id = showSurface(where, 0x000080, 5, 5);
    ASSERT_EQ(seen(where, 5, 5, 0xFFFFFF), 0xFFFFFFu);
    where.x = 100;
    where.y = 120;
    where.width = 300;
    where.height = 200;
    backend().placeSurface(id, where.x, where.y, where.width, where.height);
    present(id, where, 0x008000, 290, 190);
    EXPECT_EQ(seen(where, 290, 190, 0xFFFFFF), 0xFFFFFFu) << "the far corner of the larger picture";
    EXPECT_EQ(seen(where, 0, 0, 0x008000), 0x008000u);
}

TEST_P(BackendContract, TheUsersClickAndKeyArriveInOrderForTheirSurface) {
    const pm::SurfaceSpec where = spec("Input", 50, 50, 200, 100);
    pm::SurfaceId id = showSurface(where, 0x404040, 5, 3);
    ASSERT_EQ(seen(where, 5, 3, 0xFFFFFF), 0xFFFFFFu);
    drain();
    world_->click(id, where, 37, 21);
    world_->typeF2(id);
    auto events = eventsUntil([](const pm::BackendEvent& e) {
        return e.type == Type::KeyUp && e.virtualKey == VK_F2;
    });
    ASSERT_FALSE(events.empty()) << "the key's release never came";
    std::vector<Type> order;
    for (const pm::BackendEvent& e : events) {
        if (e.type == Type::MouseMove || e.type == Type::FocusGained || e.type == Type::Exposed ||
            e.type == Type::FocusLost)
            continue;
        order.push_back(e.type);
        EXPECT_EQ(e.surface, id);
        if (e.type == Type::MouseDown || e.type == Type::MouseUp) {
            EXPECT_EQ(e.button, 1);
            EXPECT_EQ(e.x, 37);
            EXPECT_EQ(e.y, 21);
        } else {
            EXPECT_EQ(e.virtualKey, uint32_t(VK_F2));
        }
    }
    EXPECT_EQ(order, (std::vector<Type>{Type::MouseDown, Type::MouseUp, Type::KeyDown, Type::KeyUp}));
}

TEST_P(BackendContract, TheUsersResizeAndMoveArriveInLogicalPixels) {
    const pm::SurfaceSpec where = spec("Sized", 60, 60, 200, 100);
    pm::SurfaceId id = showSurface(where, 0x404040, 5, 3);
    ASSERT_EQ(seen(where, 5, 3, 0xFFFFFF), 0xFFFFFFu);
    drain();
    world_->resize(id, where, 320, 240);
    auto events = eventsUntil([](const pm::BackendEvent& e) { return e.type == Type::Resized; });
    ASSERT_FALSE(events.empty()) << "no resize arrived";
    EXPECT_EQ(events.back().surface, id);
    EXPECT_EQ(events.back().width, 320);
    EXPECT_EQ(events.back().height, 240);
    world_->move(id, where, 90, 70);
    events = eventsUntil([](const pm::BackendEvent& e) { return e.type == Type::Moved; });
    ASSERT_FALSE(events.empty()) << "no move arrived";
    EXPECT_EQ(events.back().surface, id);
    EXPECT_EQ(events.back().x, 90);
    EXPECT_EQ(events.back().y, 70);
}

TEST_P(BackendContract, TheClockMovesOnAndAPollWithNothingWaitingAnswersAtOnce) {
    const pm::SurfaceSpec where = spec("Clock", 20, 20, 100, 60);
    showSurface(where, 0x404040, 5, 3);
    drain();
    const uint32_t start = backend().now();
    world_->letTimePass(120);
    const uint32_t later = backend().now();
    EXPECT_GE(later - start, 120u);
    EXPECT_LT(later - start, 60000u) << "the clock jumped";
    pm::BackendEvent e;
    EXPECT_FALSE(backend().waitEvent(e, 0));
    EXPECT_GE(backend().now(), later) << "the clock went back";
}

TEST_P(BackendContract, TheSessionsEndIsOneQuit) {
    const pm::SurfaceSpec where = spec("Ending", 20, 20, 100, 60);
    showSurface(where, 0x404040, 5, 3);
    ASSERT_EQ(seen(where, 5, 3, 0xFFFFFF), 0xFFFFFFu);
    drain();
    if (auto why = world_->endSession())
        GTEST_SKIP() << *why;
    auto events = eventsUntil([](const pm::BackendEvent& e) { return e.type == Type::Quit; });
    ASSERT_FALSE(events.empty()) << "no quit came";
    drain();
    pm::BackendEvent e;
    int more = 0;
    while (backend().waitEvent(e, 0))
        more += e.type == Type::Quit;
    EXPECT_EQ(more, 0) << "one end, one quit";
}

std::string targetName(const ::testing::TestParamInfo<const Target*>& info) { return info.param->name; }

// "Screens/": the tests in real windows (the sanitizer run leaves their display libraries out
// of its leak check). A new back end is one more Target and one more line here.
INSTANTIATE_TEST_SUITE_P(Memory, BackendContract, ::testing::Values(&HEADLESS), targetName);
INSTANTIATE_TEST_SUITE_P(Screens, BackendContract, ::testing::Values(&SDL), targetName);

} // namespace
