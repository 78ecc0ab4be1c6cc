// The standard frame: its fixed metrics, its window procedure and the layout of its parts.
#pragma once

#include "pmwin.h"

namespace pm {

struct Window;

// Our own frame metrics. A sizing or dialog border takes kFrameBorder on every side, and the
// title bar and menu bar (20 pixels, see menuBarHeight) stand above the client: a frame with
// all three is 8 pixels wider and 48 pixels higher than its client.
constexpr int kFrameBorder = 4; // sizing border and dialog border
constexpr int kThinBorder = 1;  // FCF_BORDER
constexpr int kTitleBarHeight = 20;
constexpr int kCloseBoxSize = 16;

// The decorations a frame draws around its menu bar and client: border and title bar.
struct FrameInsets {
    int left = 0;
    int right = 0;
    int top = 0; // border and title bar
    int bottom = 0;
};
FrameInsets frameInsets(const Window& frame);
bool isDialogFrame(const Window& frame);

// The frame's area for menu bar and client, in frame coordinates.
RECTL frameInterior(HWND frame);
// The frame's area below the menu bar, where the client lies, in frame coordinates.
RECTL frameClientArea(HWND frame);
// Places the menu bar and the client in the frame.
void layoutFrame(HWND frame);
// Where the title bar and its close box lie, in frame coordinates (empty without a title bar).
RECTL titleBarRect(HWND frame);
RECTL closeBoxRect(HWND frame);
RECTL systemMenuRect(HWND frame);

// The WC_FRAME window procedure. A dialog procedure that has taken over a frame passes what it
// does not handle to this one (through WinDefDlgProc).
MRESULT frameWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm
