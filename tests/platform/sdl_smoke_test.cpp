// The SDL back end in real windows on a private X server (Xvfb): pictures, scale, pointer and keys.
#include "backend/sdl/sdl_backend.h"

#include "pmwin.h"
#include "x_screen.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A picture in which every logical pixel that matters has its own colour: four quadrants and
// one single-pixel mark, so a wrong factor, a smoothing filter or an offset all show.
pm::Framebuffer testPicture(int width, int height) {
    pm::Framebuffer picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y,
                        (x < width / 2 ? 0x000000FF : 0x0000FF00) |
                            (y < height / 2 ? 0 : 0x00FF0000));
    picture.set(5, 3, 0x00FFFFFF);
    return picture;
}

struct ScreenCase {
    const char* what;
    const char* screen;
    int dpi;
    const char* scaleOverride; // ZARP2_SCALE, or nullptr for none
    int screenWidth;           // in pixels
    int screenHeight;
    int expectedScale;
    int xftDpi = 0; // the desktop's own setting (Xft.dpi), 0 for none
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class SdlScreen : public testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        if (!haveProgram("Xvfb") || !haveProgram("xwd") || !haveProgram("xdotool"))
            GTEST_SKIP() << "Xvfb, xwd and xdotool are needed (scripts/install-deps.sh)";
        const ScreenCase& c = GetParam();
        server_ = std::make_unique<XvfbServer>(c.screen, c.dpi);
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
        display_.emplace(server_->display());
        if (c.xftDpi) {
            if (!haveProgram("xprop")) GTEST_SKIP() << "xprop is needed to set Xft.dpi (x11-utils)";
            // What a desktop's settings daemon does: the resource database on the root window.
            std::string set = "xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "
                              "\"Xft.antialias:\t1\nXft.dpi:\t" +
                              std::to_string(c.xftDpi) + "\n\"";
            ASSERT_EQ(std::system(set.c_str()), 0);
        }
        if (c.scaleOverride)
            setenv("ZARP2_SCALE", c.scaleOverride, 1);
        else
            unsetenv("ZARP2_SCALE");
        backend_ = pm::createSdlBackend();
        std::string error;
        ASSERT_TRUE(backend_->open(error)) << error;
    }
    void TearDown() override {
        backend_.reset();
        server_.reset();
        unsetenv("ZARP2_SCALE");
        display_.reset();
    }

    // Events up to and including the first one `done` accepts; empty when none came in a
    // generous number of waits (the test then fails on what it finds missing, not on time).
    template <class Done>
    std::vector<pm::BackendEvent> eventsUntil(Done done) {
        std::vector<pm::BackendEvent> events;
        for (int quietWaits = 0; quietWaits < 100;) {
            pm::BackendEvent e;
            if (!backend_->waitEvent(e, 50)) {
                ++quietWaits;
                continue;
            }
            events.push_back(e);
            if (done(e)) return events;
        }
        return {};
    }

    // Presents once, as the window manager does after a change, and reads the screen until
    // the X server shows the picture's mark or enough reads have shown it is not coming.
    Screenshot presentAndRead(pm::SurfaceId id, const pm::Framebuffer& picture, int markX,
                              int markY) {
        Screenshot shot;
        pm::BackendEvent ignored;
        while (backend_->waitEvent(ignored, 0)) {}
        backend_->present(id, picture);
        for (int attempt = 0; attempt < 20; ++attempt) {
            while (backend_->waitEvent(ignored, attempt == 0 ? 0 : 20)) {}
            if (takeScreenshot(shot) && shot.at(markX, markY) == 0x00FFFFFF) break;
        }
        return shot;
    }

    std::unique_ptr<XvfbServer> server_;
    std::optional<UsingXDisplay> display_;
    std::unique_ptr<pm::Backend> backend_;
};

TEST_P(SdlScreen, ShowsThePictureAtTheDisplaysScaleAndMapsThePointerBack) {
    const ScreenCase& c = GetParam();
    const int s = c.expectedScale;
    EXPECT_TRUE(backend_->hostDecorations());
    EXPECT_EQ(backend_->screenWidth(), c.screenWidth / s) << c.what;
    EXPECT_EQ(backend_->screenHeight(), c.screenHeight / s) << c.what;

    pm::SurfaceSpec request;
    request.kind = pm::SurfaceKind::Frame;
    request.title = "Zarp/2";
    request.x = 60;
    request.y = 40;
    request.width = 540;
    request.height = 370;
    request.resizable = true;
    pm::SurfaceId id = backend_->createSurface(request);
    ASSERT_NE(id, 0u);
    backend_->setIcon(id, pm::Framebuffer(32, 32, 0x00C0C0C0));
    backend_->showSurface(id, true);
    backend_->raiseSurface(id);

    pm::Framebuffer picture = testPicture(request.width, request.height);
    const int left = request.x * s, top = request.y * s;
    Screenshot shot = presentAndRead(id, picture, left + 5 * s, top + 3 * s);
    ASSERT_GT(shot.width, 0) << "no screenshot";

    // Every screen pixel of a logical pixel has its colour, and the block is exactly s wide.
    for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx)
            EXPECT_EQ(shot.at(left + 5 * s + dx, top + 3 * s + dy), 0x00FFFFFFu) << c.what;
    EXPECT_EQ(shot.at(left + 5 * s - 1, top + 3 * s), 0x000000FFu) << c.what;
    EXPECT_EQ(shot.at(left + 6 * s, top + 3 * s), 0x000000FFu) << c.what;
    EXPECT_EQ(shot.at(left + 5 * s, top + 4 * s), 0x000000FFu) << c.what;
    struct {
        int x, y;
        uint32_t rgb;
    } samples[] = {{0, 0, 0x0000FF},     {539, 0, 0x00FF00},   {0, 369, 0xFF00FF},
                   {539, 369, 0xFFFF00}, {269, 184, 0x0000FF}, {270, 185, 0xFFFF00}};
    for (auto p : samples) {
        EXPECT_EQ(shot.at(left + p.x * s, top + p.y * s), p.rgb)
            << c.what << " at " << p.x << "," << p.y;
        EXPECT_EQ(shot.at(left + p.x * s + s - 1, top + p.y * s + s - 1), p.rgb)
            << c.what << " at the far corner of " << p.x << "," << p.y;
    }
    // Nothing of the picture lies outside the window's s-times area.
    EXPECT_NE(shot.at(left + 540 * s, top), 0x00FF00u) << c.what;
    EXPECT_NE(shot.at(left, top + 370 * s), 0xFF00FFu) << c.what;

    // The pointer in the last screen pixel of logical pixel (37, 21) is on that pixel.
    int px = left + 37 * s + s - 1, py = top + 21 * s + s - 1;
    ASSERT_TRUE(xdotool("mousemove " + std::to_string(px) + " " + std::to_string(py) + " click 1"));
    auto events = eventsUntil(
        [](const pm::BackendEvent& e) { return e.type == pm::BackendEvent::Type::MouseUp; });
    ASSERT_FALSE(events.empty()) << "no button release arrived";
    bool sawDown = false;
    for (const auto& e : events) {
        if (e.type != pm::BackendEvent::Type::MouseDown) continue;
        sawDown = true;
        EXPECT_EQ(e.surface, id);
        EXPECT_EQ(e.button, 1);
        EXPECT_EQ(e.x, 37) << c.what;
        EXPECT_EQ(e.y, 21) << c.what;
    }
    EXPECT_TRUE(sawDown);
    EXPECT_EQ(events.back().x, 37);
    EXPECT_EQ(events.back().y, 21);

    // A larger size is carried out at the same factor.
    backend_->placeSurface(id, request.x, request.y, 600, 400);
    pm::Framebuffer larger(600, 400, 0x00000080);
    larger.set(580, 390, 0x00FFFFFF);
    shot = presentAndRead(id, larger, left + 580 * s, top + 390 * s);
    EXPECT_EQ(shot.at(left + 580 * s + s - 1, top + 390 * s + s - 1), 0x00FFFFFFu) << c.what;
    EXPECT_EQ(shot.at(left + 599 * s, top + 399 * s), 0x00000080u) << c.what;

    // The user's resizing and moving arrive in logical pixels.
    ASSERT_TRUE(xdotool("search --name Zarp/2 windowsize " + std::to_string(640 * s) + " " +
                        std::to_string(420 * s)));
    events = eventsUntil(
        [](const pm::BackendEvent& e) { return e.type == pm::BackendEvent::Type::Resized; });
    ASSERT_FALSE(events.empty()) << "no resize arrived";
    EXPECT_EQ(events.back().surface, id);
    EXPECT_EQ(events.back().width, 640) << c.what;
    EXPECT_EQ(events.back().height, 420) << c.what;
    ASSERT_TRUE(xdotool("search --name Zarp/2 windowmove " + std::to_string(90 * s) + " " +
                        std::to_string(70 * s)));
    events = eventsUntil(
        [](const pm::BackendEvent& e) { return e.type == pm::BackendEvent::Type::Moved; });
    ASSERT_FALSE(events.empty()) << "no move arrived";
    EXPECT_EQ(events.back().x, 90) << c.what;
    EXPECT_EQ(events.back().y, 70) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SdlScreen,
    testing::Values(
        ScreenCase{"a full-HD screen at 96 dpi", "1920x1080x24", 96, nullptr, 1920, 1080, 1},
        ScreenCase{"a 4K screen at 192 dpi", "3840x2160x24", 192, nullptr, 3840, 2160, 2},
        ScreenCase{"a full-HD screen at 192 dpi", "1920x1080x24", 192, nullptr, 1920, 1080, 2},
        ScreenCase{"ZARP2_SCALE=2 on a 96 dpi screen", "1920x1080x24", 96, "2", 1920, 1080, 2},
        ScreenCase{"ZARP2_SCALE=1 on a 4K screen", "3840x2160x24", 192, "1", 3840, 2160, 1},
        ScreenCase{"Xft.dpi 192 on a 96 dpi full-HD screen", "1920x1080x24", 96, nullptr, 1920,
                   1080, 2, 192},
        ScreenCase{"Xft.dpi 96 on a 192 dpi full-HD screen", "1920x1080x24", 192, nullptr, 1920,
                   1080, 1, 96}),
    [](const testing::TestParamInfo<ScreenCase>& info) {
        return "Case" + std::to_string(info.index);
    });

// Keys typed on the real keyboard, as the platform receives them.
struct TypedKey {
    const char* keys; // xdotool's names
    uint32_t virtualKey;
    uint32_t character;
    uint32_t modifiers;
};

class SdlFullHd : public SdlScreen {};

TEST_P(SdlFullHd, DeliversEachKeyOnceWithItsVirtualKeyAndCharacter) {
    pm::SurfaceSpec request;
    request.title = "Keys";
    request.x = 10;
    request.y = 10;
    request.width = 200;
    request.height = 100;
    pm::SurfaceId id = backend_->createSurface(request);
    ASSERT_NE(id, 0u);
    backend_->showSurface(id, true);
    pm::Framebuffer picture(200, 100, 0);
    picture.set(5, 3, 0x00FFFFFF);
    presentAndRead(id, picture, 15, 13);
    ASSERT_TRUE(xdotool("mousemove 50 50"));
    backend_->raiseSurface(id);

    const TypedKey cases[] = {
        {"F2", VK_F2, 0, 0},
        {"F10", VK_F10, 0, 0},
        {"Tab", VK_TAB, '\t', 0},
        {"shift+Tab", VK_BACKTAB, '\t', pm::ModShift},
        {"Return", VK_NEWLINE, '\r', 0},
        {"KP_Enter", VK_ENTER, '\r', 0},
        {"Escape", VK_ESC, 0x1B, 0},
        {"space", VK_SPACE, ' ', 0},
        {"a", 0, 'a', 0},
        {"shift+a", 0, 'A', pm::ModShift},
        {"alt+o", 0, 'o', pm::ModAlt},
        {"alt+F4", VK_F4, 0, pm::ModAlt},
        {"Left", VK_LEFT, 0, 0},
    };
    for (const TypedKey& k : cases) {
        // F12 afterwards marks the end of what this key produced.
        ASSERT_TRUE(xdotool(std::string("key ") + k.keys + " key F12"));
        auto events = eventsUntil([](const pm::BackendEvent& e) {
            return e.type == pm::BackendEvent::Type::KeyUp && e.virtualKey == VK_F12;
        });
        ASSERT_FALSE(events.empty()) << k.keys << ": the keys did not arrive";
        int presses = 0;
        for (const auto& e : events) {
            if (e.type != pm::BackendEvent::Type::KeyDown) continue;
            bool modifierKey =
                e.virtualKey == VK_SHIFT || e.virtualKey == VK_ALT || e.virtualKey == VK_CTRL;
            if (modifierKey || e.virtualKey == VK_F12) continue;
            ++presses;
            EXPECT_EQ(e.surface, id) << k.keys;
            EXPECT_EQ(e.virtualKey, k.virtualKey) << k.keys;
            EXPECT_EQ(e.character, k.character) << k.keys;
            EXPECT_EQ(e.modifiers, k.modifiers) << k.keys;
        }
        EXPECT_EQ(presses, 1) << k.keys << " must arrive as exactly one key press";
    }
}

// A click that reaches a window together with its focus (a pull-down just shown on a slow
// machine, where SDL reads both in one go) is a click all the same.
TEST_P(SdlFullHd, TakesAClickThatComesWithTheFocusOfAWindowJustShown) {
    pm::SurfaceSpec request;
    request.title = "Clicked";
    request.x = 100;
    request.y = 100;
    request.width = 200;
    request.height = 100;
    pm::SurfaceId id = backend_->createSurface(request);
    ASSERT_NE(id, 0u);
    pm::BackendEvent ignored;
    while (backend_->waitEvent(ignored, 0)) {}
    // Without a window manager the focus goes to the window as it is shown; the click follows
    // before the back end reads any of it.
    backend_->showSurface(id, true);
    ASSERT_TRUE(xdotool("mousemove 150 150 click 1"));
    auto events = eventsUntil(
        [](const pm::BackendEvent& e) { return e.type == pm::BackendEvent::Type::MouseUp; });
    ASSERT_FALSE(events.empty()) << "the click did not arrive at all";
    int presses = 0;
    for (const auto& e : events)
        if (e.type == pm::BackendEvent::Type::MouseDown && e.surface == id && e.button == 1)
            ++presses;
    EXPECT_EQ(presses, 1) << "the button press that came with the focus was dropped";
}

// The window manager makes a frame tiny and gives it its size only afterwards.
TEST_P(SdlFullHd, ShowsTheWholePictureOfAWindowThatGrewAfterItsCreation) {
    pm::SurfaceSpec request;
    request.title = "Zarp/2";
    request.x = 4;
    request.y = 824;
    request.width = 1;
    request.height = 1;
    request.resizable = true;
    pm::SurfaceId id = backend_->createSurface(request);
    ASSERT_NE(id, 0u);
    backend_->placeSurface(id, 52, 72, 760, 452);
    backend_->showSurface(id, true);
    backend_->placeSurface(id, 52, 158, 540, 366);
    pm::Framebuffer picture = testPicture(540, 366);
    picture.set(530, 360, 0x00FFFFFF);
    Screenshot shot = presentAndRead(id, picture, 52 + 530, 158 + 360);
    EXPECT_EQ(shot.at(52 + 530, 158 + 360), 0x00FFFFFFu);
    EXPECT_EQ(shot.at(52, 158), 0x000000FFu);
    EXPECT_EQ(shot.at(52 + 539, 158 + 365), 0x00FFFF00u);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SdlFullHd,
    testing::Values(ScreenCase{"a full-HD screen", "1920x1080x24", 96, nullptr, 1920, 1080, 1}),
    [](const testing::TestParamInfo<ScreenCase>&) { return std::string("FullHd"); });

TEST(SdlBackendOpen, FailsWithAReasonWhenThereIsNoDisplay) {
    const char* saved = std::getenv("DISPLAY");
    std::string savedDisplay = saved ? saved : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto backend = pm::createSdlBackend();
    std::string error;
    EXPECT_FALSE(backend->open(error));
    EXPECT_NE(error.find("the video driver x11 does not start ("), std::string::npos) << error;
    EXPECT_GT(error.size(), std::string("the video driver x11 does not start ()").size())
        << "SDL's reason is missing";
    // Without a display nothing can be created, and nothing crashes either.
    pm::SurfaceSpec request;
    request.width = 10;
    request.height = 10;
    EXPECT_EQ(backend->createSurface(request), 0u);
    pm::BackendEvent event;
    EXPECT_FALSE(backend->waitEvent(event, 0));
    backend->present(1, pm::Framebuffer(4, 4));
    if (saved) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

// Without a display and without a driver chosen by name, SDL would fall back to its invisible
// "offscreen" driver and the game would run where nobody can see it.
TEST(SdlBackendOpen, RefusesTheInvisibleFallbackDriverWhenThereIsNoDisplay) {
    const char* saved = std::getenv("DISPLAY");
    std::string savedDisplay = saved ? saved : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    auto backend = pm::createSdlBackend();
    std::string error;
    EXPECT_FALSE(backend->open(error));
    EXPECT_NE(error.find("no display found"), std::string::npos) << error;
    if (saved) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

} // namespace
