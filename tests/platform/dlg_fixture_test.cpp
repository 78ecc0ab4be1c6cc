// The dialog tests' world: the resource table with the test dialogs, the owner's client and the
// test dialog's procedure.
#include "dlg_fixture.h"

namespace dlgtest {

namespace {

const PRESPARAM kRedText[] = {{PP_FOREGROUNDCOLOR, 0xFF0000}};

#define TEXT(s) s, sizeof(s) - 1
const DLGITEMTEMPLATE kTestControls[] = {
    {WC_STATIC, kLabel, TEXT("Label"), WS_VISIBLE | WS_GROUP, SS_TEXT | DT_MNEMONIC, 10, 100, 80, 8,
     0, kRedText, 1},
    {WC_BORCHECK, kCheck, TEXT("Check"), WS_VISIBLE | WS_TABSTOP, 1, 10, 85, 60, 10, 0, nullptr, 0},
    {WC_BORRADIO, kRadioA, TEXT("Radio A"), WS_VISIBLE | WS_TABSTOP, 3, 10, 70, 60, 10, 0, nullptr,
     0},
    {WC_BORRADIO, kRadioOff, TEXT("Radio B"), WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 3, 10, 58, 60,
     10, 0, nullptr, 0},
    {WC_BORBTN, DID_OK, TEXT("Sample"), WS_VISIBLE | WS_TABSTOP, 0, 10, 5, 43, 20, 0, nullptr, 0},
    {WC_BORBTN, DID_CANCEL, nullptr, 0, WS_VISIBLE | WS_TABSTOP, 0, 60, 5, 43, 20, 0, nullptr, 0},
    {WC_BUTTON, kGo, TEXT("~Go"), WS_VISIBLE | WS_TABSTOP, BS_PUSHBUTTON | BS_DEFAULT, 110, 5, 40,
     14, 0, nullptr, 0},
    {WC_BUTTON, kNest, TEXT("Nest"), WS_VISIBLE | WS_TABSTOP, BS_PUSHBUTTON, 155, 5, 40, 14, 0,
     nullptr, 0},
    {WC_BUTTON, kHidden, TEXT("Hidden"), WS_TABSTOP, BS_PUSHBUTTON, 155, 30, 40, 14, 0, nullptr, 0},
    {WC_STATIC, kPicture, "\xFF\x39\x30", 3, WS_VISIBLE, SS_BITMAP, 110, 60, 20, 10, 0, nullptr, 0},
    {WC_BORSHADE, kGroup, TEXT("Group"), WS_VISIBLE | WS_GROUP, 0x8001, 5, 50, 90, 60, 0, nullptr,
     0},
};

const DLGTEMPLATE kTest = {
    437,
    0,
    {WC_FRAME, 100, TEXT("Test Dialog"), WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS, FS_DLGBORDER,
     10, 20, 200, 120, FCF_TITLEBAR | FCF_SYSMENU, nullptr, 0},
    kTestControls,
    sizeof kTestControls / sizeof kTestControls[0],
};

const DLGITEMTEMPLATE kInnerControls[] = {
    {WC_BORBTN, DID_OK, TEXT("Sample"), WS_VISIBLE | WS_TABSTOP, 0, 10, 5, 43, 20, 0, nullptr, 0},
};

const DLGTEMPLATE kInner = {
    437,
    0,
    {WC_FRAME, 100, TEXT("Inner"), WS_VISIBLE, FS_DLGBORDER, 20, 20, 80, 40,
     FCF_TITLEBAR | FCF_SYSMENU, nullptr, 0},
    kInnerControls,
    1,
};

// Asks for a place far beyond the owner's top-right corner.
const DLGTEMPLATE kCorner = {
    437,
    0,
    {WC_FRAME, 100, TEXT("Corner"), WS_VISIBLE, FS_DLGBORDER, 2000, 2000, 80, 40, FCF_TITLEBAR,
     nullptr, 0},
    kInnerControls,
    1,
};
#undef TEXT

// An 8 x 4 picture in the platform's bitmap format: 4 bits per pixel, the 16 standard colours,
// bottom row first. Its two bottom rows are bright red, its two top rows bright blue.
struct SmallBitmap {
    unsigned char bytes[14 + 12 + 48 + 16];
    constexpr SmallBitmap() : bytes{} {
        const unsigned char palette[16][3] = {
            {0, 0, 0},          {0, 0, 0xBF},    {0, 0xBF, 0},    {0, 0xBF, 0xBF},
            {0xBF, 0, 0},       {0xBF, 0, 0xBF}, {0xBF, 0xBF, 0}, {0xC0, 0xC0, 0xC0},
            {0x80, 0x80, 0x80}, {0, 0, 0xFF},    {0, 0xFF, 0},    {0, 0xFF, 0xFF},
            {0xFF, 0, 0},       {0xFF, 0, 0xFF}, {0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF}};
        unsigned char* p = bytes;
        auto put16 = [&](unsigned v) {
            *p++ = v & 0xFF;
            *p++ = (v >> 8) & 0xFF;
        };
        auto put32 = [&](unsigned v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        *p++ = 'B';
        *p++ = 'M';
        put32(sizeof bytes);
        put32(0);
        put32(14 + 12 + 48);
        put32(12);
        put16(8);
        put16(4);
        put16(1);
        put16(4);
        for (const auto& entry : palette)
            for (unsigned char c : entry) *p++ = c;
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4; ++i) *p++ = row < 2 ? 0x99 : 0xCC;
    }
};
constexpr SmallBitmap kSmallBitmap;

const RESOURCE kResources[] = {
    {RT_BITMAP, kPictureId, kSmallBitmap.bytes, sizeof kSmallBitmap.bytes},
    {RT_DIALOG, kTestDialog, &kTest, 0},
    {RT_DIALOG, kInnerDialog, &kInner, 0},
    {RT_DIALOG, kCornerDialog, &kCorner, 0},
};

World theWorld;

void hear(HWND hwnd, ULONG msg, ULONG a = 0, ULONG b = 0) {
    theWorld.heard.push_back(Heard{hwnd, msg, a, b});
}

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        if (theWorld.onCreate) theWorld.onCreate(hwnd);
        return 0;
    case WM_PAINT: {
        hear(hwnd, msg, theWorld.dialog != NULLHANDLE);
        RECTL update;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
        WinFillRect(hps, &update, CLR_WHITE);
        WinEndPaint(hps);
        return 0;
    }
    case WM_USER:
    case WM_COMMAND:
        hear(hwnd, msg, SHORT1FROMMP(mp1), theWorld.dialog != NULLHANDLE);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

World& world() { return theWorld; }
void resetWorld() { theWorld = World{}; }

MRESULT TestDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        theWorld.dialog = hwnd;
        theWorld.visibleAtInit = WinIsWindowVisible(hwnd);
        theWorld.initMp1 = mp1;
        theWorld.initMp2 = mp2;
        theWorld.focusAtInit = WinQueryFocus(HWND_DESKTOP);
        hear(hwnd, msg);
        if (theWorld.answerInitTrue) {
            WinSetFocus(HWND_DESKTOP, hwnd);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        hear(hwnd, msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
        if (SHORT1FROMMP(mp1) == DID_OK) WinDismissDlg(hwnd, 77);
        if (SHORT1FROMMP(mp1) == kNest) {
            theWorld.innerResult =
                WinDlgBox(HWND_DESKTOP, hwnd, WinDefDlgProc, NULLHANDLE, kInnerDialog, nullptr);
        }
        return 0;
    case WM_CONTROL:
        hear(hwnd, msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return 0;
    case WM_MOVE:
        hear(hwnd, msg);
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

int withOwner(const std::function<void(HWND client)>& body, bool showOwner) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "DlgTestClient", ClientProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    HWND client = NULLHANDLE;
    theWorld.frame = WinCreateStdWindow(HWND_DESKTOP, showOwner ? WS_VISIBLE : 0, &flags,
                                        "DlgTestClient", "Owner", 0, NULLHANDLE, 0, &client);
    theWorld.client = client;
    if (theWorld.frame)
        WinSetWindowPos(theWorld.frame, HWND_TOP, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE);
    if (showOwner) WinSetFocus(HWND_DESKTOP, client);
    body(client);
    theWorld.dialog = NULLHANDLE;
    if (theWorld.frame) WinDestroyWindow(theWorld.frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}

} // namespace dlgtest

extern const RESOURCETABLE programResources;
const RESOURCETABLE programResources = {dlgtest::kResources,
                                        sizeof dlgtest::kResources / sizeof dlgtest::kResources[0]};
