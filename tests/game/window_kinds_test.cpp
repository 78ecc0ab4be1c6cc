// What the game's windows tell the host's window manager they are: the splash a frame without a
// title bar, the dialogs fixed-size dialogs above their owner, the main window a resizable frame.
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
        EXPECT_EQ(request->owner, surfaceOf(frame())) << "Player Options stays above the main window";
        driver().key(VK_ESC);
    });
    runGame();
}

} // namespace
