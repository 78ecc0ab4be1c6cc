// The program's resource data: menu, accelerator table, dialog templates and embedded pictures.
#pragma once

#include "pmwin.h"
#include "resources/ids.h"

extern const MENUTEMPLATE mainMenu;
extern const ACCELTABLE mainAccelTable;

extern const DLGTEMPLATE instructionsDialog;   // 13
extern const DLGTEMPLATE optionsDialog;        // 14
extern const DLGTEMPLATE redWinsDialog;        // 15
extern const DLGTEMPLATE nobodyWinsDialog;     // 16
extern const DLGTEMPLATE computerPassesDialog; // 17
extern const DLGTEMPLATE blueWinsDialog;       // 19
extern const DLGTEMPLATE splashDialog;         // 20
extern const DLGTEMPLATE warningDialog;        // 21
extern const DLGTEMPLATE aboutDialog;          // 22

// Pictures bound in by the build from resources/images/<name>.bmp.
#define ZARP2_PICTURE(name)                                                                        \
    extern const unsigned char resource_##name[];                                                  \
    extern const unsigned int resource_##name##_size;
ZARP2_PICTURE(square)
ZARP2_PICTURE(blue_piece)
ZARP2_PICTURE(red_piece)
ZARP2_PICTURE(blue_selected)
ZARP2_PICTURE(red_selected)
ZARP2_PICTURE(icon)
ZARP2_PICTURE(blue_wins)
ZARP2_PICTURE(red_wins)
ZARP2_PICTURE(nobody_wins)
ZARP2_PICTURE(splash)
#undef ZARP2_PICTURE

// The code page of every text the program's resources hold.
#define RESOURCE_CODEPAGE 437

#define COUNT_OF(array) ((USHORT)(sizeof(array) / sizeof((array)[0])))
