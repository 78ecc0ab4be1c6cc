// Drawing helpers shared by the controls: faces, bevels, etched lines, focus marks and labels.
#pragma once

#include "pmgpi.h"
#include "pmwin.h"

namespace pm::ctl {

// The classic palette of dialog controls.
inline constexpr LONG kFace = SYSCLR_BUTTONMIDDLE; // light grey
inline constexpr LONG kLight = SYSCLR_BUTTONLIGHT; // white bevel
inline constexpr LONG kShadow = SYSCLR_BUTTONDARK; // dark grey bevel
inline constexpr LONG kText = CLR_BLACK;
inline constexpr LONG kDialogFace = SYSCLR_DIALOGBACKGROUND;

// Fills the half-open rectangle [x0, x1) x [y0, y1) in window coordinates.
void fill(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color);
void fill(HPS hps, const RECTL& rect, LONG color);
// A one-pixel outline just inside the rectangle.
void outline(HPS hps, const RECTL& rect, LONG color);
// A bevel of the given width just inside the rectangle: topLeft along the top and left edges,
// bottomRight along the bottom and right edges, corners mitred.
void bevel(HPS hps, const RECTL& rect, int width, LONG topLeft, LONG bottomRight);
// The dotted rectangle that marks the control with the keyboard focus.
void focusMark(HPS hps, const RECTL& rect);
// A rectangle shrunk by d on every side.
RECTL inset(const RECTL& rect, int d);
// A label in the control's text colour (greyed when disabled), with the DT_* alignment flags.
void label(HPS hps, const char* text, const RECTL& rect, ULONG flags, bool enabled,
           LONG color = kText, LONG background = kFace);

// The control's text, at most 255 bytes.
struct WindowText {
    char text[256] = {};
};
WindowText windowText(HWND hwnd);
RECTL windowRect(HWND hwnd);

} // namespace pm::ctl
