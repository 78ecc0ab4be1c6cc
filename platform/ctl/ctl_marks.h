// The check-box square and the radio-button circle with their marks, shared by the standard
// button's check styles and the custom library's check box and radio button.
#pragma once

#include "ctl/ctl_button.h"

namespace pm::ctl {

// Size of the square and of the circle, in pixels.
inline constexpr int kMarkSize = 13;

// Paint a check box or a radio button: the indicator at the left, vertically centred, and the
// label to its right; the focus mark goes around the label.
void paintCheckBox(HWND hwnd, HPS hps, const RECTL& rect, const ButtonLook& look);
void paintRadioButton(HWND hwnd, HPS hps, const RECTL& rect, const ButtonLook& look);

} // namespace pm::ctl
