// Dialog templates 15, 16 and 19 (the winner dialogs) and 17 (the computer passes).
#include "borctl.h"
#include "resources/game_resources.h"

// The winner dialogs share one layout; only the picture static differs.
#define WINNER_CONTROLS(pictureText)                                                               \
    {WC_BUTTON, IDC_NEW_GAME, TEMPLATE_TEXT("New Game"), WS_VISIBLE | WS_TABSTOP,                  \
     BS_PUSHBUTTON | BS_DEFAULT, 14, 8, 51, 14, 0, nullptr, 0},                                    \
        {WC_BUTTON, IDC_QUIT, TEMPLATE_TEXT("Quit"), WS_VISIBLE | WS_TABSTOP, BS_PUSHBUTTON, 86, 8, \
         51, 14, 0, nullptr, 0},                                                                   \
        {WC_STATIC, 100, TEMPLATE_TEXT(pictureText), WS_VISIBLE | WS_GROUP, SS_BITMAP, 9, 34, 136, \
         52, 0, nullptr, 0},

// Picture statics name their bitmap as 0xFF and the 16-bit id, low byte first.
static const DLGITEMTEMPLATE blueWinsControls[] = {WINNER_CONTROLS("\xFF\x19\x05")}; // 1305
static const DLGITEMTEMPLATE redWinsControls[] = {WINNER_CONTROLS("\xFF\x1A\x05")};  // 1306
static const DLGITEMTEMPLATE nobodyWinsControls[] = {WINNER_CONTROLS("\xFF\x1B\x05")}; // 1307

#define WINNER_DIALOG(title, controls) TITLED_DIALOG(title, 46, 70, 155, 91, controls)

const DLGTEMPLATE blueWinsDialog = WINNER_DIALOG("Blue Wins!!!!!!", blueWinsControls);
const DLGTEMPLATE redWinsDialog = WINNER_DIALOG("Red Wins!!!!!!", redWinsControls);
const DLGTEMPLATE nobodyWinsDialog = WINNER_DIALOG("Nobody Wins :(", nobodyWinsControls);

static const DLGITEMTEMPLATE computerPassesControls[] = {
    {WC_STATIC, 101, TEMPLATE_TEXT("The Computer is passing"), WS_VISIBLE | WS_GROUP,
     SS_TEXT | DT_CENTER | DT_MNEMONIC | DT_WORDBREAK, 38, 46, 69, 22, 0, nullptr, 0},
    {WC_BORBTN, DID_OK, TEMPLATE_TEXT("Sample"), WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0, 51, 11, 43,
     20, 0, nullptr, 0},
    {WC_BORSHADE, 102, NO_TEXT, WS_VISIBLE | WS_GROUP, 0x8001, 12, 39, 121, 36, 0, nullptr, 0},
};

const DLGTEMPLATE computerPassesDialog =
    TITLED_DIALOG("No More Moves", 56, 81, 144, 82, computerPassesControls);
