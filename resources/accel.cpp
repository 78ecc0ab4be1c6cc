// Accelerator table 1: F1 About, Alt+O Player Options, Alt+F4 Quit, F9 Pass, F2 New Game.
#include "resources/game_resources.h"

static const ACCEL mainAccelEntries[] = {
    {AF_VIRTUALKEY, VK_F1, IDM_ABOUT},         {AF_CHAR | AF_ALT, 'o', IDM_OPTIONS},
    {AF_VIRTUALKEY | AF_ALT, VK_F4, IDM_QUIT}, {AF_VIRTUALKEY, VK_F9, IDM_PASS},
    {AF_VIRTUALKEY, VK_F2, IDM_NEWGAME},
};

const ACCELTABLE mainAccelTable = {mainAccelEntries, COUNT_OF(mainAccelEntries), RESOURCE_CODEPAGE};
