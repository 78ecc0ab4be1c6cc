// Behaviour shared by every button-like control: pressing with the mouse (captured while held),
// Space, check state, and the notification sent to the owner.
#pragma once

#include "pmwin.h"

namespace pm::ctl {

enum class ButtonKind { Push, Check, Radio };

// What a paint routine needs to know about the button's moment.
struct ButtonLook {
    bool pressed = false; // held down by the mouse, the pointer still inside
    bool checked = false;
    bool focused = false;
    bool enabled = true;
    bool isDefault = false;
};

using ButtonPainter = void (*)(HWND hwnd, HPS hps, const RECTL& rect, const ButtonLook& look);

// Window bytes a button-like class registers.
inline constexpr ULONG kButtonWindowBytes = 8;

// The window procedure body of a button-like control. With autoCheck, the control changes its
// own check state when activated (the platform's auto check boxes and radio buttons); without
// it, activation only reports to the owner.
MRESULT buttonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ButtonKind kind, bool autoCheck,
                   ButtonPainter paint);

// The window that hears a control's notifications: its owner, else its parent.
HWND notifyTarget(HWND hwnd);

// The rest of the window procedure of a control that takes no input of its own (a static, a
// group frame): keys go on to the dialog, and a change of its enabled state redraws it greyed or
// not.
MRESULT passiveControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm::ctl
