// SDL's key symbols and modifier states in the platform's terms: VK_* codes, characters, KC_* style modifiers.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace pm::sdl {

// The platform's modifier bits (ModShift, ModCtrl, ModAlt) of an SDL modifier state.
uint32_t modifiersOf(uint16_t sdlModifiers);

// The VK_* code of a key, or 0 for a key that only types a character. Shift+Tab is VK_BACKTAB;
// Enter is VK_NEWLINE and the keypad's Enter VK_ENTER; keypad keys without Num Lock are the
// cursor keys they are labelled with.
uint32_t virtualKeyOf(SDL_Keycode key, uint16_t sdlModifiers);

// The character a key stands for when the desktop sends no text for it: Alt and Ctrl
// combinations (Alt+O is 'o', Alt+Shift+O 'O') and the control keys Enter, Tab, Backspace
// and Esc. 0 when the key stands for no character.
uint32_t characterOf(SDL_Keycode key, uint16_t sdlModifiers);

// True when the desktop normally sends typed text (SDL_TEXTINPUT) for this key press, so that
// the back end waits for the text rather than deriving the character itself.
bool expectsTextInput(SDL_Keycode key, uint16_t sdlModifiers);

// The first Unicode code point of a UTF-8 text, or 0 for empty or malformed text.
uint32_t firstCodePoint(const char* utf8);

} // namespace pm::sdl
