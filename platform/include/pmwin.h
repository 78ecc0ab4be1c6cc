// Window services: anchor block, queue, classes, windows, messages, painting, focus, timers,
// frames, menus, accelerators, dialogs and the standard controls.
#pragma once

#include "pmtypes.h"

// ---- Special window handles -------------------------------------------------------------------
#define HWND_DESKTOP ((HWND)1)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

// ---- Messages ---------------------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001 // mp1: control data, mp2: 0; answer 0 to go on, non-zero to fail
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004 // mp1: TRUE enabled / FALSE disabled
#define WM_SHOW 0x0005   // mp1: TRUE shown / FALSE hidden
#define WM_MOVE 0x0006   // the window has been moved
#define WM_SIZE 0x0007   // mp1: old (cx, cy), mp2: new (cx, cy), each as two SHORTs
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F   // mp1: the other window, mp2: TRUE gaining / FALSE losing
#define WM_COMMAND 0x0020    // mp1: command id (low 16 bits), mp2: source (CMDSRC_*)
#define WM_SYSCOMMAND 0x0021 // mp1: SC_* command
#define WM_CONTROL 0x0030    // mp1: (control id, notify code), mp2: control window
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024 // mp1: timer id
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_INITDLG 0x003B         // mp1: window with the focus, mp2: creation parameters
#define WM_ERASEBACKGROUND 0x004F // mp1: HPS, mp2: PRECTL; answer TRUE to have the frame fill it
#define WM_MOUSEMOVE 0x0070       // mp1: (x, y) in window coordinates
#define WM_BUTTON1DOWN 0x0071     // mp1: (x, y) in window coordinates, origin lower left
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
// WM_CHAR reports key presses only; the one release reported is that of an Alt key pressed
// alone (KC_KEYUP | KC_VIRTUALKEY, VK_ALT), which enters the menu bar.
#define WM_CHAR 0x007A // mp1: (KC_* flags, repeat | scan << 8), mp2: (char, VK_*)
#define WM_USER 0x1000

// Button messages
#define BM_CLICK 0x0120
#define BM_QUERYCHECK 0x0124 // answer: non-zero when checked
#define BM_SETCHECK 0x0125   // mp1: 1 check, 0 uncheck; answer: the previous state
#define BM_SETDEFAULT 0x0127

// Notification codes of buttons (high 16 bits of mp1 of WM_CONTROL)
#define BN_CLICKED 1

// Sources of WM_COMMAND (low 16 bits of mp2)
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

// System commands (WM_SYSCOMMAND)
#define SC_CLOSE 0x8004

// ---- Window styles ----------------------------------------------------------------------------
#define WS_VISIBLE 0x80000000u
#define WS_DISABLED 0x40000000u
#define WS_CLIPCHILDREN 0x20000000u
#define WS_CLIPSIBLINGS 0x10000000u
#define WS_PARENTCLIP 0x08000000u
#define WS_SAVEBITS 0x04000000u
#define WS_SYNCPAINT 0x02000000u
#define WS_GROUP 0x00010000u
#define WS_TABSTOP 0x00020000u

// Class styles
#define CS_SIZEREDRAW 0x00000004u
#define CS_SYNCPAINT 0x02000000u
#define CS_CLIPCHILDREN 0x20000000u
#define CS_CLIPSIBLINGS 0x10000000u

// Frame styles
#define FS_DLGBORDER 0x00000004u
#define FS_BORDER 0x00000100u
#define FS_SIZEBORDER 0x00000008u

// Frame creation flags (FCF_*): which parts a frame gets, combined with |
#define FCF_TITLEBAR 0x00000001u
#define FCF_SYSMENU 0x00000002u
#define FCF_MENU 0x00000004u
#define FCF_SIZEBORDER 0x00000008u
#define FCF_MINBUTTON 0x00000010u
#define FCF_MAXBUTTON 0x00000020u
#define FCF_MINMAX 0x00000030u
#define FCF_DLGBORDER 0x00000100u
#define FCF_BORDER 0x00000200u
#define FCF_SHELLPOSITION 0x00000400u
#define FCF_TASKLIST 0x00000800u
#define FCF_ICON 0x00004000u
#define FCF_ACCELTABLE 0x00008000u

// Frame control ids: the client window of a standard frame has id FID_CLIENT.
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_CLIENT 0x8008

// ---- Window classes of the platform ------------------------------------------------------------
// Pre-registered classes are named by these strings; a template or WinCreateWindow may use them.
#define WC_FRAME "#1"
#define WC_BUTTON "#3"
#define WC_STATIC "#5"
#define WC_MENU "#4"

// Static styles (class style, low 16 bits)
#define SS_TEXT 0x0001u
#define SS_BITMAP 0x0004u
#define SS_ICON 0x0005u

// Text drawing flags (static text and WinDrawText)
#define DT_LEFT 0x0000u
#define DT_CENTER 0x0100u
#define DT_RIGHT 0x0200u
#define DT_TOP 0x0000u
#define DT_VCENTER 0x0400u
#define DT_BOTTOM 0x0800u
#define DT_MNEMONIC 0x2000u
#define DT_WORDBREAK 0x4000u
#define DT_HALFTONE 0x1000u    // greyed (disabled) text
#define DT_ERASERECT 0x8000u   // fill the rectangle with the background colour first
#define DT_QUERYEXTENT 0x0002u // only measure: the rectangle is shrunk to the text drawn

// Button styles (class style, low 16 bits)
#define BS_PUSHBUTTON 0u
#define BS_CHECKBOX 1u
#define BS_AUTOCHECKBOX 2u
#define BS_RADIOBUTTON 3u
#define BS_AUTORADIOBUTTON 4u
#define BS_DEFAULT 0x0400u

// ---- Window positioning -----------------------------------------------------------------------
#define SWP_SIZE 0x0001u
#define SWP_MOVE 0x0002u
#define SWP_ZORDER 0x0004u
#define SWP_SHOW 0x0008u
#define SWP_HIDE 0x0010u
#define SWP_ACTIVATE 0x0080u
#define SWP_MAXIMIZE 0x0800u
#define SWP_MINIMIZE 0x0400u
#define SWP_RESTORE 0x1000u

// WinQueryWindow relations
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5

// Window words
#define QWL_STYLE (-2)
#define QWS_ID (-1)
#define QWL_USER 0

// ---- Keyboard ---------------------------------------------------------------------------------
// KC_* flags in the low 16 bits of WM_CHAR's mp1
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040

// Virtual keys (high 16 bits of WM_CHAR's mp2)
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_ENTER 0x1E
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B

// ---- Dialog results ---------------------------------------------------------------------------
#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

// ---- Menus (resource templates) ---------------------------------------------------------------
#define MIS_TEXT 0x0001u
#define MIS_SUBMENU 0x0010u
#define MIS_SEPARATOR 0x0004u
#define MIA_DISABLED 0x4000u
#define MIA_CHECKED 0x2000u
#define MIT_NONE (-1)

// One item of a menu resource, in a flat list: level 0 is the menu bar, level 1 a pull-down of
// the last level-0 item with MIS_SUBMENU. Text may hold '~' before the mnemonic and '\t' before
// the accelerator text shown at the right.
struct MENUITEMTEMPLATE {
    SHORT level;
    PCSZ text;        // null for a separator
    SHORT id;         // MIT_NONE for a separator
    USHORT style;     // MIS_*
    USHORT attribute; // MIA_*
};

struct MENUTEMPLATE {
    const MENUITEMTEMPLATE* items;
    ULONG count;
    USHORT codepage;
};

// ---- Accelerators -----------------------------------------------------------------------------
#define AF_CHAR 0x0001u
#define AF_VIRTUALKEY 0x0002u
#define AF_SCANCODE 0x0004u
#define AF_SHIFT 0x0008u
#define AF_CONTROL 0x0010u
#define AF_ALT 0x0020u

struct ACCEL {
    USHORT fs;  // AF_*
    USHORT key; // a character for AF_CHAR, a VK_* for AF_VIRTUALKEY
    USHORT cmd; // the WM_COMMAND id
};

struct ACCELTABLE {
    const ACCEL* entries;
    ULONG count;
    USHORT codepage;
};

// ---- Dialog templates -------------------------------------------------------------------------
// Presentation parameters of a control.
#define PP_FOREGROUNDCOLOR 1
#define PP_BACKGROUNDCOLOR 3

struct PRESPARAM {
    ULONG id;    // PP_*
    ULONG value; // for colours: 0x00RRGGBB
};

// The presentation parameters that WinCreateWindow's presParams argument points to.
struct PRESPARAMLIST {
    const PRESPARAM* items;
    ULONG count;
};

// The control data of a WC_FRAME window made with WinCreateWindow: its frame creation flags.
struct FRAMECDATA {
    ULONG createFlags; // FCF_*
    HMODULE resources;
    ULONG resourceId; // menu, icon and accelerator table named by FCF_MENU / FCF_ICON / ...
};

// One window of a dialog template. Positions and sizes are dialog units (2 x 2 pixels), the
// origin at the lower left of the parent. The text is counted, since a picture static's text is
// three bytes: 0xFF and the resource id as a 16-bit little-endian number.
struct DLGITEMTEMPLATE {
    PCSZ className; // WC_* or a registered class name such as "BorBtn"
    USHORT id;
    PCSZ text;         // may be null
    USHORT textLength; // bytes of text, without any terminator
    ULONG style;       // WS_* bits
    ULONG classStyle;  // class-specific style bits (SS_*, DT_*, BS_*, or a library value)
    SHORT x, y, cx, cy;
    ULONG frameFlags; // FCF_* for a frame, 0 otherwise
    const PRESPARAM* presParams;
    USHORT presParamCount;
};

struct DLGTEMPLATE {
    USHORT codepage;
    USHORT focusId; // 0: no focus item named
    DLGITEMTEMPLATE frame;
    const DLGITEMTEMPLATE* controls; // in template order
    USHORT controlCount;
};

// ---- Anchor block and queue -------------------------------------------------------------------
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG size);
BOOL WinDestroyMsgQueue(HMQ hmq);

// ---- Classes and windows ----------------------------------------------------------------------
BOOL WinRegisterClass(HAB hab, PCSZ className, PFNWP proc, ULONG classStyle, ULONG windowBytes);
HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
                     LONG cy, HWND owner, HWND behind, ULONG id, PVOID ctlData, PVOID presParams);
HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, PULONG createFlags, PCSZ clientClass,
                        PCSZ title, ULONG clientStyle, HMODULE resources, ULONG resourceId,
                        PHWND client);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinSetWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinQueryWindow(HWND hwnd, LONG relation);
HWND WinWindowFromID(HWND parent, ULONG id);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL rect); // the window's own size, origin (0, 0)
BOOL WinQueryWindowPos(HWND hwnd, PRECTL rect);  // position within the parent, and size
BOOL WinMapWindowPoints(HWND from, HWND to, PPOINTL points, LONG count);
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
LONG WinQueryWindowText(HWND hwnd, LONG bufferLength, PSZ buffer);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
ULONG WinQueryPresParam(HWND hwnd, ULONG id, ULONG defaultValue);

// ---- Focus, capture -----------------------------------------------------------------------------
BOOL WinSetFocus(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);
BOOL WinSetCapture(HWND desktop, HWND hwnd); // NULLHANDLE releases the capture
HWND WinQueryCapture(HWND desktop);

// ---- Messages -----------------------------------------------------------------------------------
BOOL WinGetMsg(HAB hab, PQMSG qmsg, HWND filter, ULONG first, ULONG last);
BOOL WinPeekMsg(HAB hab, PQMSG qmsg, HWND filter, ULONG first, ULONG last, ULONG remove);
MRESULT WinDispatchMsg(HAB hab, PQMSG qmsg);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Replaces the window's procedure and answers the previous one (a dialog's procedure takes over
// its frame this way and passes what it leaves to WinDefDlgProc, which calls the frame's).
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);
// TRUE while the message being handled came through WinSendMsg rather than the queue.
BOOL WinInSendMsg(HAB hab);
#define PM_REMOVE 1
#define PM_NOREMOVE 0

// ---- Painting -----------------------------------------------------------------------------------
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren); // NULLHANDLE: all
BOOL WinValidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren);
BOOL WinUpdateWindow(HWND hwnd);
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL update);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);

// ---- Timers -------------------------------------------------------------------------------------
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG id, ULONG milliseconds); // 0 on failure
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG id);
ULONG WinGetCurrentTime(HAB hab);

// ---- Accelerators -------------------------------------------------------------------------------
HACCEL WinLoadAccelTable(HAB hab, HMODULE resources, ULONG id);
HACCEL WinCreateAccelTable(HAB hab, const ACCELTABLE* table); // a copy of the table
BOOL WinSetAccelTable(HAB hab, HACCEL table, HWND frame);     // frame NULLHANDLE: the queue's table
BOOL WinDestroyAccelTable(HACCEL table);

// ---- Dialogs ------------------------------------------------------------------------------------
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE resources, ULONG id, PVOID params);
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE resources, ULONG id, PVOID params);
// Creates a dialog from a template the caller holds, as WinLoadDlg does from a resource.
HWND WinCreateDlg(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE* dialogTemplate,
                  PVOID params);
ULONG WinProcessDlg(HWND dialog);
BOOL WinDismissDlg(HWND dialog, ULONG result);
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Miscellaneous ------------------------------------------------------------------------------
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2
BOOL WinAlarm(HWND desktop, ULONG style);
// Tells a screen reader, where the host has one, in words what just happened in the window:
// AN_EVENT something that happened (kept in order with the others), AN_STATUS the state of the
// moment (where a cursor stands), which replaces the previous one. Without a screen reader it
// does nothing. FALSE for a window that does not exist.
#define AN_EVENT 0u
#define AN_STATUS 1u
BOOL WinAnnounce(HWND hwnd, PCSZ text, ULONG kind);
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
LONG WinQuerySysValue(HWND desktop, LONG index);
