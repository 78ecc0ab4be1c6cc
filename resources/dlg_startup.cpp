// Dialog templates 20 (the splash picture) and 21 (the warning about the strongest level).
#include "borctl.h"
#include "resources/game_resources.h"

static const DLGITEMTEMPLATE splashControls[] = {
    {WC_STATIC, 101, TEMPLATE_TEXT("\xFF\x1C\x05"), WS_VISIBLE | WS_GROUP, SS_BITMAP, 11, 6, 358,
     152, 0, nullptr, 0}, // bitmap 1308
};

const DLGTEMPLATE splashDialog = {
    RESOURCE_CODEPAGE,
    0,
    {WC_FRAME, DIALOG_FRAME_ID, NO_TEXT, DIALOG_FRAME_STYLE, DIALOG_FRAME_CLASS_STYLE, 4, 51, 381,
     165, 0, nullptr, 0},
    splashControls,
    COUNT_OF(splashControls),
};

#define WARNING_TEXT_STYLE (WS_VISIBLE | WS_GROUP)
#define WARNING_TEXT_CLASS (SS_TEXT | DT_MNEMONIC | DT_WORDBREAK)

static const DLGITEMTEMPLATE warningControls[] = {
    {WC_STATIC, 101,
     TEMPLATE_TEXT("A small warning... It takes a while on a 486DX2 66 for an Impossible computer "
                   "player to select a move.  We are currently working on speeding it up.  If you "
                   "still want to use them, be prepared for a wait."),
     WARNING_TEXT_STYLE, WARNING_TEXT_CLASS, 21, 63, 251, 32, 0, nullptr, 0},
    {WC_STATIC, 102,
     TEMPLATE_TEXT("To disable this warning select preferences from the file menu and check the "
                   "disable warning button."),
     WARNING_TEXT_STYLE, WARNING_TEXT_CLASS, 17, 30, 258, 21, 0, nullptr, 0},
    {WC_BORBTN, DID_OK, NO_TEXT, WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0, 188, 10, 43, 20, 0, nullptr,
     0},
    {WC_BORCHECK, IDC_DISABLE_WARNING, TEMPLATE_TEXT("Disable Warning"),
     WS_VISIBLE | WS_GROUP | WS_TABSTOP, 1, 34, 15, 95, 10, 0, nullptr, 0},
};

const DLGTEMPLATE warningDialog = TITLED_DIALOG("Warning", 6, 61, 292, 104, warningControls);
