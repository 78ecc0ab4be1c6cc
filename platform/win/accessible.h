// What a window tells a screen reader about itself, and the walker that puts the open windows
// into words for a back end whose host has a screen reader (the browser page).
#pragma once

#include "pmwin.h"

#include <string>

namespace pm {

class WindowManager;

enum class AccessRole { None, Text, Image, Group, PushButton, CheckBox, RadioButton };

// A control's own account of itself: only the control knows what its face shows.
struct AccessFacts {
    AccessRole role = AccessRole::None;
    std::string name;       // as shown, without the mnemonic marks
    bool checked = false;   // check boxes and radio buttons
    bool isDefault = false; // the push button that Enter presses
};

// Sent by the walker, mp1 an AccessFacts* to fill. A control that describes itself answers
// TRUE; every other window leaves it to WinDefWindowProc, which answers FALSE. Not in the API:
// a program's own window procedures get it only as a message they do not know (and only where
// the back end has a screen reader), and answering it changes nothing.
inline constexpr ULONG WM_QUERYACCESSFACTS = 0x0F10;

// The shown top-level windows as one JSON object: each window's kind, title, place on the
// screen, its menu bar (with the open pull-down and the highlighted item) and its controls with
// their roles, names, states and places; the active window and the focus. docs/web-accessibility.md
// describes the format.
std::string describeWindows(WindowManager& wm);

} // namespace pm
