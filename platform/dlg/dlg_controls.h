// Finding a dialog's controls: template order, tab stops, push buttons and the default button.
#pragma once

#include "pmwin.h"

#include <vector>

namespace pm::dlg {

// The dialog's own controls in template order (frame parts such as the title bar excluded).
std::vector<HWND> controlsInOrder(HWND dialog);
// The dialog's control that holds window (itself or an ancestor below the dialog), or null.
HWND controlHolding(HWND dialog, HWND window);
// A control whose own WS_VISIBLE flag is set.
bool isShownInDialog(HWND control);
// A tab stop that can take the focus: WS_TABSTOP, visible and enabled.
bool canTakeTab(HWND control);
// The first tab stop in template order, or null.
HWND firstTabStop(HWND dialog);
// A push button (a standard push button or the custom library's button).
bool isPushButton(HWND control);
// The visible, enabled push button marked BS_DEFAULT, or null.
HWND defaultPushButton(HWND dialog);

} // namespace pm::dlg
