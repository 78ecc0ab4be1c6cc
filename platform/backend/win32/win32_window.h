// One top-level Win32 window of the back end: its styles, placement, scale and picture. The
// header goes without windows.h (its names clash with the platform's); only the sources see it.
#pragma once

#include "backend/backend.h"
#include "backend/sdl/placement.h"
#include "backend/sdl/scale_policy.h"

#include <deque>
#include <string>
#include <vector>

struct HWND__;
struct HICON__;

namespace pm::win32 {

using sdl::Area;
using sdl::UnitMapping;

// What every window of the back end shares: where its events go and how it chooses its scale.
struct WindowContext {
    std::deque<BackendEvent>* events = nullptr;
    int overrideScale = 0; // ZARP2_SCALE, 0 when not set
    UnitMapping position;  // the program's screen coordinates to the desktop's pixels
};

// The whole-number factor of a window on a monitor of `dpi`, for a picture of width x height
// on a work area of areaWidth x areaHeight pixels: the same rule as the X11 desktop's.
int windowScale(const WindowContext& context, unsigned dpi, int width, int height, int areaWidth,
                int areaHeight);

class Win32Window {
public:
    // Creates the window hidden, kept inside the work area of the monitor it lands on. Check
    // valid() afterwards.
    Win32Window(const SurfaceSpec& request, SurfaceId id, HWND__* owner, HICON__* icon,
                const WindowContext& context);
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool valid() const { return hwnd_ != nullptr; }
    HWND__* handle() const { return hwnd_; }
    SurfaceId surface() const { return surface_; }
    SurfaceKind kind() const { return kind_; }
    const UnitMapping& sizeMapping() const { return size_; }

    void show(bool visible);
    void place(int x, int y, int width, int height);
    void setTitle(const std::string& title);
    void setIcon(const Framebuffer& icon);
    void raise();
    void present(const Framebuffer& picture);

    // The window's client area in the program's logical pixels, as the desktop has it now.
    void logicalPosition(int& x, int& y) const;
    // Tells the platform where the window went when that is not where it was last told.
    void reportMoveIfChanged();

    // The window procedure's work for this window; answers false to leave the message to
    // Windows' default handling.
    bool handle(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result);

    // The handle, from the window's first message on.
    void attach(HWND__* hwnd) { hwnd_ = hwnd; }

    static const wchar_t* className();
    // Registers the window class of every surface once, with the program's icon.
    static bool registerClass(HICON__* icon);

private:
    void push(BackendEvent event);
    void pointer(BackendEvent::Type type, int button, intptr_t lParam, uintptr_t wParam);
    void paint(void* dc, int left, int top, int right, int bottom);
    void paintAll(void* dc);
    // The window's outer rectangle for a client area of w x h pixels at (x, y), kept inside
    // the work area of the monitor there.
    void outerRect(int x, int y, int w, int h, unsigned dpi, int& outX, int& outY, int& outW,
                   int& outH) const;
    void rescaleFor(unsigned dpi, const void* suggested);
    void resizeClient(int logicalWidth, int logicalHeight);

    SurfaceKind kind_;
    SurfaceId surface_;
    WindowContext context_;
    UnitMapping size_;
    unsigned long style_ = 0;
    unsigned long exStyle_ = 0;
    HWND__* hwnd_ = nullptr;
    HICON__* ownIcon_ = nullptr; // made from a picture by setIcon
    int pictureWidth_ = 0, pictureHeight_ = 0;
    std::vector<uint32_t> picture_;              // what the window shows, for WM_PAINT
    int paintedWidth_ = -1, paintedHeight_ = -1; // the client size the last full paint covered
    int buttonsDown_ = 0;
    // What the platform was last told or last told us, so that only real changes are reported.
    int knownX_ = 0, knownY_ = 0, knownWidth_ = 0, knownHeight_ = 0;
};

} // namespace pm::win32
