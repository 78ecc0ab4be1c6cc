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
    void unbind(uint32_t windowId) { surfaces_.erase(windowId); }

    // Answers true and fills `out` when `in` means something to the platform. A key press
    // that types text takes the SDL_TEXTINPUT that follows it from the queue, so the
    // platform sees one key event with both the virtual key and the character.
    bool translate(const SDL_Event& in, BackendEvent& out, WindowTable& windows);

private:
    SdlWindow* windowOf(uint32_t windowId, WindowTable& windows, SurfaceId& surface) const;
    bool translateWindowEvent(const SDL_WindowEvent& in, BackendEvent& out, SdlWindow& window);
    bool translateKey(const SDL_KeyboardEvent& in, BackendEvent& out);

    std::map<uint32_t, SurfaceId> surfaces_;
};

} // namespace pm::sdl
