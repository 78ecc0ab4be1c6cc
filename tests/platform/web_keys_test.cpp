// The browser's keys in the platform's terms: the same virtual keys and characters as the
// desktop gives for the keys the game and its dialogs use.
#include "backend/web/web_keys.h"

#include "backend/backend.h"
#include "pmwin.h"

#include <gtest/gtest.h>

namespace {

using pm::web::characterOf;
using pm::web::virtualKeyOf;

struct KeyCase {
    const char* key;
    const char* code;
    uint32_t modifiers;
    uint32_t virtualKey;
    uint32_t character;
};

TEST(WebKeys, TranslateAsOnTheDesktop) {
    const KeyCase cases[] = {
        {"F1", "F1", 0, VK_F1, 0},
        {"F2", "F2", 0, VK_F2, 0},
        {"F9", "F9", 0, VK_F9, 0},
        {"F10", "F10", 0, VK_F10, 0},
        {"F12", "F12", 0, VK_F12, 0},
        {"F13", "F13", 0, 0, 0}, // no such key on the desktop
        {"F0", "", 0, 0, 0},
        {"F", "KeyF", pm::ModShift, 0, 'F'},
        {"Tab", "Tab", 0, VK_TAB, '\t'},
        {"Tab", "Tab", pm::ModShift, VK_BACKTAB, '\t'},
        {"Enter", "Enter", 0, VK_NEWLINE, '\r'},
        {"Enter", "NumpadEnter", 0, VK_ENTER, '\r'},
        {"Escape", "Escape", 0, VK_ESC, 0x1B},
        {" ", "Space", 0, VK_SPACE, ' '},
        {"ArrowLeft", "ArrowLeft", 0, VK_LEFT, 0},
        {"ArrowDown", "ArrowDown", 0, VK_DOWN, 0},
        {"Alt", "AltLeft", pm::ModAlt, VK_ALT, 0},
        {"Shift", "ShiftLeft", pm::ModShift, VK_SHIFT, 0},
        {"Control", "ControlLeft", pm::ModCtrl, VK_CTRL, 0},
        {"Backspace", "Backspace", 0, VK_BACKSPACE, '\b'},
        {"o", "KeyO", pm::ModAlt, 0, 'o'},  // Alt+O: the character with the Alt flag
        {"\xC3\xA9", "Digit2", 0, 0, 0xE9}, // a key of another layout: its code point
        {"Dead", "BracketLeft", 0, 0, 0},   // a dead key gives nothing
        {"Unidentified", "", 0, 0, 0},
        {"\xC3", "", 0, 0, 0}, // a cut UTF-8 sequence
    };
    for (const KeyCase& k : cases) {
        EXPECT_EQ(virtualKeyOf(k.key, k.code, k.modifiers), k.virtualKey) << k.key << " " << k.code;
        EXPECT_EQ(characterOf(k.key, k.modifiers), k.character) << k.key << " " << k.code;
    }
}

} // namespace
