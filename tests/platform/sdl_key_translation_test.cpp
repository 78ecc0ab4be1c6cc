// The SDL back end's keys: VK_* codes, characters, modifiers, and which presses wait for text.
#include "backend/sdl/key_translation.h"
#include "backend/sdl/sdl_window.h"

#include "backend/backend.h"
#include "pmwin.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* what;
    SDL_Keycode key;
    uint16_t mods;
    uint32_t virtualKey;
    uint32_t character;
    uint32_t modifiers;
    bool waitsForText;
};

class KeyTranslation : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesThePlatformsKey) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(pm::sdl::virtualKeyOf(c.key, c.mods), c.virtualKey) << c.what;
    EXPECT_EQ(pm::sdl::modifiersOf(c.mods), c.modifiers) << c.what;
    bool waits = pm::sdl::expectsTextInput(c.key, c.mods);
    EXPECT_EQ(waits, c.waitsForText) << c.what;
    // A press that waits for the desktop's text gets its character from there, not from here.
    if (!waits) {
        EXPECT_EQ(pm::sdl::characterOf(c.key, c.mods), c.character) << c.what;
    }
}

constexpr uint16_t none = KMOD_NONE;
using pm::ModAlt;
using pm::ModCtrl;
using pm::ModShift;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    testing::Values(
        KeyCase{"F1", SDLK_F1, none, VK_F1, 0, 0, false},
        KeyCase{"F2", SDLK_F2, none, VK_F2, 0, 0, false},
        KeyCase{"F9", SDLK_F9, none, VK_F9, 0, 0, false},
        KeyCase{"F10", SDLK_F10, none, VK_F10, 0, 0, false},
        KeyCase{"F12", SDLK_F12, none, VK_F12, 0, 0, false},
        KeyCase{"Alt+F4", SDLK_F4, KMOD_LALT, VK_F4, 0, ModAlt, false},
        KeyCase{"Tab", SDLK_TAB, none, VK_TAB, '\t', 0, false},
        KeyCase{"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, VK_BACKTAB, '\t', ModShift, false},
        KeyCase{"right Shift+Tab", SDLK_TAB, KMOD_RSHIFT, VK_BACKTAB, '\t', ModShift, false},
        KeyCase{"Enter", SDLK_RETURN, none, VK_NEWLINE, '\r', 0, false},
        KeyCase{"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, VK_ENTER, '\r', 0, false},
        KeyCase{"Esc", SDLK_ESCAPE, none, VK_ESC, 0x1B, 0, false},
        KeyCase{"Backspace", SDLK_BACKSPACE, none, VK_BACKSPACE, '\b', 0, false},
        KeyCase{"Space", SDLK_SPACE, none, VK_SPACE, ' ', 0, true},
        KeyCase{"Alt alone", SDLK_LALT, KMOD_LALT, VK_ALT, 0, ModAlt, false},
        KeyCase{"AltGr alone", SDLK_RALT, KMOD_RALT, VK_ALT, 0, ModAlt, false},
        KeyCase{"Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, VK_CTRL, 0, ModCtrl, false},
        KeyCase{"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, VK_SHIFT, 0, ModShift, false},
        KeyCase{"Left", SDLK_LEFT, none, VK_LEFT, 0, 0, false},
        KeyCase{"Down", SDLK_DOWN, none, VK_DOWN, 0, 0, false},
        KeyCase{"Home", SDLK_HOME, none, VK_HOME, 0, 0, false},
        KeyCase{"Delete", SDLK_DELETE, none, VK_DELETE, 0, 0, false},
        KeyCase{"a letter", SDLK_a, none, 0, 'a', 0, true},
        KeyCase{"a digit", SDLK_7, none, 0, '7', 0, true},
        KeyCase{"Alt+O", SDLK_o, KMOD_LALT, 0, 'o', ModAlt, false},
        KeyCase{"Alt+Shift+O", SDLK_o, KMOD_LALT | KMOD_LSHIFT, 0, 'O', ModAlt | ModShift, false},
        KeyCase{"Alt+O with Caps Lock", SDLK_o, KMOD_LALT | KMOD_CAPS, 0, 'O', ModAlt, false},
        KeyCase{"Alt+Shift+O with Caps Lock", SDLK_o, KMOD_LALT | KMOD_LSHIFT | KMOD_CAPS, 0, 'o',
                ModAlt | ModShift, false},
        KeyCase{"Ctrl+C", SDLK_c, KMOD_LCTRL, 0, 'c', ModCtrl, false},
        KeyCase{"Alt+1", SDLK_1, KMOD_LALT, 0, '1', ModAlt, false},
        KeyCase{"keypad 8 without Num Lock", SDLK_KP_8, none, VK_UP, 0, 0, false},
        KeyCase{"keypad 3 without Num Lock", SDLK_KP_3, none, VK_PAGEDOWN, 0, 0, false},
        KeyCase{"keypad 8 with Num Lock", SDLK_KP_8, KMOD_NUM, 0, 0, 0, true},
        KeyCase{"keypad plus", SDLK_KP_PLUS, none, 0, 0, 0, true},
        KeyCase{"a key of another layout", 0xE9, none, 0, 0xE9, 0, true},
        KeyCase{"Caps Lock itself", SDLK_CAPSLOCK, KMOD_CAPS, 0, 0, 0, false}));

TEST(FirstCodePoint, DecodesUtf8AndRefusesMalformedText) {
    struct {
        const char* text;
        uint32_t codePoint;
    } cases[] = {
        {"a", 'a'},
        {"ab", 'a'},
        {"\xC3\xA9", 0xE9},
        {"\xE2\x82\xAC", 0x20AC},
        {"\xF0\x9F\x98\x80", 0x1F600},
        {"", 0},
        {nullptr, 0},
        {"\xC3", 0},
        {"\xC0\x80", 0},
        {"\xE0\x80\x80", 0},
        {"\xED\xA0\x80", 0},
        {"\xA9", 0},
        {"\xF4\x90\x80\x80", 0},
    };
    for (auto c : cases) EXPECT_EQ(pm::sdl::firstCodePoint(c.text), c.codePoint);
}

TEST(ToUtf8, KeepsUtf8AndTakesOtherBytesAsLatin1) {
    EXPECT_EQ(pm::sdl::toUtf8("Zarp/2"), "Zarp/2");
    EXPECT_EQ(pm::sdl::toUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(pm::sdl::toUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(pm::sdl::toUtf8("\xC0\x80"), "\xC3\x80\xC2\x80");
    EXPECT_EQ(pm::sdl::toUtf8("\xC3"), "\xC3\x83");
}

} // namespace
