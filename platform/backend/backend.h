// The one small interface between the platform and a display back end (real windows or
// headless): top-level surfaces, presenting their framebuffers, input events, time and a beep.
// The base class is the null back end: every call succeeds and does nothing.
#pragma once

#include "gpi/framebuffer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pm {

using SurfaceId = uint32_t; // 0 is no surface

// What a top-level surface is, so a host window manager can treat it as such.
enum class SurfaceKind {
    Frame,    // a main window: title bar and border by the host, resizable as requested
    Untitled, // a frame without a title bar (a start-up picture): no border, no task-bar entry
    Dialog,   // a dialog: fixed size, transient for its owner and kept above it
    Popup     // a menu's pull-down: not managed by the host, above everything
};

struct SurfaceSpec {
    SurfaceKind kind = SurfaceKind::Frame;
    std::string title;
    // Position of the surface's top-left corner on the screen, and its size, in logical pixels
    // (before any high-DPI scaling); y counts down from the top of the screen.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool resizable = false;
    // The owner's top-level surface: a dialog, an untitled frame or a popup stays above it.
    SurfaceId owner = 0;
};

// Modifier bits of key events (same meaning as the KC_SHIFT / KC_CTRL / KC_ALT flags).
enum KeyModifier : uint32_t { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

struct BackendEvent {
    enum class Type {
        None,
        MouseMove,    // x, y
        MouseDown,    // x, y, button (1 left, 2 right, 3 middle)
        MouseUp,      // x, y, button
        KeyDown,      // virtualKey (VK_* or 0), character (Unicode code point or 0), modifiers
        KeyUp,        // virtualKey, character, modifiers
        CloseRequest, // the user asked to close the surface (close box, window manager)
        Resized,      // width, height: the user resized the surface
        Moved,        // x, y: the user moved the surface (top-left, screen coordinates)
        FocusGained,
        FocusLost,
        Exposed, // the surface must be presented again
        Quit     // the back end is going away (session end)
    };
    Type type = Type::None;
    SurfaceId surface = 0;
    // Pointer positions are logical pixels within the surface, from its top-left corner.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int button = 0;
    uint32_t virtualKey = 0;
    uint32_t character = 0;
    uint32_t modifiers = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Connects to the display; on failure answers false with a message for the user.
    virtual bool open(std::string& error) {
        (void)error;
        return true;
    }

    // The usable screen size in logical pixels.
    virtual int screenWidth() const { return 1920; }
    virtual int screenHeight() const { return 1080; }

    virtual SurfaceId createSurface(const SurfaceSpec& request) {
        (void)request;
        return ++lastSurface_;
    }
    virtual void destroySurface(SurfaceId id) { (void)id; }
    virtual void showSurface(SurfaceId id, bool visible) { (void)id, (void)visible; }
    virtual void placeSurface(SurfaceId id, int x, int y, int width, int height) {
        (void)id, (void)x, (void)y, (void)width, (void)height;
    }
    virtual void setTitle(SurfaceId id, const std::string& title) { (void)id, (void)title; }
    virtual void setIcon(SurfaceId id, const Framebuffer& icon) { (void)id, (void)icon; }
    // The program's icon, for every surface without one of its own (dialogs, a splash), from
    // the surfaces made after this call on.
    virtual void setProgramIcon(const Framebuffer& icon) { (void)icon; }
    virtual void raiseSurface(SurfaceId id) { (void)id; }

    // Shows the framebuffer's current picture on the surface.
    virtual void present(SurfaceId id, const Framebuffer& picture) { (void)id, (void)picture; }

    // Waits at most timeoutMs (negative: without limit) for the next event. Answers false when
    // no event came in that time.
    virtual bool waitEvent(BackendEvent& event, int timeoutMs) {
        (void)event, (void)timeoutMs;
        return false;
    }

    // Milliseconds on the back end's clock (virtual for the headless back end).
    virtual uint32_t now() const { return 0; }

    virtual void beep() {}

    // Screen readers. A host that has one asks for the shown windows in words: the platform then
    // hands over their description (one JSON object, docs/web-accessibility.md) whenever it
    // waits for input and the description has changed, and passes on what the program
    // announces, in UTF-8 (status: a state of the moment that replaces the previous one, else
    // an event).
    virtual bool describesWindows() const { return false; }
    virtual void describeWindows(const std::string& description) { (void)description; }
    virtual void announce(const std::string& text, bool status) { (void)text, (void)status; }

    // True when the host's window manager draws title bars and borders (real windows): the
    // platform then shows a frame's surface without its own title bar and border, so the client
    // keeps its size. The headless back end draws the whole frame itself.
    virtual bool hostDecorations() const { return false; }

    // Where a surface shows a title bar that the platform draws (hostDecorations() false), in
    // logical pixels from its top-left corner: a drag there is the host's to carry out, since
    // some hosts (Wayland) move windows only themselves. Zero width: no such bar.
    virtual void setDragArea(SurfaceId id, int x, int y, int width, int height) {
        (void)id, (void)x, (void)y, (void)width, (void)height;
    }

private:
    SurfaceId lastSurface_ = 0;
};

// Chooses the back end that the next WinInitialize opens. Without a choice, the platform opens
// the display back end (real windows).
void setBackendFactory(std::unique_ptr<Backend> (*factory)());
// The display back end of this build. Each display back end defines it (real windows through
// SDL on the desktop); the build links exactly one.
std::unique_ptr<Backend> createDisplayBackend();

} // namespace pm
