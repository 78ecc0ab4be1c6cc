// The kinds of control the program's dialog templates hold, each a function of what differs
// (id, text, box), so that a template reads as a list of named controls in dialog units.
#pragma once

#include "borctl.h"
#include "pmwin.h"
#include "resources/game_resources.h"

#include <cstddef>

// Where a control stands in its dialog: the lower-left corner, then its width and height, in
// dialog units.
struct Box {
    SHORT x, y, cx, cy;
};

// The class words of the library's controls as the templates carry them: a group frame is an
// etched groove (0x8000) or a recessed edge; the check box and radio button keep theirs unread.
#define FRAME_ETCHED 0x8001u
#define FRAME_RECESSED 0x0001u
#define CHECK_BOX_WORD 1u
#define RADIO_BUTTON_WORD 3u

// Styles a control's window is made with.
#define FIRST_OF_GROUP (WS_VISIBLE | WS_GROUP)
#define TAB_STOP (WS_VISIBLE | WS_GROUP | WS_TABSTOP)

// A static's text placement.
#define LEFT_TEXT (SS_TEXT | DT_MNEMONIC)
#define CENTRED_TEXT (SS_TEXT | DT_CENTER | DT_MNEMONIC)
#define WRAPPED_TEXT (SS_TEXT | DT_MNEMONIC | DT_WORDBREAK)
#define CENTRED_WRAPPED_TEXT (SS_TEXT | DT_CENTER | DT_MNEMONIC | DT_WORDBREAK)

// Any control: the rest are this with their class and styles filled in. The text is counted,
// without its terminator.
template <size_t N>
constexpr DLGITEMTEMPLATE
templateItem(PCSZ className, USHORT id, const char (&text)[N], ULONG style, ULONG classStyle,
             Box at, const PRESPARAM* presParams = nullptr, USHORT presParamCount = 0) {
    return DLGITEMTEMPLATE{className,  id,         text,          USHORT(N - 1), style,
                           classStyle, at.x,       at.y,          at.cx,         at.cy,
                           0,          presParams, presParamCount};
}

// A text static; presentation parameters (a colour) where given.
template <size_t N>
constexpr DLGITEMTEMPLATE staticText(USHORT id, const char (&text)[N], ULONG placement, Box at,
                                     const PRESPARAM* presParams = nullptr,
                                     USHORT presParamCount = 0) {
    return templateItem(WC_STATIC, id, text, FIRST_OF_GROUP, placement, at, presParams,
                        presParamCount);
}

// A picture static names its resource as 0xFF and the 16-bit id, low byte first.
template <USHORT ResourceId>
inline constexpr char RESOURCE_REFERENCE[4] = {'\xFF', char(ResourceId & 0xFF),
                                               char(ResourceId >> 8), '\0'};

template <USHORT BitmapId>
constexpr DLGITEMTEMPLATE bitmapStatic(USHORT id, Box at) {
    return templateItem(WC_STATIC, id, RESOURCE_REFERENCE<BitmapId>, FIRST_OF_GROUP, SS_BITMAP, at);
}

template <USHORT IconId>
constexpr DLGITEMTEMPLATE iconStatic(USHORT id, Box at) {
    return templateItem(WC_STATIC, id, RESOURCE_REFERENCE<IconId>, WS_VISIBLE, SS_ICON, at);
}

// The standard push button; BS_DEFAULT in extraStyle makes it the default one.
template <size_t N>
constexpr DLGITEMTEMPLATE pushButton(USHORT id, const char (&text)[N], Box at,
                                     ULONG extraStyle = 0) {
    return templateItem(WC_BUTTON, id, text, WS_VISIBLE | WS_TABSTOP, BS_PUSHBUTTON | extraStyle,
                        at);
}

// The library's bevelled push button: OK and Cancel show their own text and glyph, whatever
// the template's text.
template <size_t N>
constexpr DLGITEMTEMPLATE bevelButton(USHORT id, const char (&text)[N], Box at) {
    return templateItem(WC_BORBTN, id, text, TAB_STOP, 0, at);
}

template <size_t N>
constexpr DLGITEMTEMPLATE checkBox(USHORT id, const char (&text)[N], Box at) {
    return templateItem(WC_BORCHECK, id, text, TAB_STOP, CHECK_BOX_WORD, at);
}

template <size_t N>
constexpr DLGITEMTEMPLATE radioButton(USHORT id, const char (&text)[N], Box at) {
    return templateItem(WC_BORRADIO, id, text, TAB_STOP, RADIO_BUTTON_WORD, at);
}

// The library's group frame, titled with its text (or untitled with "").
template <size_t N>
constexpr DLGITEMTEMPLATE groupFrame(USHORT id, const char (&title)[N], ULONG edge, Box at) {
    return templateItem(WC_BORSHADE, id, title, FIRST_OF_GROUP, edge, at);
}

// The frame of every dialog of the program.
#define DIALOG_FRAME_STYLE (WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS)
#define DIALOG_FRAME_CLASS_STYLE FS_DLGBORDER
#define DIALOG_FRAME_ID 100

// A dialog with a title bar and a system menu, its frame at `at`, and its controls.
template <size_t N, size_t Count>
constexpr DLGTEMPLATE titledDialog(const char (&title)[N], Box at,
                                   const DLGITEMTEMPLATE (&controls)[Count]) {
    DLGITEMTEMPLATE frame = templateItem(WC_FRAME, DIALOG_FRAME_ID, title, DIALOG_FRAME_STYLE,
                                         DIALOG_FRAME_CLASS_STYLE, at);
    frame.frameFlags = FCF_TITLEBAR | FCF_SYSMENU;
    return DLGTEMPLATE{RESOURCE_CODEPAGE, 0, frame, controls, USHORT(Count)};
}

// A dialog with a bare border: no title bar, no system menu.
template <size_t Count>
constexpr DLGTEMPLATE borderedDialog(Box at, const DLGITEMTEMPLATE (&controls)[Count]) {
    const DLGITEMTEMPLATE frame = templateItem(WC_FRAME, DIALOG_FRAME_ID, "", DIALOG_FRAME_STYLE,
                                               DIALOG_FRAME_CLASS_STYLE, at);
    return DLGTEMPLATE{RESOURCE_CODEPAGE, 0, frame, controls, USHORT(Count)};
}
