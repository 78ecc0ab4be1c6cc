// Dialog templates 20 (the splash picture) and 21 (the warning about the strongest level).
#include "resources/template_items.h"

static const DLGITEMTEMPLATE splashControls[] = {
    bitmapStatic<IDB_SPLASH_PICTURE>(101, {11, 6, 358, 152}),
};

const DLGTEMPLATE splashDialog = borderedDialog({4, 51, 381, 165}, splashControls);

static const DLGITEMTEMPLATE warningControls[] = {
    staticText(101,
               "A small warning... It takes a while on a 486DX2 66 for an Impossible computer "
               "player to select a move.  We are currently working on speeding it up.  If you "
               "still want to use them, be prepared for a wait.",
               WRAPPED_TEXT, {21, 63, 251, 32}),
    staticText(102,
               "To disable this warning select preferences from the file menu and check the "
               "disable warning button.",
               WRAPPED_TEXT, {17, 30, 258, 21}),
    bevelButton(DID_OK, "", {188, 10, 43, 20}),
    checkBox(IDC_DISABLE_WARNING, "Disable Warning", {34, 15, 95, 10}),
};

const DLGTEMPLATE warningDialog = titledDialog("Warning", {6, 61, 292, 104}, warningControls);
