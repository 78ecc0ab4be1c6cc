// The key table of the Win32 back end: Windows' virtual-key codes to the platform's.
#include "backend/win32/win32_keys.h"

#include "backend/backend.h"
#include "pmwin.h"

#include <iterator>

namespace pm::win32 {
namespace {

// Windows' virtual-key codes, as its documentation numbers them.
namespace code {
constexpr uint32_t back = 0x08, tab = 0x09, enter = 0x0D, shift = 0x10, control = 0x11, menu = 0x12,
                   escape = 0x1B, space = 0x20, prior = 0x21, next = 0x22, end = 0x23, home = 0x24,
                   left = 0x25, up = 0x26, right = 0x27, down = 0x28, insert = 0x2D, del = 0x2E,
                   digit0 = 0x30, digit9 = 0x39, letterA = 0x41, letterZ = 0x5A, f1 = 0x70,
                   f12 = 0x7B, leftShift = 0xA0, rightShift = 0xA1, leftControl = 0xA2,
                   rightControl = 0xA3, leftMenu = 0xA4, rightMenu = 0xA5;
} // namespace code

struct KeyEntry {
    uint32_t windows;
    uint32_t platform;
};

// The keys that are the same key on both sides. Keypad keys without Num Lock arrive as the cursor
// keys they are labelled with, so they need no entry of their own.
constexpr KeyEntry kKeys[] = {
    {code::back, VK_BACKSPACE},    {code::escape, VK_ESC},    {code::space, VK_SPACE},
    {code::prior, VK_PAGEUP},      {code::next, VK_PAGEDOWN}, {code::end, VK_END},
    {code::home, VK_HOME},         {code::left, VK_LEFT},     {code::up, VK_UP},
    {code::right, VK_RIGHT},       {code::down, VK_DOWN},     {code::insert, VK_INSERT},
    {code::del, VK_DELETE},        {code::shift, VK_SHIFT},   {code::leftShift, VK_SHIFT},
    {code::rightShift, VK_SHIFT},  {code::control, VK_CTRL},  {code::leftControl, VK_CTRL},
    {code::rightControl, VK_CTRL}, {code::menu, VK_ALT},      {code::leftMenu, VK_ALT},
    {code::rightMenu, VK_ALT},
};

bool isLetter(uint32_t c) { return c >= code::letterA && c <= code::letterZ; }
bool isDigit(uint32_t c) { return c >= code::digit0 && c <= code::digit9; }
constexpr uint32_t kComboModifiers = ModCtrl | ModAlt;

} // namespace

uint32_t virtualKeyOf(const KeyPress& key) {
    if (key.code >= code::f1 && key.code <= code::f12) return VK_F1 + (key.code - code::f1);
    if (key.code == code::tab) return (key.modifiers & ModShift) ? VK_BACKTAB : VK_TAB;
    if (key.code == code::enter) return key.extended ? VK_ENTER : VK_NEWLINE;
    for (const KeyEntry& entry : kKeys)
        if (entry.windows == key.code) return entry.platform;
    return 0;
}

uint32_t characterOf(const KeyPress& key) {
    switch (key.code) {
    case code::enter:
        return '\r';
    case code::tab:
        return '\t';
    case code::back:
        return '\b';
    case code::escape:
        return 0x1B;
    default:
        break;
    }
    if (!(key.modifiers & kComboModifiers)) return 0;
    if (isDigit(key.code)) return key.code;
    if (key.code == code::space) return ' ';
    if (!isLetter(key.code)) return 0;
    bool upper = ((key.modifiers & ModShift) != 0) != key.capsLock;
    return upper ? key.code : key.code - code::letterA + 'a';
}

void settleCharacter(KeyPress& key, uint32_t typed, uint32_t& character) {
    bool altGr = (key.modifiers & kComboModifiers) == kComboModifiers && typed >= 0x20;
    if (altGr) {
        key.modifiers &= ~kComboModifiers;
        character = typed;
        return;
    }
    if (key.modifiers & kComboModifiers) {
        uint32_t own = characterOf(key);
        // Ctrl with a key that is no letter or digit types a control character, never wanted.
        character = own ? own : (typed >= 0x20 ? typed : 0);
        return;
    }
    character = typed ? typed : characterOf(key);
}

} // namespace pm::win32
