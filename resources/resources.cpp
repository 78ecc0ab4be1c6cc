// The program's resource table: menu, accelerators, icon, dialog templates and bitmaps by id.
#include "pmres.h"
#include "resources/game_resources.h"

#define PICTURE(type, id, name)                                                                    \
    { type, id, resource_##name, resource_##name##_size }
#define TEMPLATE(type, id, data)                                                                   \
    { type, id, &data, 0 }

static const RESOURCE programResourceItems[] = {
    TEMPLATE(RT_MENU, ID_MAINFRAME, mainMenu),
    TEMPLATE(RT_ACCELTABLE, ID_MAINFRAME, mainAccelTable),
    PICTURE(RT_POINTER, ID_MAINFRAME, icon),
    TEMPLATE(RT_DIALOG, IDD_INSTRUCTIONS, instructionsDialog),
    TEMPLATE(RT_DIALOG, IDD_OPTIONS, optionsDialog),
    TEMPLATE(RT_DIALOG, IDD_RED_WINS, redWinsDialog),
    TEMPLATE(RT_DIALOG, IDD_NOBODY_WINS, nobodyWinsDialog),
    TEMPLATE(RT_DIALOG, IDD_COMPUTER_PASSES, computerPassesDialog),
    TEMPLATE(RT_DIALOG, IDD_BLUE_WINS, blueWinsDialog),
    TEMPLATE(RT_DIALOG, IDD_SPLASH, splashDialog),
    TEMPLATE(RT_DIALOG, IDD_WARNING, warningDialog),
    TEMPLATE(RT_DIALOG, IDD_ABOUT, aboutDialog),
    PICTURE(RT_BITMAP, IDB_BLUE_PIECE, blue_piece),
    PICTURE(RT_BITMAP, IDB_RED_PIECE, red_piece),
    PICTURE(RT_BITMAP, IDB_BLUE_SELECTED, blue_selected),
    PICTURE(RT_BITMAP, IDB_RED_SELECTED, red_selected),
    PICTURE(RT_BITMAP, IDB_SQUARE, square),
    PICTURE(RT_BITMAP, IDB_BLUE_WINS_PICTURE, blue_wins),
    PICTURE(RT_BITMAP, IDB_RED_WINS_PICTURE, red_wins),
    PICTURE(RT_BITMAP, IDB_NOBODY_WINS_PICTURE, nobody_wins),
    PICTURE(RT_BITMAP, IDB_SPLASH_PICTURE, splash),
};

extern const RESOURCETABLE programResources;
const RESOURCETABLE programResources = {programResourceItems, COUNT_OF(programResourceItems)};
