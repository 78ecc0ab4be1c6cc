// Dialog template 14: Player Options (number of players, who moves first, computer strength).
#include "resources/template_items.h"

static const PRESPARAM blackText[] = {{PP_FOREGROUNDCOLOR, 0x000000}};

// The strength buttons are those of resources/strengths.h, strongest at the top.
static const DLGITEMTEMPLATE optionsControls[] = {
    staticText(108, "first move", LEFT_TEXT, {22, 34, 45, 8}, blackText, COUNT_OF(blackText)),
    checkBox(IDC_RED_FIRST, "Red makes", {12, 43, 66, 10}),
    bevelButton(DID_OK, "Sample", {19, 4, 43, 20}),
    bevelButton(DID_CANCEL, "Sample", {120, 4, 43, 20}),
    radioButton(IDC_TWO_PLAYERS, "Two Players", {13, 72, 72, 10}),
    radioButton(IDC_ONE_PLAYER, "One Player", {13, 84, 71, 10}),
    radioButton(IDC_IMPOSSIBLE, "Impossible", {108, 37, 58, 10}),
    radioButton(IDC_EXPERT, "Expert", {108, 52, 50, 10}),
    radioButton(IDC_INTERMEDIATE, "Intermediate", {107, 67, 68, 10}),
    radioButton(IDC_BEGINNER, "Beginner", {107, 82, 50, 10}),
    groupFrame(110, "Computer Player", FRAME_ETCHED, {99, 30, 80, 76}),
    groupFrame(111, "Who's First", FRAME_ETCHED, {7, 30, 85, 35}),
    groupFrame(112, "Number of Players", FRAME_ETCHED, {6, 68, 86, 38}),
};

const DLGTEMPLATE optionsDialog =
    titledDialog("Player Options", {6, 52, 186, 113}, optionsControls);
