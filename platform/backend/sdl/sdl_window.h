// One real top-level window: the SDL window and the copy of its picture last shown in it.
#pragma once

#include "backend/backend.h"
#include "backend/sdl/placement.h"
#include "backend/sdl/scale_policy.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace pm::sdl {

struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// Text as SDL wants it (UTF-8): valid UTF-8 passes unchanged, any other byte is taken as Latin-1.
std::string toUtf8(const std::string& text);

class SdlWindow {
public:
    // Creates the window hidden. `position` maps the program's screen coordinates, `size` this
    // window's pixels (its own factor, lowered where the picture would not fit on the screen).
    // Frames and dialogs are kept inside `usable` (window units), the screen's usable area.
    // Check valid() afterwards; error() says why it failed.
    SdlWindow(const SurfaceSpec& request, UnitMapping position, UnitMapping size, SDL_Window* owner,
              Area usable);

    bool valid() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_.get(); }
    uint32_t windowId() const { return SDL_GetWindowID(window_.get()); }
    SurfaceKind kind() const { return kind_; }
    const UnitMapping& positionMapping() const { return position_; }
    const UnitMapping& sizeMapping() const { return size_; }

    void show(bool visible);
    void place(int x, int y, int width, int height);
    void setTitle(const std::string& title);
    void setIcon(const Framebuffer& icon);
    void raise();
    void present(const Framebuffer& picture);
    // The host lost what the window showed (an expose): the next picture is copied whole.
    void forgetShown() { shownOn_ = nullptr; }
    void flash();
    // The part of the window (logical pixels) by which the host moves it.
    void setDragArea(int x, int y, int width, int height);

    // The window's size and position in logical pixels as the host has it now.
    void logicalSize(int& width, int& height) const;
    void logicalPosition(int& x, int& y) const;

    // What the platform was last told or last told us, so that only real changes are reported.
    int knownWidth = 0, knownHeight = 0, knownX = 0, knownY = 0;

private:
    // Copies rows [top, bottom) of the picture into the window's surface at the window's
    // factor, filling what lies beyond the picture.
    void copyRows(const Framebuffer& picture, SDL_Surface* target, int top, int bottom);
    // Moves a frame or dialog the least that puts it, with the window manager's decorations
    // where they are known, inside the usable area.
    void keepOnScreen();

    static SDL_HitTestResult hitTest(SDL_Window* window, const SDL_Point* point, void* self);

    SurfaceKind kind_;
    uint32_t ownerId_ = 0; // the SDL window a dialog belongs to (0: none)
    SDL_Rect dragArea_{};  // window units
    Area usable_;
    UnitMapping position_;
    UnitMapping size_;
    std::string error_;
    SdlPtr<SDL_Window> window_;
    Framebuffer shown_;              // the picture the window shows now
    SDL_Surface* shownOn_ = nullptr; // the window surface it was copied into (SDL owns it)
    int shownOnWidth_ = 0, shownOnHeight_ = 0; // its size (a new surface may reuse the address)
};

} // namespace pm::sdl
