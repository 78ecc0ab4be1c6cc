// Placing a dialog on the screen: at its template position relative to its owner's frame, or
// centred, and never off the screen.
#include "dlg/dlg_layout.h"

#include "win/frame.h"

#include <algorithm>

namespace pm::dlg {

DialogPlacement placeDialog(HWND parent, HWND ownerFrame, const DialogItemSpec& frame) {
    DialogPlacement place;
    place.cx = frame.cx;
    // The title bar comes on top of the template's area, so that controls laid out near the
    // template's top edge stay clear of it.
    place.cy = frame.cy + ((frame.frameFlags & FCF_TITLEBAR) ? kTitleBarHeight : 0);
    if (parent && parent != HWND_DESKTOP) {
        place.x = frame.x;
        place.y = frame.y;
        return place;
    }
    const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    if (ownerFrame && WinIsWindowVisible(ownerFrame)) {
        POINTL corner{0, 0};
        WinMapWindowPoints(ownerFrame, HWND_DESKTOP, &corner, 1);
        place.x = corner.x + frame.x;
        place.y = corner.y + frame.y;
    } else {
        place.x = (screenWidth - place.cx) / 2;
        place.y = (screenHeight - place.cy) / 2;
    }
    // A dialog larger than the screen (a wide picture on 640 x 480) shows its middle rather
    // than run off an edge, where a window manager could not bring the rest back.
    if (screenWidth > 0 && place.cx > screenWidth) {
        place.shiftX = (place.cx - screenWidth) / 2;
        place.cx = screenWidth;
    }
    if (screenHeight > 0 && place.cy > screenHeight) {
        place.shiftY = (place.cy - screenHeight) / 2;
        place.cy = screenHeight;
    }
    place.x = std::max<LONG>(0, std::min<LONG>(place.x, screenWidth - place.cx));
    place.y = std::max<LONG>(0, std::min<LONG>(place.y, screenHeight - place.cy));
    return place;
}

} // namespace pm::dlg
