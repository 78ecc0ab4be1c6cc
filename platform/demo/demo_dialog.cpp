// The demonstration dialog: texts, an icon, check boxes and radio buttons that the procedure
// checks itself, group frames, a default push button and the library's OK and Cancel buttons.
#include "demo_dialog.h"

#include <cstdio>

DemoDialogChoices demoChoices;

namespace {

DemoDialogChoices working; // the choices while the dialog is open

const PRESPARAM darkBlueText[] = {{PP_FOREGROUNDCOLOR, 0x000080}};

#define TEXT(s) s, sizeof(s) - 1
#define TABSTOP (WS_VISIBLE | WS_GROUP | WS_TABSTOP)
const DLGITEMTEMPLATE demoControls[] = {
    {WC_STATIC, IDC_DEMO_INTRO,
     TEXT("Every control of the dialog manager. Try the mouse, Tab, Space, Enter and Esc."),
     WS_VISIBLE | WS_GROUP, SS_TEXT | DT_CENTER | DT_WORDBREAK | DT_MNEMONIC, 10, 122, 200, 18, 0,
     nullptr, 0},
    {WC_STATIC, IDC_DEMO_ICON, "\xFF\x01\x00", 3, WS_VISIBLE, SS_ICON, 12, 100, 20, 16, 0, nullptr,
     0},
    {WC_STATIC, IDC_DEMO_COLOURED, TEXT("Text in a colour of its own"), WS_VISIBLE | WS_GROUP,
     SS_TEXT | DT_MNEMONIC, 36, 104, 140, 8, 0, darkBlueText, 1},
    {WC_BORCHECK, IDC_DEMO_SOUND, TEXT("~Sound"), TABSTOP, 1, 16, 76, 70, 10, 0, nullptr, 0},
    {WC_BORCHECK, IDC_DEMO_HINTS, TEXT("~Hints"), TABSTOP, 1, 16, 62, 70, 10, 0, nullptr, 0},
    {WC_BORRADIO, IDC_DEMO_SMALL, TEXT("Small"), TABSTOP, 3, 120, 78, 60, 10, 0, nullptr, 0},
    {WC_BORRADIO, IDC_DEMO_MEDIUM, TEXT("Medium"), TABSTOP, 3, 120, 66, 60, 10, 0, nullptr, 0},
    {WC_BORRADIO, IDC_DEMO_LARGE, TEXT("Large"), TABSTOP, 3, 120, 54, 60, 10, 0, nullptr, 0},
    {WC_STATIC, IDC_DEMO_SUMMARY, TEXT("Nothing applied yet."), WS_VISIBLE | WS_GROUP,
     SS_TEXT | DT_CENTER | DT_VCENTER | DT_MNEMONIC, 10, 32, 200, 12, 0, nullptr, 0},
    {WC_BUTTON, IDC_DEMO_APPLY, TEXT("~Apply"), TABSTOP, BS_PUSHBUTTON | BS_DEFAULT, 12, 7, 50, 14,
     0, nullptr, 0},
    {WC_BORBTN, DID_OK, TEXT("Sample"), TABSTOP, 0, 80, 4, 43, 20, 0, nullptr, 0},
    {WC_BORBTN, DID_CANCEL, TEXT("Sample"), TABSTOP, 0, 160, 4, 43, 20, 0, nullptr, 0},
    {WC_BORSHADE, 50, TEXT("Options"), WS_VISIBLE | WS_GROUP, 0x8001, 8, 52, 94, 44, 0, nullptr, 0},
    {WC_BORSHADE, 51, TEXT("Size"), WS_VISIBLE | WS_GROUP, 0x8001, 112, 48, 98, 48, 0, nullptr, 0},
    {WC_BORSHADE, 52, nullptr, 0, WS_VISIBLE | WS_GROUP, 1, 6, 29, 208, 18, 0, nullptr, 0},
};
#undef TABSTOP
#undef TEXT

const USHORT sizeButtons[] = {IDC_DEMO_SMALL, IDC_DEMO_MEDIUM, IDC_DEMO_LARGE};

void showChoices(HWND hwnd) {
    WinSendDlgItemMsg(hwnd, IDC_DEMO_SOUND, BM_SETCHECK, MPFROMSHORT(working.sound), MPVOID);
    WinSendDlgItemMsg(hwnd, IDC_DEMO_HINTS, BM_SETCHECK, MPFROMSHORT(working.hints), MPVOID);
    for (int i = 0; i < 3; ++i)
        WinSendDlgItemMsg(hwnd, sizeButtons[i], BM_SETCHECK, MPFROMSHORT(working.size == i),
                          MPVOID);
}

void showSummary(HWND hwnd) {
    static const char* const sizes[] = {"small", "medium", "large"};
    char line[96];
    std::snprintf(line, sizeof line, "Applied %d: sound %s, hints %s, %s.", working.applied,
                  working.sound ? "on" : "off", working.hints ? "on" : "off", sizes[working.size]);
    WinSetWindowText(WinWindowFromID(hwnd, IDC_DEMO_SUMMARY), line);
}

} // namespace

const DLGTEMPLATE demoDialogTemplate = {
    437,
    0,
    {WC_FRAME, 100, "Platform Dialog Demo", sizeof "Platform Dialog Demo" - 1,
     WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS, FS_DLGBORDER, 30, 30, 220, 146,
     FCF_TITLEBAR | FCF_SYSMENU, nullptr, 0},
    demoControls,
    sizeof demoControls / sizeof demoControls[0],
};

MRESULT DemoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        working = demoChoices;
        showChoices(hwnd);
        return FALSE; // the first tab stop takes the focus
    case WM_CONTROL:
        switch (SHORT1FROMMP(mp1)) {
        case IDC_DEMO_SOUND:
            working.sound = !working.sound;
            break;
        case IDC_DEMO_HINTS:
            working.hints = !working.hints;
            break;
        case IDC_DEMO_SMALL:
            working.size = 0;
            break;
        case IDC_DEMO_MEDIUM:
            working.size = 1;
            break;
        case IDC_DEMO_LARGE:
            working.size = 2;
            break;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        }
        showChoices(hwnd);
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case IDC_DEMO_APPLY:
            ++working.applied;
            showSummary(hwnd);
            return 0;
        case DID_OK:
            demoChoices = working;
            WinDismissDlg(hwnd, DID_OK);
            return 0;
        case DID_CANCEL:
            WinDismissDlg(hwnd, DID_CANCEL);
            return 0;
        default:
            return 0;
        }
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

ULONG runDemoDialog(HWND owner) {
    const HWND dialog =
        WinCreateDlg(HWND_DESKTOP, owner, DemoDlgProc, &demoDialogTemplate, nullptr);
    if (!dialog) return DID_ERROR;
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

// The demo's Help menu opens this dialog.
void showDemoDialog(HWND owner) { runDemoDialog(owner); }
