// Graphics services: presentation-space attributes, colours, regions, bitmaps, lines and text.
#pragma once

#include "pmtypes.h"

// ---- Colours ------------------------------------------------------------------------------------
// Named colours (indices into the classic 16-colour table).
#define CLR_BACKGROUND 0
#define CLR_BLUE 1
#define CLR_RED 2
#define CLR_PINK 3
#define CLR_GREEN 4
#define CLR_CYAN 5
#define CLR_YELLOW 6
#define CLR_NEUTRAL 7
#define CLR_DARKGRAY 8
#define CLR_DARKBLUE 9
#define CLR_DARKRED 10
#define CLR_DARKPINK 11
#define CLR_DARKGREEN 12
#define CLR_DARKCYAN 13
#define CLR_BROWN 14
#define CLR_PALEGRAY 15
#define CLR_WHITE (-2)
#define CLR_BLACK (-1)
#define CLR_DEFAULT (-3)

// System colours, usable wherever a colour is taken.
#define SYSCLR_WINDOW (-20) // client window background
#define SYSCLR_WINDOWTEXT (-21)
#define SYSCLR_BUTTONMIDDLE (-22) // light grey faces of dialogs and controls
#define SYSCLR_BUTTONLIGHT (-23)
#define SYSCLR_BUTTONDARK (-24)
#define SYSCLR_DIALOGBACKGROUND (-25)
#define SYSCLR_MENU (-26)
#define SYSCLR_MENUTEXT (-27)
#define SYSCLR_MENUHILITE (-28)
#define SYSCLR_MENUHILITEBGND (-29)
#define SYSCLR_ACTIVETITLE (-30)
#define SYSCLR_ACTIVETITLETEXT (-31)
#define SYSCLR_INACTIVETITLE (-32)
#define SYSCLR_DISABLEDTEXT (-33)

// A direct colour: RGB_COLOR(r, g, b) may be passed wherever a colour is taken.
#define RGB_FLAG 0x01000000
#define RGB_COLOR(r, g, b) ((LONG)(RGB_FLAG | ((ULONG)(r) << 16) | ((ULONG)(g) << 8) | (ULONG)(b)))

// Background mixes
#define BM_DEFAULT 0
#define BM_OVERPAINT 2  // text on an opaque box of the background colour
#define BM_LEAVEALONE 5 // text only, background untouched

// Attribute modes
#define AM_NOPRESERVE 0
#define AM_PRESERVE 1

// WinDrawBitmap flags
#define DBM_NORMAL 0x0000
#define DBM_STRETCH 0x0004

// ---- Font metrics -------------------------------------------------------------------------------
struct FONTMETRICS {
    CHAR szFamilyname[32];
    CHAR szFacename[32];
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt; // line height: ascender plus descender
};
typedef FONTMETRICS* PFONTMETRICS;

// ---- Presentation-space attributes ----------------------------------------------------------------
BOOL GpiSetColor(HPS hps, LONG color);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG color);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiSetBackMix(HPS hps, LONG mix);
BOOL GpiSetAttrMode(HPS hps, LONG mode);
BOOL GpiPop(HPS hps, LONG count);

// ---- Regions ------------------------------------------------------------------------------------
HRGN GpiCreateRegion(HPS hps, LONG count, const RECTL* rects);
LONG GpiPaintRegion(HPS hps, HRGN region); // fills in the current colour
BOOL GpiDestroyRegion(HPS hps, HRGN region);

// ---- Lines and areas ----------------------------------------------------------------------------
BOOL GpiMove(HPS hps, const POINTL* point);
LONG GpiLine(HPS hps, const POINTL* point);
LONG GpiPolyLineDisjoint(HPS hps, LONG count, const POINTL* points); // pairs: 0-1, 2-3, ...
BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color);

// ---- Bitmaps ------------------------------------------------------------------------------------
HBITMAP GpiLoadBitmap(HPS hps, HMODULE resources, ULONG id, LONG width, LONG height);
BOOL GpiDeleteBitmap(HBITMAP bitmap);
// Draws the bitmap (or the part named by source, in bitmap pixels) with its lower-left corner at
// the lower-left corner of destination; DBM_NORMAL never scales.
BOOL WinDrawBitmap(HPS hps, HBITMAP bitmap, const RECTL* source, const RECTL* destination,
                   LONG foreground, LONG background, ULONG flags);
BOOL GpiQueryBitmapSize(HBITMAP bitmap, LONG* width, LONG* height);
HPOINTER WinLoadPointer(HWND desktop, HMODULE resources, ULONG id); // an icon resource
BOOL WinDestroyPointer(HPOINTER icon);
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER icon, ULONG flags);

// ---- Text ---------------------------------------------------------------------------------------
BOOL GpiQueryFontMetrics(HPS hps, LONG length, PFONTMETRICS metrics);
LONG GpiCharStringAt(HPS hps, const POINTL* baseline, LONG count, PCSZ text);
LONG GpiQueryTextWidth(HPS hps, LONG count, PCSZ text); // pixels, '~' counted as a character
// Draws text into a rectangle with DT_* flags in the given colours; count -1 means up to the NUL.
// With DT_MNEMONIC a '~' is not drawn and underlines the letter after it. With DT_WORDBREAK
// the text wraps at blanks. Answers the number of characters drawn.
LONG WinDrawText(HPS hps, LONG count, PCSZ text, const RECTL* rect, LONG foreground,
                 LONG background, ULONG flags);
// With a writable rectangle, DT_QUERYEXTENT shrinks it to the extent of the text (nothing is
// drawn); the const form above measures nothing. Wrapped texts are drawn in full by one call,
// which answers the characters of all lines.
LONG WinDrawText(HPS hps, LONG count, PCSZ text, RECTL* rect, LONG foreground, LONG background,
                 ULONG flags);
