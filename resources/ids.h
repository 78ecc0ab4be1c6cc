// Resource identifiers: the main frame, menu commands, dialog templates, bitmaps and controls.
#pragma once

// The frame, its menu, its accelerator table and its icon.
#define ID_MAINFRAME 1

// Menu commands
#define IDM_NEWGAME 401
#define IDM_QUIT 403
#define IDM_PASS 404
#define IDM_OPTIONS 405
#define IDM_INSTRUCTIONS 406
#define IDM_ABOUT 407
#define IDM_FILE 408
#define IDM_GAME 409
#define IDM_HELP 410

// Dialog templates
#define IDD_INSTRUCTIONS 13
#define IDD_OPTIONS 14
#define IDD_RED_WINS 15
#define IDD_NOBODY_WINS 16
#define IDD_COMPUTER_PASSES 17
#define IDD_BLUE_WINS 19
#define IDD_SPLASH 20
#define IDD_WARNING 21
#define IDD_ABOUT 22

// Board bitmaps
#define IDB_BLUE_PIECE 301
#define IDB_RED_PIECE 302
#define IDB_BLUE_SELECTED 303
#define IDB_RED_SELECTED 304
#define IDB_SQUARE 309

// Dialog pictures
#define IDB_BLUE_WINS_PICTURE 1305
#define IDB_RED_WINS_PICTURE 1306
#define IDB_NOBODY_WINS_PICTURE 1307
#define IDB_SPLASH_PICTURE 1308

// Dialog controls
#define IDC_NEW_GAME 11
#define IDC_QUIT 12
#define IDC_ONE_PLAYER 100
#define IDC_TWO_PLAYERS 101
#define IDC_BEGINNER 102
#define IDC_INTERMEDIATE 103
#define IDC_EXPERT 104
#define IDC_IMPOSSIBLE 105
#define IDC_RED_FIRST 200
#define IDC_DISABLE_WARNING 201
