// Dialog templates 15, 16 and 19 (the winner dialogs) and 17 (the computer passes).
#include "resources/template_items.h"

// The winner dialogs share one layout; only their picture differs.
template <USHORT PictureId>
constexpr DLGITEMTEMPLATE winnerControls[] = {
    pushButton(IDC_NEW_GAME, "New Game", {14, 8, 51, 14}, BS_DEFAULT),
    pushButton(IDC_QUIT, "Quit", {86, 8, 51, 14}),
    bitmapStatic<PictureId>(100, {9, 34, 136, 52}),
};

constexpr Box WINNER_FRAME = {46, 70, 155, 91};

const DLGTEMPLATE blueWinsDialog =
    titledDialog("Blue Wins!!!!!!", WINNER_FRAME, winnerControls<IDB_BLUE_WINS_PICTURE>);
const DLGTEMPLATE redWinsDialog =
    titledDialog("Red Wins!!!!!!", WINNER_FRAME, winnerControls<IDB_RED_WINS_PICTURE>);
const DLGTEMPLATE nobodyWinsDialog =
    titledDialog("Nobody Wins :(", WINNER_FRAME, winnerControls<IDB_NOBODY_WINS_PICTURE>);

static const DLGITEMTEMPLATE computerPassesControls[] = {
    staticText(101, "The Computer is passing", CENTRED_WRAPPED_TEXT, {38, 46, 69, 22}),
    bevelButton(DID_OK, "Sample", {51, 11, 43, 20}),
    groupFrame(102, "", FRAME_ETCHED, {12, 39, 121, 36}),
};

const DLGTEMPLATE computerPassesDialog =
    titledDialog("No More Moves", {56, 81, 144, 82}, computerPassesControls);
