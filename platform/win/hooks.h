// The menu bar as the frame and the platform's start see it: its class, its creation from a
// menu resource, its height.
#pragma once

#include "pmwin.h"

namespace pm {

// Registers WC_MENU (menus).
void registerMenuClass();
// Creates the menu bar of a frame from a menu resource, as the frame's child with id FID_MENU.
HWND createMenuBar(HWND frame, const MENUTEMPLATE* menu);
// Height of a frame's menu bar in pixels.
int menuBarHeight();

} // namespace pm
