// The whole game on the headless back end: a fresh working directory per test, the program's
// state back at zero, and helpers to look at the main window and its board.
#include "game_harness.h"

#include "gpi/paint_target.h"
#include "gpi/text.h"
#include "test_system.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

const char* lookName(CellLook look) {
    switch (look) {
    case CellLook::Empty:
        return "empty";
    case CellLook::Blue:
        return "blue";
    case CellLook::Red:
        return "red";
    case CellLook::BlueMark:
        return "blue-mark";
    case CellLook::RedMark:
        return "red-mark";
    default:
        return "other";
    }
}

void GameTest::restartProgram() {
    driver_.reset();
    driver_ = std::make_unique<pm::HeadlessDriver>();
    resetProgramState();
}

void GameTest::SetUp() {
    restartProgram();
    oldDirectory_ = std::filesystem::current_path().string();
    directory_ = zarp2::test::makeTemporaryFolder("zarp2-game").string();
    std::filesystem::current_path(directory_);
}

void GameTest::TearDown() {
    if (!oldDirectory_.empty()) {
        std::error_code error;
        std::filesystem::current_path(oldDirectory_, error);
        EXPECT_FALSE(error) << error.message();
    }
    if (!directory_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

void GameTest::setProfile(const char* application, const char* key, const char* value) {
    HINI profile = PrfOpenProfile(NULLHANDLE, "zarp2.ini");
    ASSERT_NE(profile, NULLHANDLE);
    PrfWriteProfileString(profile, application, key, value);
    PrfCloseProfile(profile);
}

std::string GameTest::profileValue(const char* application, const char* key) {
    if (!std::filesystem::exists("zarp2.ini")) return "<missing>";
    HINI profile = PrfOpenProfile(NULLHANDLE, "zarp2.ini");
    char buffer[64];
    PrfQueryProfileString(profile, application, key, "<missing>", buffer, sizeof buffer);
    PrfCloseProfile(profile);
    return buffer;
}

void GameTest::presetSettings(int players, bool redFirst, int level) {
    setProfile("Preferences", "Disable warning", "1");
    setProfile("Options", "Number", players == 1 ? "1" : "2");
    setProfile("Options", "Who's first", redFirst ? "1" : "0");
    const char digit[2] = {(char)('0' + level), 0};
    setProfile("Options", "Level", digit);
}

void GameTest::passSplash() {
    then([this] { driver().advance(4000); });
}

void GameTest::runGame() {
    int result = driver().run(programEntry);
    EXPECT_EQ(driver().error(), "");
    EXPECT_EQ(result, 0);
}

HWND GameTest::frame() const { return driver().findWindow("Zarp/2"); }

HWND GameTest::client() const { return WinWindowFromID(frame(), FID_CLIENT); }

uint32_t GameTest::clientPixel(int x, int yDown) const {
    return driver().pixel(client(), x, game.clientHeight - 1 - yDown);
}

CellLook GameTest::cellLook(int column, int row) const {
    const uint32_t middle = cellPixel(column, row, 24, 24);
    const uint32_t corner = cellPixel(column, row, 5, 5);
    if (middle == TILE_FACE && corner == TILE_FACE) return CellLook::Empty;
    if (middle == BLUE_BALL && corner == BLUE_GROUND) return CellLook::Blue;
    if (middle == RED_DISC && corner == RED_GROUND) return CellLook::Red;
    if (middle == BLUE_BALL && corner == BLUE_MARK_GROUND) return CellLook::BlueMark;
    if (middle == 0xFF0000u && corner == RED_MARK_GROUND) return CellLook::RedMark;
    return CellLook::Other;
}

void GameTest::clickClient(int x, int yDown) {
    driver().click(client(), x, game.clientHeight - 1 - yDown);
}

void GameTest::paintOverClient(uint32_t colour) {
    pm::WindowManager* wm = pm::windowManager();
    ASSERT_NE(wm, nullptr);
    pm::Window* top = wm->topLevelOf(client());
    ASSERT_NE(top, nullptr);
    POINTL origin = wm->originInTopLevel(client());
    pm::Framebuffer& fb = top->framebuffer;
    for (int y = 0; y < game.clientHeight; y++)
        for (int x = 0; x < game.clientWidth; x++)
            fb.set(origin.x + x, fb.height() - 1 - (origin.y + y), colour);
}

std::string GameTest::topDialogTitle() const {
    HWND dialog = driver().topDialog();
    if (dialog == NULLHANDLE) return "<none>";
    char title[128] = {};
    WinQueryWindowText(dialog, sizeof title, title);
    return title;
}

void GameTest::setPosition(const char* const rows[7]) {
    game.blueCount = 0;
    game.redCount = 0;
    for (int y = 0; y < 7; y++) {
        for (int x = 0; x < 7; x++) {
            const char c = rows[y][x];
            board[x][y].owner = c == 'B' ? SIDE_BLUE : c == 'R' ? SIDE_RED : SIDE_NONE;
            board[x][y].dirty = 1;
            if (c == 'B') game.blueCount++;
            if (c == 'R') game.redCount++;
        }
    }
    game.selectionActive = 0;
    game.selectionShown = 0;
    WinInvalidateRect(client(), NULL, FALSE);
}

void GameTest::expectPanelText(double factor, const char* text, LONG colour) const {
    const int width = game.clientWidth;
    const int height = game.clientHeight;
    pm::Framebuffer expected(width, height, 0);
    pm::PaintTarget target;
    target.framebuffer = &expected;
    target.clip.push_back(RECTL{0, 0, width, height});
    HPS ps = pm::createPresentationSpace(target);
    FONTMETRICS metrics;
    GpiQueryFontMetrics(ps, sizeof metrics, &metrics);
    const LONG baseline = (LONG)(height - factor * metrics.lMaxBaselineExt);
    GpiSetBackMix(ps, BM_OVERPAINT);
    GpiSetBackColor(ps, CLR_PALEGRAY);
    GpiSetColor(ps, colour);
    const POINTL position = {384, baseline};
    const LONG length = (LONG)std::strlen(text);
    GpiCharStringAt(ps, &position, length, text);
    const int textWidth = GpiQueryTextWidth(ps, length, text);
    pm::destroyPresentationSpace(ps);

    // The opaque box of the text: its full advance, from the lowest descender to the ascender.
    int mismatches = 0;
    for (int y = baseline - pm::fontDescender(); y < baseline + pm::fontAscender(); y++) {
        for (int x = 384; x < 384 + textWidth; x++) {
            const uint32_t want = expected.at(x, height - 1 - y);
            const uint32_t have = driver().pixel(client(), x, y);
            if (want != have && mismatches++ < 3)
                ADD_FAILURE() << "\"" << text << "\" differs at (" << x << ", " << y
                              << "): " << std::hex << have << " instead of " << want;
        }
    }
    EXPECT_EQ(mismatches, 0) << "text \"" << text << "\"";
}

void GameTest::spyOnMessages(pm::MessageSpy spy) { pm::windowManager()->setSpy(std::move(spy)); }

void GameTest::recordMessages() {
    recorded_.clear();
    spyOnMessages([this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, pm::Delivery delivery) {
        recorded_.push_back(spy::Entry{hwnd, msg, delivery == pm::Delivery::Sent, mp1, mp2});
    });
}
