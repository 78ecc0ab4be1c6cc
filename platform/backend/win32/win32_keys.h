// Windows' virtual-key codes in the platform's terms: VK_* codes, characters and modifiers. No
// windows.h here: its names clash with the platform's, so the codes Windows sends are numbers.
#pragma once

#include <cstdint>

namespace pm::win32 {

// What the back end knows about one key message.
struct KeyPress {
    uint32_t code = 0;      // Windows' virtual-key code (wParam of WM_KEYDOWN and its kin)
    bool extended = false;  // bit 24 of lParam: the keypad's Enter, the cursor block's keys
    uint32_t modifiers = 0; // the back end's ModShift / ModCtrl / ModAlt bits
    bool capsLock = false;
};

// The platform's VK_* code of a key, or 0 for a key that only types a character. Shift+Tab is
// VK_BACKTAB; Enter is VK_NEWLINE and the keypad's Enter VK_ENTER.
uint32_t virtualKeyOf(const KeyPress& key);

// The character a key stands for where Windows' own character is not what the platform wants:
// Ctrl and Alt combinations are the key's letter or digit (Ctrl+A is 'a', not 0x01; Alt+Shift+O
// is 'O'), and Enter, Tab, Backspace and Esc their control characters. 0 for any other key.
uint32_t characterOf(const KeyPress& key);

// The character of a press, from the character Windows typed for it (0 for none): Ctrl and Alt
// combinations take characterOf's letter, other presses what was typed, or the control
// character of a key that typed nothing. A character that AltGr (Ctrl and Alt together) typed
// is kept as typed, and the press then counts as having neither Ctrl nor Alt.
void settleCharacter(KeyPress& key, uint32_t typed, uint32_t& character);

} // namespace pm::win32
