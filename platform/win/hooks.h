// What the window manager asks of the other parts of the platform: the control classes, the
// menu bar, the text renderer and the real-window back end. Each part defines its own; a weak
// stand-in keeps the platform usable while a part is missing.
#pragma once

#include "backend/backend.h"
#include "pmwin.h"

#include <memory>
#include <string>

namespace pm {

// Registers WC_STATIC, WC_BUTTON and the custom control library's classes (dialogs and controls).
void registerControlClasses();
// Registers WC_MENU (menus).
void registerMenuClass();
// Creates the menu bar of a frame from a menu resource, as the frame's child with id FID_MENU.
HWND createMenuBar(HWND frame, const MENUTEMPLATE* menu);
// Height of a frame's menu bar in pixels.
int menuBarHeight();
// Loads the default font; on failure answers false with the reason.
bool initText(std::string& error);
// The back end with real windows.
std::unique_ptr<Backend> createSdlBackend();
// The back end that WinInitialize opens (the chosen factory, or real windows).
std::unique_ptr<Backend> createBackend();

} // namespace pm
