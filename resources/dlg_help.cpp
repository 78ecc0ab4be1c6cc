// Dialog templates 13 (the instructions) and 22 (the about box with its credits).
#include "resources/template_items.h"

static const DLGITEMTEMPLATE instructionsControls[] = {
    staticText(102, "Click on a piece then click on the square you want to move it to",
               WRAPPED_TEXT, {24, 169, 244, 19}),
    staticText(103, "Use the Pass option if you have no moves left", WRAPPED_TEXT,
               {24, 157, 216, 8}),
    staticText(105, "- You may move onto any unoccupied square", LEFT_TEXT, {24, 125, 228, 12}),
    staticText(106,
               "- You may move into any of the 8 surrounding blocks.  When you do the original "
               "will remain and a new piece will be placed down",
               WRAPPED_TEXT, {24, 97, 236, 24}),
    staticText(107,
               "- You may move into any of the 12 surrounding blocks that are one space away.  "
               "When you do the original is removed.",
               WRAPPED_TEXT, {24, 69, 244, 24}),
    staticText(109, "- The person with the most pieces when the board is full", LEFT_TEXT,
               {20, 44, 252, 9}),
    staticText(110, "- When one person has no pieces left", LEFT_TEXT, {20, 32, 164, 8}),
    bevelButton(DID_OK, "Sample", {119, 4, 43, 20}),
    groupFrame(111, "Instructions", FRAME_ETCHED, {9, 154, 268, 47}),
    groupFrame(112, "Rules of Movement", FRAME_ETCHED, {8, 68, 270, 81}),
    groupFrame(113, "How to Win", FRAME_ETCHED, {8, 29, 270, 35}),
};

const DLGTEMPLATE instructionsDialog =
    titledDialog("Instructions", {13, 28, 286, 208}, instructionsControls);

// The credits name the project's team only. The caption "Game Design" stands once, above the two
// names of its block: copies of it laid over the names would only smear them. Of its two copies
// at the top of the block, the one kept (103) is the one centred over the names; the other
// (102) stood 7 dialog units to the left of them.
#define FIRST_DESIGNER "The Zarp/2 Team"
#define SECOND_DESIGNER "Zarp/2 Contributors"

static const DLGITEMTEMPLATE aboutControls[] = {
    staticText(101, "Zarp/2 v1.02", WRAPPED_TEXT, {50, 184, 164, 16}),
    staticText(103, "Game Design", CENTRED_TEXT, {67, 168, 108, 8}),
    staticText(105, FIRST_DESIGNER, CENTRED_TEXT, {51, 152, 140, 8}),
    staticText(107, SECOND_DESIGNER, CENTRED_TEXT, {67, 136, 108, 8}),
    staticText(108, "Ported to this desktop by", CENTRED_TEXT, {31, 112, 180, 10}),
    staticText(109, FIRST_DESIGNER, CENTRED_TEXT, {53, 102, 136, 8}),
    staticText(110, "Artificial Intelligence", CENTRED_TEXT, {60, 80, 122, 7}),
    staticText(111, SECOND_DESIGNER, CENTRED_TEXT, {63, 67, 117, 8}),
    staticText(112, "First version written by", CENTRED_TEXT, {31, 44, 180, 10}),
    staticText(113, FIRST_DESIGNER, CENTRED_TEXT, {53, 33, 136, 9}),
    iconStatic<ID_MAINFRAME>(150, {16, 184, 24, 16}),
    bevelButton(DID_OK, "Sample", {105, 3, 43, 20}),
    groupFrame(118, "", FRAME_RECESSED, {24, 131, 195, 48}),
    groupFrame(115, "", FRAME_RECESSED, {23, 99, 196, 29}),
    groupFrame(116, "", FRAME_RECESSED, {22, 65, 198, 25}),
    groupFrame(114, "", FRAME_ETCHED, {22, 29, 199, 32}),
};

const DLGTEMPLATE aboutDialog = titledDialog("About...", {31, 64, 242, 206}, aboutControls);
