// The demonstration dialog of the platform demo: one control of every kind, run modally.
#pragma once

#include "pm.h"

struct DemoDialogChoices {
    bool sound = true;
    bool hints = false;
    int size = 1;    // 0 small, 1 medium, 2 large
    int applied = 0; // times Apply was pressed
};

// Control ids of the demonstration dialog.
enum : USHORT {
    IDC_DEMO_INTRO = 10,
    IDC_DEMO_ICON = 11,
    IDC_DEMO_COLOURED = 12,
    IDC_DEMO_SUMMARY = 13,
    IDC_DEMO_SOUND = 20,
    IDC_DEMO_HINTS = 21,
    IDC_DEMO_SMALL = 30,
    IDC_DEMO_MEDIUM = 31,
    IDC_DEMO_LARGE = 32,
    IDC_DEMO_APPLY = 40
};

extern const DLGTEMPLATE demoDialogTemplate;
// The choices the dialog starts from; OK keeps the dialog's, Cancel the old ones.
extern DemoDialogChoices demoChoices;

MRESULT DemoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Runs the dialog over the owner and answers DID_OK or DID_CANCEL.
ULONG runDemoDialog(HWND owner);
