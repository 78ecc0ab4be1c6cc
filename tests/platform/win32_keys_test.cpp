// The Win32 back end's key table: Windows' virtual keys and typed characters to the platform's.
#include "backend/win32/win32_keys.h"

#include "backend/backend.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pm::win32::KeyPress;

// Windows' codes, as its documentation numbers them.
constexpr uint32_t kTab = 0x09, kEnter = 0x0D, kEscape = 0x1B, kSpace = 0x20, kLeft = 0x25,
                   kDigit1 = 0x31, kLetterA = 0x41, kLetterO = 0x4F, kLetterQ = 0x51, kF1 = 0x70,
                   kF10 = 0x79, kF12 = 0x7B, kOem102 = 0xE2, kRightMenu = 0xA5;

struct Press {
    const char* what;
    KeyPress key;
    uint32_t typed;      // what Windows' character message carried, 0 for none
    uint32_t virtualKey; // the platform's VK_*, 0 for a key that only types
    uint32_t character;  // the platform's character
    uint32_t modifiers;  // the modifiers the press keeps
};

KeyPress press(uint32_t code, uint32_t modifiers = 0, bool extended = false,
               bool capsLock = false) {
    KeyPress k;
    k.code = code;
    k.modifiers = modifiers;
    k.extended = extended;
    k.capsLock = capsLock;
    return k;
}

TEST(Win32Keys, PressesGiveThePlatformsKeysCharactersAndModifiers) {
    using pm::ModAlt;
    using pm::ModCtrl;
    using pm::ModShift;
    const std::vector<Press> presses = {
        {"a letter types its character and is no virtual key", press(kLetterA), 'a', 0, 'a', 0},
        {"Shift+Tab is the back tab", press(kTab, ModShift), '\t', VK_BACKTAB, '\t', ModShift},
        {"Tab", press(kTab), '\t', VK_TAB, '\t', 0},
        {"the main Enter is a new line", press(kEnter), '\r', VK_NEWLINE, '\r', 0},
        {"the keypad's Enter is Enter", press(kEnter, 0, true), '\r', VK_ENTER, '\r', 0},
        {"Esc", press(kEscape), 0x1B, VK_ESC, 0x1B, 0},
        {"F1", press(kF1), 0, VK_F1, 0, 0},
        {"F10 goes to the program, not to Windows' menu", press(kF10), 0, VK_F1 + 9, 0, 0},
        {"F12", press(kF12), 0, VK_F1 + 11, 0, 0},
        {"the cursor keys", press(kLeft, 0, true), 0, VK_LEFT, 0, 0},
        {"the right Alt alone is Alt", press(kRightMenu, ModAlt), 0, VK_ALT, 0, ModAlt},
        {"Ctrl+A is the letter, not 0x01", press(kLetterA, ModCtrl), 0x01, 0, 'a', ModCtrl},
        {"Alt+O is the letter (the menu's mnemonic)", press(kLetterO, ModAlt), 'o', 0, 'o', ModAlt},
        {"Alt+Shift+O is the capital", press(kLetterO, ModAlt | ModShift), 'O', 0, 'O',
         ModAlt | ModShift},
        {"Caps Lock turns Ctrl+Shift+A small again",
         press(kLetterA, ModCtrl | ModShift, false, true), 0x01, 0, 'a', ModCtrl | ModShift},
        {"Ctrl+1 is the digit", press(kDigit1, ModCtrl), 0, 0, '1', ModCtrl},
        {"Ctrl+Space", press(kSpace, ModCtrl), ' ', VK_SPACE, ' ', ModCtrl},
        {"Ctrl with a key that is no letter types nothing unwanted", press(kOem102, ModCtrl), 0x1C,
         0, 0, ModCtrl},
        {"AltGr's character is kept, and the press has neither Ctrl nor Alt",
         press(kLetterQ, ModCtrl | ModAlt), '@', 0, '@', 0},
        {"AltGr with Shift keeps Shift", press(kOem102, ModCtrl | ModAlt | ModShift), '|', 0, '|',
         ModShift},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        KeyPress key = p.key;
        EXPECT_EQ(pm::win32::virtualKeyOf(key), p.virtualKey);
        uint32_t character = 0xFFFF;
        pm::win32::settleCharacter(key, p.typed, character);
        EXPECT_EQ(character, p.character);
        EXPECT_EQ(key.modifiers, p.modifiers);
    }
}

} // namespace
