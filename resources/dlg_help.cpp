// Dialog templates 13 (the instructions) and 22 (the about box with its credits).
#include "borctl.h"
#include "resources/game_resources.h"

#define TEXT_STYLE (WS_VISIBLE | WS_GROUP)
#define LEFT_TEXT (SS_TEXT | DT_MNEMONIC)
#define WRAPPED_TEXT (SS_TEXT | DT_MNEMONIC | DT_WORDBREAK)

static const DLGITEMTEMPLATE instructionsControls[] = {
    {WC_STATIC, 102, TEMPLATE_TEXT("Click on a piece then click on the square you want to move it to"),
     TEXT_STYLE, WRAPPED_TEXT, 24, 169, 244, 19, 0, nullptr, 0},
    {WC_STATIC, 103, TEMPLATE_TEXT("Use the Pass option if you have no moves left"), TEXT_STYLE,
     WRAPPED_TEXT, 24, 157, 216, 8, 0, nullptr, 0},
    {WC_STATIC, 105, TEMPLATE_TEXT("- You may move onto any unoccupied square"), TEXT_STYLE,
     LEFT_TEXT, 24, 125, 228, 12, 0, nullptr, 0},
    {WC_STATIC, 106,
     TEMPLATE_TEXT("- You may move into any of the 8 surrounding blocks.  When you do the original "
                   "will remain and a new piece will be placed down"),
     TEXT_STYLE, WRAPPED_TEXT, 24, 97, 236, 24, 0, nullptr, 0},
    {WC_STATIC, 107,
     TEMPLATE_TEXT("- You may move into any of the 12 surrounding blocks that are one space away.  "
                   "When you do the original is removed."),
     TEXT_STYLE, WRAPPED_TEXT, 24, 69, 244, 24, 0, nullptr, 0},
    {WC_STATIC, 109, TEMPLATE_TEXT("- The person with the most pieces when the board is full"),
     TEXT_STYLE, LEFT_TEXT, 20, 44, 252, 9, 0, nullptr, 0},
    {WC_STATIC, 110, TEMPLATE_TEXT("- When one person has no pieces left"), TEXT_STYLE, LEFT_TEXT,
     20, 32, 164, 8, 0, nullptr, 0},
    {WC_BORBTN, DID_OK, TEMPLATE_TEXT("Sample"), WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0, 119, 4, 43,
     20, 0, nullptr, 0},
    {WC_BORSHADE, 111, TEMPLATE_TEXT("Instructions"), WS_VISIBLE | WS_GROUP, 0x8001, 9, 154, 268,
     47, 0, nullptr, 0},
    {WC_BORSHADE, 112, TEMPLATE_TEXT("Rules of Movement"), WS_VISIBLE | WS_GROUP, 0x8001, 8, 68,
     270, 81, 0, nullptr, 0},
    {WC_BORSHADE, 113, TEMPLATE_TEXT("How to Win"), WS_VISIBLE | WS_GROUP, 0x8001, 8, 29, 270, 35,
     0, nullptr, 0},
};

const DLGTEMPLATE instructionsDialog =
    TITLED_DIALOG("Instructions", 13, 28, 286, 208, instructionsControls);

// The credits name the project's team only. The caption "Game Design" stands once, above the two
// names of its block: copies of it laid over the names would only smear them. Of its two copies
// at the top of the block, the one kept (103) is the one centred over the names; the other
// (102) stood 7 dialog units to the left of them.
#define CENTRED (SS_TEXT | DT_CENTER | DT_MNEMONIC)
#define FIRST_DESIGNER "The Zarp/2 Team"
#define SECOND_DESIGNER "Zarp/2 Contributors"

static const DLGITEMTEMPLATE aboutControls[] = {
    {WC_STATIC, 101, TEMPLATE_TEXT("Zarp/2 v1.02"), TEXT_STYLE, WRAPPED_TEXT, 50, 184, 164, 16, 0,
     nullptr, 0},
    {WC_STATIC, 103, TEMPLATE_TEXT("Game Design"), TEXT_STYLE, CENTRED, 67, 168, 108, 8, 0, nullptr,
     0},
    {WC_STATIC, 105, TEMPLATE_TEXT(FIRST_DESIGNER), TEXT_STYLE, CENTRED, 51, 152, 140, 8, 0,
     nullptr, 0},
    {WC_STATIC, 107, TEMPLATE_TEXT(SECOND_DESIGNER), TEXT_STYLE, CENTRED, 67, 136, 108, 8, 0,
     nullptr, 0},
    {WC_STATIC, 108, TEMPLATE_TEXT("Ported to this desktop by"), TEXT_STYLE, CENTRED, 31, 112, 180,
     10, 0, nullptr, 0},
    {WC_STATIC, 109, TEMPLATE_TEXT(FIRST_DESIGNER), TEXT_STYLE, CENTRED, 53, 102, 136, 8, 0,
     nullptr, 0},
    {WC_STATIC, 110, TEMPLATE_TEXT("Artificial Intelligence"), TEXT_STYLE, CENTRED, 60, 80, 122, 7,
     0, nullptr, 0},
    {WC_STATIC, 111, TEMPLATE_TEXT(SECOND_DESIGNER), TEXT_STYLE, CENTRED, 63, 67, 117, 8, 0,
     nullptr, 0},
    {WC_STATIC, 112, TEMPLATE_TEXT("First version written by"), TEXT_STYLE, CENTRED, 31, 44, 180,
     10, 0, nullptr, 0},
    {WC_STATIC, 113, TEMPLATE_TEXT(FIRST_DESIGNER), TEXT_STYLE, CENTRED, 53, 33, 136, 9, 0, nullptr,
     0},
    {WC_STATIC, 150, TEMPLATE_TEXT("\xFF\x01\x00"), WS_VISIBLE, SS_ICON, 16, 184, 24, 16, 0, nullptr,
     0}, // icon 1
    {WC_BORBTN, DID_OK, TEMPLATE_TEXT("Sample"), WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0, 105, 3, 43,
     20, 0, nullptr, 0},
    {WC_BORSHADE, 118, NO_TEXT, WS_VISIBLE | WS_GROUP, 1, 24, 131, 195, 48, 0, nullptr, 0},
    {WC_BORSHADE, 115, NO_TEXT, WS_VISIBLE | WS_GROUP, 1, 23, 99, 196, 29, 0, nullptr, 0},
    {WC_BORSHADE, 116, NO_TEXT, WS_VISIBLE | WS_GROUP, 1, 22, 65, 198, 25, 0, nullptr, 0},
    {WC_BORSHADE, 114, NO_TEXT, WS_VISIBLE | WS_GROUP, 0x8001, 22, 29, 199, 32, 0, nullptr, 0},
};

const DLGTEMPLATE aboutDialog = TITLED_DIALOG("About...", 31, 64, 242, 206, aboutControls);
