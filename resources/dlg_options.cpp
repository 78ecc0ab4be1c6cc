// Dialog template 14: Player Options (number of players, who moves first, computer strength).
#include "borctl.h"
#include "resources/game_resources.h"

static const PRESPARAM blackText[] = {{PP_FOREGROUNDCOLOR, 0x000000}};

#define OPTION_TABSTOP (WS_VISIBLE | WS_GROUP | WS_TABSTOP)
#define SHADE_STYLE (WS_VISIBLE | WS_GROUP)

static const DLGITEMTEMPLATE optionsControls[] = {
    {WC_STATIC, 108, TEMPLATE_TEXT("first move"), WS_VISIBLE | WS_GROUP, SS_TEXT | DT_MNEMONIC,
     22, 34, 45, 8, 0, blackText, COUNT_OF(blackText)},
    {WC_BORCHECK, IDC_RED_FIRST, TEMPLATE_TEXT("Red makes"), OPTION_TABSTOP, 1, 12, 43, 66, 10, 0,
     nullptr, 0},
    {WC_BORBTN, DID_OK, TEMPLATE_TEXT("Sample"), OPTION_TABSTOP, 0, 19, 4, 43, 20, 0, nullptr, 0},
    {WC_BORBTN, DID_CANCEL, TEMPLATE_TEXT("Sample"), OPTION_TABSTOP, 0, 120, 4, 43, 20, 0, nullptr,
     0},
    {WC_BORRADIO, IDC_TWO_PLAYERS, TEMPLATE_TEXT("Two Players"), OPTION_TABSTOP, 3, 13, 72, 72, 10,
     0, nullptr, 0},
    {WC_BORRADIO, IDC_ONE_PLAYER, TEMPLATE_TEXT("One Player"), OPTION_TABSTOP, 3, 13, 84, 71, 10, 0,
     nullptr, 0},
    {WC_BORRADIO, IDC_IMPOSSIBLE, TEMPLATE_TEXT("Impossible"), OPTION_TABSTOP, 3, 108, 37, 58, 10,
     0, nullptr, 0},
    {WC_BORRADIO, IDC_EXPERT, TEMPLATE_TEXT("Expert"), OPTION_TABSTOP, 3, 108, 52, 50, 10, 0,
     nullptr, 0},
    {WC_BORRADIO, IDC_INTERMEDIATE, TEMPLATE_TEXT("Intermediate"), OPTION_TABSTOP, 3, 107, 67, 68,
     10, 0, nullptr, 0},
    {WC_BORRADIO, IDC_BEGINNER, TEMPLATE_TEXT("Beginner"), OPTION_TABSTOP, 3, 107, 82, 50, 10, 0,
     nullptr, 0},
    {WC_BORSHADE, 110, TEMPLATE_TEXT("Computer Player"), SHADE_STYLE, 0x8001, 99, 30, 80, 76, 0,
     nullptr, 0},
    {WC_BORSHADE, 111, TEMPLATE_TEXT("Who's First"), SHADE_STYLE, 0x8001, 7, 30, 85, 35, 0, nullptr,
     0},
    {WC_BORSHADE, 112, TEMPLATE_TEXT("Number of Players"), SHADE_STYLE, 0x8001, 6, 68, 86, 38, 0,
     nullptr, 0},
};

const DLGTEMPLATE optionsDialog =
    TITLED_DIALOG("Player Options", 6, 52, 186, 113, optionsControls);
