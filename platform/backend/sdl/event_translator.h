// Turns SDL's events into the platform's back-end events for the surfaces' windows.
#pragma once

#include "backend/backend.h"
#include "backend/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <map>
#include <memory>

namespace pm::sdl {

using WindowTable = std::map<SurfaceId, std::unique_ptr<SdlWindow>>;

class EventTranslator {
public:
    void bind(uint32_t windowId, SurfaceId surface) { surfaces_[windowId] = surface; }
    void unbind(uint32_t windowId) {
        surfaces_.erase(windowId);
        focusGainedAt_.erase(windowId);
    }

    // Answers true and fills `out` when `in` means something to the platform. A key press
    // that types text takes the SDL_TEXTINPUT that follows it from the queue, so the
    // platform sees one key event with both the virtual key and the character.
    bool translate(const SDL_Event& in, BackendEvent& out, WindowTable& windows);

private:
    SdlWindow* windowOf(uint32_t windowId, WindowTable& windows, SurfaceId& surface) const;
    bool translateWindowEvent(const SDL_WindowEvent& in, BackendEvent& out, SdlWindow& window);
    bool translateKey(const SDL_KeyboardEvent& in, BackendEvent& out);
    // Key events SDL makes up itself rather than reads from the host: the releases of every
    // held key as a window loses the keyboard, and the presses of the keys found held as one
    // gains it. Neither happened in the window, so neither can be half of a lone Alt.
    bool madeUpBySdl(const SDL_KeyboardEvent& in) const;

    std::map<uint32_t, SurfaceId> surfaces_;
    // When each window last gained the keyboard focus (SDL's clock), for the key presses SDL
    // makes up from the keyboard's state as the focus arrives.
    std::map<uint32_t, uint32_t> focusGainedAt_;
};

} // namespace pm::sdl
