// Keys of the browser in the platform's terms.
#include "backend/web/web_keys.h"

#include "backend/backend.h"
#include "backend/utf8.h"
#include "pmwin.h"

namespace pm::web {
namespace {

struct NamedKey {
    std::string_view name;
    uint32_t virtualKey;
    uint32_t character;
};

constexpr NamedKey namedKeys[] = {
    {"Backspace", VK_BACKSPACE, '\b'},
    {"Tab", VK_TAB, '\t'},
    {"Enter", VK_NEWLINE, '\r'},
    {"Escape", VK_ESC, 0x1B},
    {" ", VK_SPACE, ' '},
    {"PageUp", VK_PAGEUP, 0},
    {"PageDown", VK_PAGEDOWN, 0},
    {"End", VK_END, 0},
    {"Home", VK_HOME, 0},
    {"ArrowLeft", VK_LEFT, 0},
    {"ArrowUp", VK_UP, 0},
    {"ArrowRight", VK_RIGHT, 0},
    {"ArrowDown", VK_DOWN, 0},
    {"Insert", VK_INSERT, 0},
    {"Delete", VK_DELETE, 0},
    {"Shift", VK_SHIFT, 0},
    {"Control", VK_CTRL, 0},
    {"Alt", VK_ALT, 0},
    {"AltGraph", VK_ALT, 0},
};

const NamedKey* named(std::string_view key) {
    for (const NamedKey& k : namedKeys)
        if (k.name == key) return &k;
    return nullptr;
}

// The code point of a key that is exactly one character (UTF-8), else 0.
uint32_t singleCodePoint(std::string_view text) {
    size_t length = 0;
    const uint32_t cp = leadingCodePoint(text, length);
    return length == text.size() ? cp : 0;
}

} // namespace

uint32_t virtualKeyOf(std::string_view key, std::string_view code, uint32_t modifiers) {
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        int n = key[1] - '0';
        if (key.size() == 3) n = key[2] >= '0' && key[2] <= '9' ? n * 10 + (key[2] - '0') : 0;
        if (n >= 1 && n <= 12) return VK_F1 + static_cast<uint32_t>(n - 1);
    }
    if (key == "Enter" && code == "NumpadEnter") return VK_ENTER;
    if (key == "Tab" && (modifiers & ModShift)) return VK_BACKTAB;
    if (const NamedKey* k = named(key)) return k->virtualKey;
    return 0;
}

uint32_t characterOf(std::string_view key, uint32_t modifiers) {
    (void)modifiers;
    if (const NamedKey* k = named(key)) return k->character;
    return singleCodePoint(key);
}

} // namespace pm::web
