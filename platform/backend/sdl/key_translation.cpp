// Maps SDL keys to the platform's virtual keys and characters.
#include "backend/sdl/key_translation.h"

#include "backend/backend.h"
#include "backend/utf8.h"
#include "pmwin.h"

namespace pm::sdl {
namespace {

bool numLockOn(uint16_t mods) { return (mods & KMOD_NUM) != 0; }

uint32_t keypadCursorKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_8:
        return VK_UP;
    case SDLK_KP_2:
        return VK_DOWN;
    case SDLK_KP_4:
        return VK_LEFT;
    case SDLK_KP_6:
        return VK_RIGHT;
    case SDLK_KP_7:
        return VK_HOME;
    case SDLK_KP_1:
        return VK_END;
    case SDLK_KP_9:
        return VK_PAGEUP;
    case SDLK_KP_3:
        return VK_PAGEDOWN;
    case SDLK_KP_0:
        return VK_INSERT;
    case SDLK_KP_PERIOD:
        return VK_DELETE;
    default:
        return 0;
    }
}

bool isPrintableAscii(SDL_Keycode key) { return key >= 0x20 && key < 0x7F; }

} // namespace

uint32_t modifiersOf(uint16_t mods) {
    uint32_t result = 0;
    if (mods & KMOD_SHIFT) result |= ModShift;
    if (mods & KMOD_CTRL) result |= ModCtrl;
    if (mods & KMOD_ALT) result |= ModAlt;
    return result;
}

uint32_t virtualKeyOf(SDL_Keycode key, uint16_t mods) {
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<uint32_t>(key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACKSPACE;
    case SDLK_TAB:
        return (mods & KMOD_SHIFT) ? VK_BACKTAB : VK_TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
        return VK_NEWLINE;
    case SDLK_KP_ENTER:
        return VK_ENTER;
    case SDLK_ESCAPE:
        return VK_ESC;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PAGEUP;
    case SDLK_PAGEDOWN:
        return VK_PAGEDOWN;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_ALT;
    default:
        break;
    }
    if (!numLockOn(mods)) return keypadCursorKey(key);
    return 0;
}

uint32_t characterOf(SDL_Keycode key, uint16_t mods) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return '\r';
    case SDLK_TAB:
        return '\t';
    case SDLK_BACKSPACE:
        return '\b';
    case SDLK_ESCAPE:
        return 0x1B;
    default:
        break;
    }
    if (!isPrintableAscii(key)) return 0;
    uint32_t c = static_cast<uint32_t>(key);
    if (c >= 'a' && c <= 'z') {
        bool upper = ((mods & KMOD_SHIFT) != 0) != ((mods & KMOD_CAPS) != 0);
        if (upper) c = c - 'a' + 'A';
    }
    return c;
}

bool expectsTextInput(SDL_Keycode key, uint16_t mods) {
    if (mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
    if (isPrintableAscii(key)) return true;
    if (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD && key != SDLK_KP_ENTER)
        return numLockOn(mods) || keypadCursorKey(key) == 0;
    // Keys of other layouts (e.g. letters with accents) have their code point as symbol.
    return key >= 0xA0 && (key & SDLK_SCANCODE_MASK) == 0;
}

uint32_t firstCodePoint(const char* text) {
    if (text == nullptr) return 0;
    size_t length = 0;
    return leadingCodePoint(text, length);
}

} // namespace pm::sdl
