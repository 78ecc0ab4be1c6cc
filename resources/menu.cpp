// Menu 1 of the main frame: File, Game and Help with their items and accelerator texts.
#include "resources/game_resources.h"

static const MENUITEMTEMPLATE mainMenuItems[] = {
    {0, "~File", IDM_FILE, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~New Game\tF2", IDM_NEWGAME, MIS_TEXT, 0},
    {1, nullptr, MIT_NONE, MIS_SEPARATOR, MIA_DISABLED},
    {1, "~Quit\tAlt+F4", IDM_QUIT, MIS_TEXT, 0},
    {0, "~Game", IDM_GAME, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Pass\tF9", IDM_PASS, MIS_TEXT, 0},
    {1, "Player ~Options...\tAlt+O", IDM_OPTIONS, MIS_TEXT, 0},
    {0, "~Help", IDM_HELP, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "Instructions...", IDM_INSTRUCTIONS, MIS_TEXT, 0},
    {1, "~About...\tF1", IDM_ABOUT, MIS_TEXT, 0},
};

const MENUTEMPLATE mainMenu = {mainMenuItems, COUNT_OF(mainMenuItems), RESOURCE_CODEPAGE};
