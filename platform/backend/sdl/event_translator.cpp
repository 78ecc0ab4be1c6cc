// SDL input and window events in logical pixels, VK_* keys and characters.
#include "backend/sdl/event_translator.h"

#include "backend/sdl/key_translation.h"

namespace pm::sdl {
namespace {

int buttonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

// The next queued event, if it is the text typed by the key press just taken from the queue.
bool takeFollowingText(SDL_Event& text) {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    if (next.type != SDL_TEXTINPUT) return false;
    return SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1;
}

} // namespace

SdlWindow* EventTranslator::windowOf(uint32_t windowId, WindowTable& windows,
                                     SurfaceId& surface) const {
    auto id = surfaces_.find(windowId);
    if (id == surfaces_.end()) return nullptr;
    auto w = windows.find(id->second);
    if (w == windows.end()) return nullptr;
    surface = id->second;
    return w->second.get();
}

bool EventTranslator::translate(const SDL_Event& in, BackendEvent& out, WindowTable& windows) {
    out = BackendEvent{};
    if (in.type == SDL_QUIT) {
        out.type = BackendEvent::Type::Quit;
        return true;
    }
    uint32_t windowId = 0;
    switch (in.type) {
    case SDL_WINDOWEVENT:
        windowId = in.window.windowID;
        break;
    case SDL_MOUSEMOTION:
        windowId = in.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        windowId = in.button.windowID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        windowId = in.key.windowID;
        break;
    case SDL_TEXTINPUT:
        windowId = in.text.windowID;
        break;
    default:
        return false;
    }
    SdlWindow* window = windowOf(windowId, windows, out.surface);
    if (!window) return false;
    const UnitMapping& m = window->sizeMapping();

    switch (in.type) {
    case SDL_WINDOWEVENT:
        return translateWindowEvent(in.window, out, *window);
    case SDL_MOUSEMOTION:
        if (in.motion.which == SDL_TOUCH_MOUSEID) break;
        out.type = BackendEvent::Type::MouseMove;
        out.x = m.toLogical(in.motion.x);
        out.y = m.toLogical(in.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.button = buttonOf(in.button.button);
        if (out.button == 0) return false;
        out.type = in.type == SDL_MOUSEBUTTONDOWN ? BackendEvent::Type::MouseDown
                                                  : BackendEvent::Type::MouseUp;
        out.x = m.toLogical(in.button.x);
        out.y = m.toLogical(in.button.y);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (madeUpBySdl(in.key)) return false;
        return translateKey(in.key, out);
    case SDL_TEXTINPUT:
        // Text without a key press of its own (an input method, a compose sequence).
        out.character = firstCodePoint(in.text.text);
        if (out.character == 0) return false;
        out.type = BackendEvent::Type::KeyDown;
        out.modifiers = modifiersOf(static_cast<uint16_t>(SDL_GetModState()));
        return true;
    default:
        break;
    }
    return false;
}

bool EventTranslator::madeUpBySdl(const SDL_KeyboardEvent& in) const {
    if (in.type == SDL_KEYUP) {
        // SDL releases the held keys just before it tells of the lost focus; by the time the
        // queue is read the window no longer has the keyboard. The platform wants no other
        // release than a lone Alt's, so nothing real is lost.
        SDL_Window* focused = SDL_GetKeyboardFocus();
        return !focused || SDL_GetWindowID(focused) != in.windowID;
    }
    // A modifier found held as the focus arrived (an Alt+Tab into the window) comes in the same
    // millisecond as the focus itself. Modifier presses mean nothing else to the platform.
    SDL_Keycode key = in.keysym.sym;
    bool modifier = key == SDLK_LALT || key == SDLK_RALT || key == SDLK_LSHIFT ||
                    key == SDLK_RSHIFT || key == SDLK_LCTRL || key == SDLK_RCTRL;
    auto gained = focusGainedAt_.find(in.windowID);
    return modifier && gained != focusGainedAt_.end() && in.timestamp - gained->second <= 1;
}

bool EventTranslator::translateKey(const SDL_KeyboardEvent& in, BackendEvent& out) {
    SDL_Keycode key = in.keysym.sym;
    uint16_t mods = in.keysym.mod;
    out.virtualKey = virtualKeyOf(key, mods);
    out.modifiers = modifiersOf(mods);
    if (in.type == SDL_KEYUP) {
        out.type = BackendEvent::Type::KeyUp;
        out.character = characterOf(key, mods);
        return out.virtualKey != 0 || out.character != 0;
    }
    out.type = BackendEvent::Type::KeyDown;
    if (expectsTextInput(key, mods)) {
        SDL_Event text;
        if (takeFollowingText(text)) out.character = firstCodePoint(text.text.text);
        // Without its text the press says nothing yet; the text comes as an event of its own.
        return out.virtualKey != 0 || out.character != 0;
    }
    out.character = characterOf(key, mods);
    // Alt+letter may still bring its text along: it is the same character, taken once.
    if (mods & (KMOD_ALT | KMOD_CTRL)) {
        SDL_Event text;
        if (takeFollowingText(text) && out.character == 0)
            out.character = firstCodePoint(text.text.text);
    }
    return out.virtualKey != 0 || out.character != 0;
}

bool EventTranslator::translateWindowEvent(const SDL_WindowEvent& in, BackendEvent& out,
                                           SdlWindow& window) {
    using Type = BackendEvent::Type;
    switch (in.event) {
    case SDL_WINDOWEVENT_CLOSE:
        out.type = Type::CloseRequest;
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusGainedAt_[in.windowID] = in.timestamp;
        out.type = Type::FocusGained;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.type = Type::FocusLost;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        window.forgetShown();
        out.type = Type::Exposed;
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int w = 0, h = 0;
        window.logicalSize(w, h);
        if (w == window.knownWidth && h == window.knownHeight) return false;
        window.knownWidth = w;
        window.knownHeight = h;
        out.type = Type::Resized;
        out.width = w;
        out.height = h;
        return true;
    }
    case SDL_WINDOWEVENT_MOVED: {
        int x = 0, y = 0;
        window.logicalPosition(x, y);
        if (x == window.knownX && y == window.knownY) return false;
        window.knownX = x;
        window.knownY = y;
        out.type = Type::Moved;
        out.x = x;
        out.y = y;
        return true;
    }
    default:
        return false;
    }
}

} // namespace pm::sdl
