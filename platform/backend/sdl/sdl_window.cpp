// A real window that shows a framebuffer scaled by an integer factor, copied into its surface.
#include "backend/sdl/sdl_window.h"

#include "backend/sdl/x11_hints.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pm::sdl {
namespace {

bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t length = b < 0x80             ? 1
                        : (b & 0xE0) == 0xC0 ? 2
                        : (b & 0xF0) == 0xE0 ? 3
                        : (b & 0xF8) == 0xF0 ? 4
                                             : 0;
        if (length == 0 || (length == 2 && b < 0xC2) || i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

bool isWaylandSession() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

uint32_t windowFlags(const SurfaceSpec& request) {
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    switch (request.kind) {
    case SurfaceKind::Frame:
        if (request.resizable) flags |= SDL_WINDOW_RESIZABLE;
        break;
    case SurfaceKind::Untitled:
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
        break;
    case SurfaceKind::Dialog:
        break;
    case SurfaceKind::Popup:
        // A menu: no border, no task-bar entry, not managed by the window manager, on top.
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
        // SDL 2.26 shows a pop-up menu on Wayland only as a child of the window it takes for
        // the parent, and ends the process with SIGSEGV where it finds none; there the menu is
        // a window of its own, which the compositor places.
        if (!isWaylandSession()) flags |= SDL_WINDOW_POPUP_MENU;
        break;
    }
    return flags;
}

} // namespace

std::string toUtf8(const std::string& text) {
    if (isValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

SdlWindow::SdlWindow(const SurfaceSpec& request, UnitMapping position, UnitMapping size,
                     SDL_Window* owner, Area usable)
    : kind_(request.kind), usable_(usable), position_(position), size_(size) {
    int w = std::max(1, size_.toWindowUnits(std::max(1, request.width)));
    int h = std::max(1, size_.toWindowUnits(std::max(1, request.height)));
    int x = position_.toWindowUnits(request.x), y = position_.toWindowUnits(request.y);
    // The decorations are not known before the window manager has the window: show() looks again.
    if (kind_ != SurfaceKind::Popup) keepInside(usable_, Borders{}, w, h, x, y);
    // SDL reads the window type for X11 while it creates the window; the other hints come after.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, x11WindowType(kind_));
    window_.reset(
        SDL_CreateWindow(toUtf8(request.title).c_str(), x, y, w, h, windowFlags(request)));
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "");
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    // On X11 this makes the dialog transient for its owner, which window managers keep it above.
    if (owner != nullptr && request.kind == SurfaceKind::Dialog) {
        SDL_SetWindowModalFor(window_.get(), owner);
        ownerId_ = SDL_GetWindowID(owner);
    }
    setX11Hints(window_.get(), kind_);
    knownWidth = request.width;
    knownHeight = request.height;
    knownX = request.x;
    knownY = request.y;
}

void SdlWindow::show(bool visible) {
    if (!visible) {
        SDL_HideWindow(window_.get());
        return;
    }
    SDL_ShowWindow(window_.get());
    // On Wayland the dialog's toplevel comes into being as it is shown, and only then can the
    // compositor be told its parent (which keeps it above the main window it blocks).
    if (SDL_Window* owner = ownerId_ ? SDL_GetWindowFromID(ownerId_) : nullptr)
        SDL_SetWindowModalFor(window_.get(), owner);
    // Once shown, a window manager's decorations are known (SDL asks for them as it maps).
    keepOnScreen();
}

void SdlWindow::setDragArea(int x, int y, int width, int height) {
    dragArea_ = SDL_Rect{size_.toWindowUnits(x), size_.toWindowUnits(y), size_.toWindowUnits(width),
                         size_.toWindowUnits(height)};
    SDL_SetWindowHitTest(window_.get(), dragArea_.w > 0 ? &SdlWindow::hitTest : nullptr, this);
}

SDL_HitTestResult SdlWindow::hitTest(SDL_Window*, const SDL_Point* point, void* self) {
    const SDL_Rect& area = static_cast<SdlWindow*>(self)->dragArea_;
    return SDL_PointInRect(point, &area) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

void SdlWindow::place(int x, int y, int width, int height) {
    SDL_SetWindowSize(window_.get(), std::max(1, size_.toWindowUnits(std::max(1, width))),
                      std::max(1, size_.toWindowUnits(std::max(1, height))));
    SDL_SetWindowPosition(window_.get(), position_.toWindowUnits(x), position_.toWindowUnits(y));
    knownX = x;
    knownY = y;
    knownWidth = width;
    knownHeight = height;
    keepOnScreen();
}

void SdlWindow::keepOnScreen() {
    if (kind_ == SurfaceKind::Popup) return;
    Borders borders;
    if (SDL_GetWindowBordersSize(window_.get(), &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0)
        borders = Borders{};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_.get(), &x, &y);
    SDL_GetWindowSize(window_.get(), &w, &h);
    int keptX = x, keptY = y;
    keepInside(usable_, borders, w, h, keptX, keptY);
    if (keptX != x || keptY != y) SDL_SetWindowPosition(window_.get(), keptX, keptY);
}

void SdlWindow::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), toUtf8(title).c_str());
}

void SdlWindow::setIcon(const Framebuffer& icon) {
    if (icon.width() <= 0 || icon.height() <= 0) return;
    // The surface only borrows the pixels; SDL copies them into the window's icon.
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(icon.data()), icon.width(), icon.height(), 32, icon.width() * 4,
        SDL_PIXELFORMAT_RGB888));
    if (surface) SDL_SetWindowIcon(window_.get(), surface.get());
}

void SdlWindow::raise() {
    SDL_RaiseWindow(window_.get());
    // A raised frame or dialog is the active window and takes the keyboard, also where no window
    // manager hands it over; a menu never takes the keyboard from its owner.
    if (kind_ != SurfaceKind::Popup && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_SHOWN))
        SDL_SetWindowInputFocus(window_.get());
}

void SdlWindow::flash() { SDL_FlashWindow(window_.get(), SDL_FLASH_BRIEFLY); }

void SdlWindow::present(const Framebuffer& picture) {
    int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0) return;
    // The window's surface is SDL's shared-memory image of the window (no GL): SDL makes it
    // anew when the window's size changes, and then everything is copied again.
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (!target) return;
    int top = 0, bottom = h;
    bool whole = target != shownOn_ || target->w != shownOnWidth_ || target->h != shownOnHeight_ ||
                 w != shown_.width() || h != shown_.height();
    if (!whole) {
        // Only the band of rows that changed since the last picture goes to the screen.
        const uint32_t* now = picture.data();
        const uint32_t* before = shown_.data();
        auto sameRow = [&](int y) {
            return std::memcmp(now + static_cast<size_t>(y) * w,
                               before + static_cast<size_t>(y) * w,
                               static_cast<size_t>(w) * 4) == 0;
        };
        while (top < h && sameRow(top)) ++top;
        if (top == h) return; // nothing changed
        while (bottom > top && sameRow(bottom - 1)) --bottom;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    copyRows(picture, target, whole ? 0 : top, whole ? h : bottom);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    shown_ = picture;
    shownOn_ = target;
    shownOnWidth_ = target->w;
    shownOnHeight_ = target->h;
    const int s = size_.pixelScale;
    SDL_Rect band = whole ? SDL_Rect{0, 0, target->w, target->h}
                          : SDL_Rect{0, top * s, std::min(target->w, w * s), (bottom - top) * s};
    SDL_UpdateWindowSurfaceRects(window_.get(), &band, 1);
}

void SdlWindow::copyRows(const Framebuffer& picture, SDL_Surface* target, int top, int bottom) {
    const int s = std::max(1, size_.pixelScale);
    const int w = picture.width(), h = picture.height();
    // The picture keeps its whole-number factor even while the window has a size the picture
    // has not caught up with yet; what lies beyond it shows the window's background.
    constexpr uint32_t kBackground = 0xC0C0C0;
    const int shownWide = std::min(target->w, w * s);
    const bool direct = target->format->BytesPerPixel == 4 && target->format->Rmask == 0xFF0000 &&
                        target->format->Gmask == 0x00FF00 && target->format->Bmask == 0x0000FF;
    std::vector<uint32_t> row(static_cast<size_t>(target->w));
    auto put = [&](int targetY) {
        auto* line =
            static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(targetY) * target->pitch;
        if (direct) {
            std::memcpy(line, row.data(), row.size() * 4);
        } else {
            SDL_ConvertPixels(target->w, 1, SDL_PIXELFORMAT_RGB888, row.data(), target->w * 4,
                              target->format->format, line, target->pitch);
        }
    };
    for (int y = top; y < bottom; ++y) {
        const uint32_t* source = picture.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < shownWide; ++x) row[static_cast<size_t>(x)] = source[x / s] & 0xFFFFFF;
        std::fill(row.begin() + shownWide, row.end(), kBackground);
        for (int k = 0; k < s && y * s + k < target->h; ++k) put(y * s + k);
    }
    if (bottom < h) return;
    std::fill(row.begin(), row.end(), kBackground);
    for (int y = h * s; y < target->h; ++y) put(y);
}

void SdlWindow::logicalSize(int& width, int& height) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    width = size_.toLogical(w);
    height = size_.toLogical(h);
}

void SdlWindow::logicalPosition(int& x, int& y) const {
    int px = 0, py = 0;
    SDL_GetWindowPosition(window_.get(), &px, &py);
    x = position_.toLogical(px);
    y = position_.toLogical(py);
}

} // namespace pm::sdl
