// What reaches the screen and when: Blue's move is shown on its own before the computer
// thinks, and the computer's reply follows in a picture of its own.
#include "game_harness.h"

#include <memory>

namespace {

class PresentationTest : public GameTest {
protected:
    // The main window's picture as the back end was last given it, and how often it was given.
    const pm::HeadlessSurface& shown() const {
        const pm::Window* top = pm::windowManager()->topLevelOf(frame());
        const pm::HeadlessSurface* surface = driver().backend()->surface(top->surface);
        EXPECT_NE(surface, nullptr);
        return *surface;
    }
    // The shown pixel at (dx, dy) from the top-left corner of board cell (column, row).
    uint32_t shownCellPixel(int column, int row, int dx, int dy) const {
        pm::WindowManager* wm = pm::windowManager();
        const pm::Window* top = wm->topLevelOf(client());
        const POINTL origin = wm->originInTopLevel(client());
        const int x = origin.x + 48 * column + dx;
        const int yDown =
            top->framebuffer.height() - (origin.y + game.clientHeight) + 48 * row + dy;
        return shown().presented.at(x, yDown);
    }
    bool shownEqualsPainted() const {
        const pm::Window* top = pm::windowManager()->topLevelOf(frame());
        const pm::Framebuffer& painted = top->framebuffer;
        const pm::Framebuffer& presented = shown().presented;
        if (painted.width() != presented.width() || painted.height() != presented.height())
            return false;
        for (int y = 0; y < painted.height(); y++)
            for (int x = 0; x < painted.width(); x++)
                if (painted.at(x, y) != presented.at(x, y)) return false;
        return true;
    }
};

TEST_F(PresentationTest, BluesMoveIsShownAloneBeforeTheComputerThinks) {
    presetSettings(1);
    passSplash();
    struct AtRequest {
        bool seen = false;
        int presentsSinceClick = 0;
        bool shownIsPainted = false;
        uint32_t blueClone = 0, redCorner = 0;
        int presentCount = 0;
    };
    auto atRequest = std::make_shared<AtRequest>();
    auto beforeClick = std::make_shared<int>(0);
    then([this] { clickCell(0, 0); });
    then([this, atRequest, beforeClick] {
        *beforeClick = shown().presentCount;
        spyOnMessages(
            [this, atRequest, beforeClick](HWND hwnd, ULONG msg, MPARAM, MPARAM, pm::Delivery) {
                if (msg != WM_USER || hwnd != client() || atRequest->seen) return;
                // The computer's move request, before the search has run.
                atRequest->seen = true;
                atRequest->presentCount = shown().presentCount;
                atRequest->presentsSinceClick = shown().presentCount - *beforeClick;
                atRequest->shownIsPainted = shownEqualsPainted();
                atRequest->blueClone = shownCellPixel(1, 1, 24, 24);
                atRequest->redCorner = shownCellPixel(6, 0, 24, 24);
            });
        clickCell(1, 1);
    });
    then([this, atRequest] {
        ASSERT_TRUE(atRequest->seen);
        EXPECT_GE(atRequest->presentsSinceClick, 1) << "Blue's move was presented on its own";
        EXPECT_TRUE(atRequest->shownIsPainted) << "the screen showed everything painted so far";
        EXPECT_EQ(atRequest->blueClone, BLUE_BALL);
        EXPECT_EQ(atRequest->redCorner, RED_DISC);
        // Red has answered since, and its move reached the screen in a picture of its own.
        EXPECT_EQ(game.turn, SIDE_BLUE);
        EXPECT_GT(game.redCount + game.blueCount, 5);
        EXPECT_GT(shown().presentCount, atRequest->presentCount);
        EXPECT_TRUE(shownEqualsPainted());
    });
    runGame();
}

} // namespace
