// A real window that shows a framebuffer scaled by an integer factor, nearest neighbour.
#include "backend/sdl/sdl_window.h"

#include "backend/sdl/x11_hints.h"

#include <cstring>

namespace pm::sdl {
namespace {

bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3
                                                  : (b & 0xF8) == 0xF0 ? 4 : 0;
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
    // SDL reads the window type for X11 while it creates the window, and a GL renderer makes
    // the window anew: the hint stays until the renderer is there, the other hints come after.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, x11WindowType(kind_));
    window_.reset(SDL_CreateWindow(toUtf8(request.title).c_str(), x, y, w, h, windowFlags(request)));
    bool rendered = window_ && createRenderer();
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "");
    if (!rendered) {
        error_ = SDL_GetError();
        return;
    }
    // On X11 this makes the dialog transient for its owner, which window managers keep it above.
    if (owner != nullptr && request.kind == SurfaceKind::Dialog) SDL_SetWindowModalFor(window_.get(), owner);
    setX11Hints(window_.get(), kind_);
    knownWidth = request.width;
    knownHeight = request.height;
    knownX = request.x;
    knownY = request.y;
}

bool SdlWindow::createRenderer() {
    texture_.reset();
    renderer_.reset();
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    SDL_GetWindowSizeInPixels(window_.get(), &rendererWidth_, &rendererHeight_);
    return renderer_ != nullptr;
}

void SdlWindow::show(bool visible) {
    if (!visible) {
        SDL_HideWindow(window_.get());
        return;
    }
    SDL_ShowWindow(window_.get());
    // Once shown, a window manager's decorations are known (SDL asks for them as it maps).
    keepOnScreen();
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
        const_cast<uint32_t*>(icon.data()), icon.width(), icon.height(), 32,
        icon.width() * 4, SDL_PIXELFORMAT_RGB888));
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
    // On some X servers (Xvfb with Mesa) a GL renderer keeps drawing into a buffer of the size
    // the window had when the renderer was made, however the window grows afterwards; a new
    // renderer for the new size is cheap next to a picture that stays cut off.
    int pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &pixelsWide, &pixelsHigh);
    if ((pixelsWide != rendererWidth_ || pixelsHigh != rendererHeight_) && !createRenderer()) return;
    if (!texture_ || w != textureWidth_ || h != textureHeight_) {
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, w, h));
        if (!texture_) return;
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        textureWidth_ = w;
        textureHeight_ = h;
    }
    SDL_UpdateTexture(texture_.get(), nullptr, picture.data(), w * 4);
    // The picture keeps its whole-number factor even while the window has a size the picture
    // has not caught up with yet; the rest of the window is left black.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_Rect target{0, 0, w * size_.pixelScale, h * size_.pixelScale};
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer_.get());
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
