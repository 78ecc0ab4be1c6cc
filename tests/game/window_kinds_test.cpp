// What the game's windows tell the host's window manager they are (the splash a frame without a
// title bar, the dialogs fixed-size dialogs above their owner, the main window a resizable frame),
// and a modal dialog that comes back to the top when its disabled owner is clicked or activated.
#include "game_harness.h"

namespace {

class WindowKindsTest : public GameTest {
protected:
    // What the back end was asked for when the window's surface was made.
    const pm::SurfaceSpec* requestOf(HWND hwnd) const {
        pm::Window* w = pm::windowManager()->find(hwnd);
        if (!w || !w->surface) return nullptr;
        const pm::HeadlessSurface* surface = driver().backend()->surface(w->surface);
        return surface ? &surface->request : nullptr;
    }
    pm::SurfaceId surfaceOf(HWND hwnd) const {
        pm::Window* w = pm::windowManager()->find(hwnd);
        return w ? w->surface : 0;
    }
};

TEST_F(WindowKindsTest, EachStartUpWindowAndDialogIsRequestedAsWhatItIs) {
    setProfile("Preferences", "Disable warning", "0");
    then([this] {
        const pm::SurfaceSpec* splash = requestOf(driver().topDialog());
        ASSERT_NE(splash, nullptr) << "the splash is on the screen";
        EXPECT_EQ(splash->kind, pm::SurfaceKind::Untitled);
        EXPECT_FALSE(splash->resizable);
        driver().advance(4000);
    });
    then([this] {
        const pm::SurfaceSpec* warning = requestOf(driver().findWindow("Warning"));
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->kind, pm::SurfaceKind::Dialog);
        EXPECT_FALSE(warning->resizable);
        driver().key(VK_NEWLINE);
    });
    then([this] {
        const pm::SurfaceSpec* main = requestOf(frame());
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->kind, pm::SurfaceKind::Frame);
        EXPECT_TRUE(main->resizable);
        driver().typeChar('o', KC_ALT);
    });
    then([this] {
        HWND options = driver().findWindow("Player Options");
        const pm::SurfaceSpec* request = requestOf(options);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->kind, pm::SurfaceKind::Dialog);
        EXPECT_FALSE(request->resizable);
        EXPECT_EQ(request->owner, surfaceOf(frame()))
            << "Player Options stays above the main window";
        driver().key(VK_ESC);
    });
    runGame();
}

TEST_F(WindowKindsTest, ClickingOrActivatingTheDisabledMainWindowBringsTheModalDialogBack) {
    presetSettings(2);
    passSplash();
    then([this] { driver().typeChar('o', KC_ALT); });
    HWND options = NULLHANDLE;
    int raisedBefore = 0;
    auto expectOptionsOnTop = [&](const char* after) {
        std::vector<HWND> tops = pm::windowManager()->topLevelWindows();
        ASSERT_FALSE(tops.empty());
        EXPECT_EQ(tops.back(), options) << "Player Options is the topmost window after " << after;
        EXPECT_EQ(pm::windowManager()->activeWindow(), options) << after;
        const pm::HeadlessSurface* surface = driver().backend()->surface(surfaceOf(options));
        ASSERT_NE(surface, nullptr);
        EXPECT_GT(surface->raisedCount, raisedBefore)
            << "the host was asked to raise it after " << after;
        raisedBefore = surface->raisedCount;
    };
    then([&, this] {
        options = driver().findWindow("Player Options");
        ASSERT_NE(options, NULLHANDLE);
        raisedBefore = driver().backend()->surface(surfaceOf(options))->raisedCount;
        // The host's window manager hands the main window the focus (the user clicked its title).
        pm::BackendEvent focus;
        focus.type = pm::BackendEvent::Type::FocusGained;
        focus.surface = surfaceOf(frame());
        driver().backend()->queueEvent(focus);
    });
    then([&, this] {
        expectOptionsOnTop("the main window was activated");
        clickCell(2, 2);
    });
    then([&, this] {
        expectOptionsOnTop("a click on the board");
        EXPECT_STREQ(lookName(cellLook(0, 0)), lookName(CellLook::Blue)) << "the click did nothing";
        EXPECT_EQ(game.blueCount, 2);
        driver().key(VK_ESC);
    });
    then([this] { EXPECT_EQ(driver().findWindow("Player Options"), NULLHANDLE); });
    runGame();
}

} // namespace
