// The list of strengths against everything that names them: its buttons in Player Options, and
// each strength with each other option chosen there, saved and read back at the next start.
#include "game_harness.h"
#include "resources/game_resources.h"
#include "resources/strengths.h"

#include <cstring>
#include <string_view>

namespace {

const DLGITEMTEMPLATE* templateControl(const DLGTEMPLATE& dialog, USHORT id) {
    for (USHORT i = 0; i < dialog.controlCount; i++)
        if (dialog.controls[i].id == id) return &dialog.controls[i];
    return nullptr;
}

bool inside(const DLGITEMTEMPLATE& inner, const DLGITEMTEMPLATE& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

constexpr USHORT COMPUTER_PLAYER_FRAME = 110;

TEST(Strengths, EachHasItsButtonInPlayerOptionsAndNoButtonIsLeftOut) {
    const DLGITEMTEMPLATE* frame = templateControl(optionsDialog, COMPUTER_PLAYER_FRAME);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::string_view(frame->text, frame->textLength), "Computer Player");
    for (const Strength& strength : STRENGTHS) {
        SCOPED_TRACE(std::string(strength.name));
        const DLGITEMTEMPLATE* button = templateControl(optionsDialog, strength.controlId);
        ASSERT_NE(button, nullptr) << "no button for the strength";
        EXPECT_STREQ(button->className, WC_BORRADIO);
        EXPECT_EQ(std::string_view(button->text, button->textLength), strength.name);
        EXPECT_TRUE(inside(*button, *frame)) << "outside the Computer Player frame";
    }
    // Every radio button of the dialog is a player button or one of the strengths.
    int strengthButtons = 0;
    for (USHORT i = 0; i < optionsDialog.controlCount; i++) {
        const DLGITEMTEMPLATE& control = optionsDialog.controls[i];
        if (std::strcmp(control.className, WC_BORRADIO) != 0) continue;
        if (control.id == IDC_ONE_PLAYER || control.id == IDC_TWO_PLAYERS) continue;
        EXPECT_GE(strengthOfControl(control.id), 0)
            << "radio button " << control.id << " ("
            << std::string_view(control.text, control.textLength) << ") is no strength";
        strengthButtons++;
    }
    EXPECT_EQ(strengthButtons, STRENGTH_COUNT);
}

class StrengthsThroughPlayerOptions : public GameTest {
protected:
    HWND options() const { return driver().findWindow("Player Options"); }
    bool checked(ULONG id) const {
        return WinSendDlgItemMsg(options(), id, BM_QUERYCHECK, 0, 0) != 0;
    }
};

// Each strength with each number of players and each first side: chosen in the dialog (the
// strength while one player is checked, since two players disable the strengths), saved by OK,
// and shown again by the dialog of the next start.
TEST_F(StrengthsThroughPlayerOptions, EveryChoiceIsSavedAndComesBackAtTheNextStart) {
    for (int16_t level = 0; level < STRENGTH_COUNT; level++)
        for (int players = 1; players <= 2; players++)
            for (bool redFirst : {false, true}) {
                SCOPED_TRACE(testing::Message() << STRENGTHS[level].name << ", " << players
                                                << " players, Red first " << redFirst);
                restartProgram();
                // Start from the choice furthest from the one made.
                presetSettings(3 - players, !redFirst, level == 0 ? STRENGTH_COUNT - 1 : 0);
                passSplash();
                then([this] { driver().typeChar('o', KC_ALT); });
                then([this, level, players] {
                    ASSERT_NE(options(), NULLHANDLE);
                    driver().clickControl(options(), IDC_ONE_PLAYER);
                    driver().clickControl(options(), STRENGTHS[level].controlId);
                    driver().clickControl(options(), IDC_RED_FIRST); // the other way round
                    if (players == 2) driver().clickControl(options(), IDC_TWO_PLAYERS);
                });
                then([this] { driver().clickControl(options(), DID_OK); });
                then([this] { EXPECT_EQ(options(), NULLHANDLE); });
                runGame();
                EXPECT_EQ(profileValue("Options", "Level"), std::string(1, char('0' + level)));

                restartProgram();
                passSplash();
                then([this] { driver().typeChar('o', KC_ALT); });
                then([this, level, players, redFirst] {
                    EXPECT_EQ(game.level, level);
                    EXPECT_EQ(game.playerCount, players);
                    EXPECT_EQ(game.redMovesFirst, redFirst ? 1 : 0);
                    ASSERT_NE(options(), NULLHANDLE);
                    for (int16_t other = 0; other < STRENGTH_COUNT; other++)
                        EXPECT_EQ(checked(STRENGTHS[other].controlId), other == level)
                            << STRENGTHS[other].name;
                    EXPECT_EQ(checked(IDC_ONE_PLAYER), players == 1);
                    EXPECT_EQ(checked(IDC_TWO_PLAYERS), players == 2);
                    EXPECT_EQ(checked(IDC_RED_FIRST), redFirst);
                    driver().key(VK_ESC);
                });
                runGame();
            }
}

} // namespace
