// A Win32 top-level window that shows a framebuffer scaled by a whole-number factor.
#include "backend/win32/win32_window.h"

#include "backend/win32/wide_text.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

namespace pm::win32 {
namespace {

DWORD styleOf(const SurfaceSpec& request) {
    switch (request.kind) {
    case SurfaceKind::Frame:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN |
               (request.resizable ? WS_THICKFRAME | WS_MAXIMIZEBOX : 0);
    case SurfaceKind::Dialog:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU;
    case SurfaceKind::Untitled:
    case SurfaceKind::Popup:
        return WS_POPUP;
    }
    return WS_POPUP;
}

DWORD exStyleOf(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Frame:
        return WS_EX_APPWINDOW;
    case SurfaceKind::Dialog:
        return WS_EX_DLGMODALFRAME;
    // A start-up picture has no task-bar entry.
    case SurfaceKind::Untitled:
        return WS_EX_TOOLWINDOW;
    // A menu's pull-down never takes the keyboard from the frame it belongs to.
    case SurfaceKind::Popup:
        return WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    }
    return 0;
}

// The work area (the screen without the task bar) of the monitor nearest a point.
RECT workAreaAt(POINT p) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

unsigned dpiAt(POINT p) {
    HMONITOR monitor = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
    HDC screen = GetDC(nullptr);
    unsigned dpi = screen ? static_cast<unsigned>(GetDeviceCaps(screen, LOGPIXELSX)) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // The monitor's own resolution where this Windows tells it (8.1 and later).
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static auto getDpiForMonitor = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"shcore.dll"), "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    if (monitor && getDpiForMonitor &&
        getDpiForMonitor(monitor, 0 /* effective */, &x, &y) == S_OK && x > 0)
        dpi = x;
    return dpi;
}

LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The window's own work starts as soon as its handle is known, before CreateWindowExW returns.
    if (window && message == WM_NCCREATE) window->attach(hwnd);
    intptr_t result = 0;
    if (window && window->handle(message, wParam, lParam, result)) return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int windowScale(const WindowContext& context, unsigned dpi, int width, int height, int areaWidth,
                int areaHeight) {
    sdl::DisplayFacts facts;
    facts.overrideScale = context.overrideScale;
    facts.desktopDpi = dpi;
    return sdl::fitScale(sdl::chooseScale(facts), width, height, areaWidth, areaHeight);
}

const wchar_t* Win32Window::className() { return L"Zarp2Window"; }

bool Win32Window::registerClass(HICON icon) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = windowProcedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hIcon = icon;
    c.hIconSm = icon;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = className();
    return RegisterClassExW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

Win32Window::Win32Window(const SurfaceSpec& request, SurfaceId id, HWND owner, HICON icon,
                         const WindowContext& context)
    : kind_(request.kind), surface_(id), context_(context), style_(styleOf(request)),
      exStyle_(exStyleOf(request.kind)) {
    const int w = std::max(1, request.width), h = std::max(1, request.height);
    POINT at{context_.position.toWindowUnits(request.x),
             context_.position.toWindowUnits(request.y)};
    unsigned dpi = dpiAt(at);
    RECT area = workAreaAt(at);
    size_.pixelScale =
        windowScale(context_, dpi, w, h, area.right - area.left, area.bottom - area.top);
    int x = 0, y = 0, outW = 0, outH = 0;
    outerRect(at.x, at.y, size_.toWindowUnits(w), size_.toWindowUnits(h), dpi, x, y, outW, outH);
    knownX_ = request.x;
    knownY_ = request.y;
    knownWidth_ = request.width;
    knownHeight_ = request.height;
    // The window procedure finds this object from the first message on (WM_NCCREATE).
    hwnd_ = CreateWindowExW(exStyle_, className(), widen(request.title).c_str(), style_, x, y, outW,
                            outH, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd_ && icon) {
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

Win32Window::~Win32Window() {
    if (hwnd_) {
        // Messages sent while the window goes (focus, activation) are no longer ours.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        if (GetCapture() == hwnd_) ReleaseCapture();
        ShutdownBlockReasonDestroy(hwnd_); // a session's end waits for this window no more
        DestroyWindow(hwnd_);
    }
    if (ownIcon_) DestroyIcon(ownIcon_);
}

void Win32Window::outerRect(int x, int y, int w, int h, unsigned dpi, int& outX, int& outY,
                            int& outW, int& outH) const {
    RECT r{0, 0, w, h};
    AdjustWindowRectExForDpi(&r, style_, FALSE, exStyle_, dpi);
    sdl::Borders borders{-r.top, -r.left, r.bottom - h, r.right - w};
    if (kind_ != SurfaceKind::Popup) {
        RECT area = workAreaAt(POINT{x, y});
        sdl::keepInside(Area{area.left, area.top, area.right - area.left, area.bottom - area.top},
                        borders, w, h, x, y);
    }
    outX = x - borders.left;
    outY = y - borders.top;
    outW = r.right - r.left;
    outH = r.bottom - r.top;
}

void Win32Window::show(bool visible) {
    if (!visible) {
        ShowWindow(hwnd_, SW_HIDE);
        return;
    }
    ShowWindow(hwnd_, kind_ == SurfaceKind::Popup ? SW_SHOWNOACTIVATE : SW_SHOW);
}

void Win32Window::place(int x, int y, int width, int height) {
    knownX_ = x;
    knownY_ = y;
    knownWidth_ = width;
    knownHeight_ = height;
    // A maximised frame that the program sizes anew is a normal window again.
    if (IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    int outX = 0, outY = 0, outW = 0, outH = 0;
    outerRect(context_.position.toWindowUnits(x), context_.position.toWindowUnits(y),
              size_.toWindowUnits(std::max(1, width)), size_.toWindowUnits(std::max(1, height)),
              GetDpiForWindow(hwnd_), outX, outY, outW, outH);
    SetWindowPos(hwnd_, nullptr, outX, outY, outW, outH, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::resizeClient(int logicalWidth, int logicalHeight) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    POINT topLeft{0, 0};
    ClientToScreen(hwnd_, &topLeft);
    int outX = 0, outY = 0, outW = 0, outH = 0;
    outerRect(topLeft.x, topLeft.y, size_.toWindowUnits(logicalWidth),
              size_.toWindowUnits(logicalHeight), GetDpiForWindow(hwnd_), outX, outY, outW, outH);
    SetWindowPos(hwnd_, nullptr, outX, outY, outW, outH, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::setTitle(const std::string& title) {
    SetWindowTextW(hwnd_, widen(title).c_str());
}

void Win32Window::setIcon(const Framebuffer& icon) {
    const int w = icon.width(), h = icon.height();
    if (w <= 0 || h <= 0) return;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = w;
    header.bV5Height = -h;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour) return;
    // The picture has no alpha channel: every pixel is opaque.
    auto* out = static_cast<uint32_t*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) out[i] = icon.data()[i] | 0xFF000000u;
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON made = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    if (!made) return;
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
    if (ownIcon_) DestroyIcon(ownIcon_);
    ownIcon_ = made;
}

void Win32Window::raise() {
    const bool popup = kind_ == SurfaceKind::Popup;
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | (popup ? SWP_NOACTIVATE : 0));
    // A raised frame or dialog is the active window and takes the keyboard; a menu never does.
    if (!popup && IsWindowVisible(hwnd_)) SetForegroundWindow(hwnd_);
}

void Win32Window::present(const Framebuffer& picture) {
    const int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0) return;
    const size_t count = static_cast<size_t>(w) * h;
    // Only the rows and columns that changed since the last picture go to the screen.
    int top = 0, bottom = h, left = 0, right = w;
    if (w == pictureWidth_ && h == pictureHeight_ && picture_.size() == count) {
        const uint32_t* now = picture.data();
        const uint32_t* was = picture_.data();
        auto rowDiffers = [&](int y) {
            return std::memcmp(now + static_cast<size_t>(y) * w, was + static_cast<size_t>(y) * w,
                               static_cast<size_t>(w) * 4) != 0;
        };
        while (top < h && !rowDiffers(top)) ++top;
        if (top == h) return; // nothing new to show
        while (bottom > top && !rowDiffers(bottom - 1)) --bottom;
        left = w;
        right = 0;
        for (int y = top; y < bottom; ++y) {
            const uint32_t* a = now + static_cast<size_t>(y) * w;
            const uint32_t* b = was + static_cast<size_t>(y) * w;
            int x = 0;
            while (x < left && a[x] == b[x]) ++x;
            left = std::min(left, x);
            int r = w;
            while (r > right && a[r - 1] == b[r - 1]) --r;
            right = std::max(right, r);
        }
    }
    picture_.assign(picture.data(), picture.data() + count);
    pictureWidth_ = w;
    pictureHeight_ = h;
    HDC dc = GetDC(hwnd_);
    if (!dc) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (client.right != paintedWidth_ || client.bottom != paintedHeight_)
        paintAll(dc);
    else
        paint(dc, left, top, right, bottom);
    ReleaseDC(hwnd_, dc);
}

void Win32Window::paint(void* dcHandle, int left, int top, int right, int bottom) {
    if (picture_.empty() || right <= left || bottom <= top) return;
    HDC dc = static_cast<HDC>(dcHandle);
    // The rows from `top` are a picture of their own, so the source rectangle starts at its
    // first row whichever way up the device takes a top-down picture.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pictureWidth_;
    info.bmiHeader.biHeight = -(bottom - top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int s = size_.pixelScale;
    StretchDIBits(dc, left * s, top * s, (right - left) * s, (bottom - top) * s, left, 0,
                  right - left, bottom - top,
                  picture_.data() + static_cast<size_t>(top) * pictureWidth_, &info, DIB_RGB_COLORS,
                  SRCCOPY);
}

void Win32Window::paintAll(void* dcHandle) {
    HDC dc = static_cast<HDC>(dcHandle);
    RECT client{};
    GetClientRect(hwnd_, &client);
    paint(dc, 0, 0, pictureWidth_, pictureHeight_);
    // The picture keeps its factor while the window has a size it has not caught up with; the
    // rest of the window is black.
    const int s = size_.pixelScale;
    auto* black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT rightStrip{pictureWidth_ * s, 0, client.right, client.bottom};
    RECT bottomStrip{0, pictureHeight_ * s, std::min<LONG>(client.right, pictureWidth_ * s),
                     client.bottom};
    if (rightStrip.left < rightStrip.right) FillRect(dc, &rightStrip, black);
    if (bottomStrip.top < bottomStrip.bottom) FillRect(dc, &bottomStrip, black);
    paintedWidth_ = client.right;
    paintedHeight_ = client.bottom;
}

void Win32Window::logicalPosition(int& x, int& y) const {
    POINT topLeft{0, 0};
    ClientToScreen(hwnd_, &topLeft);
    x = context_.position.toLogical(topLeft.x);
    y = context_.position.toLogical(topLeft.y);
}

void Win32Window::reportMoveIfChanged() {
    if (IsIconic(hwnd_)) return;
    int x = 0, y = 0;
    logicalPosition(x, y);
    if (x == knownX_ && y == knownY_) return;
    knownX_ = x;
    knownY_ = y;
    BackendEvent moved;
    moved.type = BackendEvent::Type::Moved;
    moved.x = x;
    moved.y = y;
    push(moved);
}

void Win32Window::push(BackendEvent event) {
    event.surface = surface_;
    if (context_.events) context_.events->push_back(event);
}

void Win32Window::pointer(BackendEvent::Type type, int button, intptr_t lParam, uintptr_t wParam) {
    BackendEvent e;
    e.type = type;
    e.button = button;
    e.x = size_.toLogical(GET_X_LPARAM(lParam));
    e.y = size_.toLogical(GET_Y_LPARAM(lParam));
    if (wParam & MK_SHIFT) e.modifiers |= ModShift;
    if (wParam & MK_CONTROL) e.modifiers |= ModCtrl;
    if (GetKeyState(VK_MENU) < 0) e.modifiers |= ModAlt;
    // The window keeps the pointer while a button is down, so the release comes here even
    // outside it.
    if (type == BackendEvent::Type::MouseDown && buttonsDown_++ == 0) SetCapture(hwnd_);
    if (type == BackendEvent::Type::MouseUp && buttonsDown_ > 0 && --buttonsDown_ == 0 &&
        GetCapture() == hwnd_)
        ReleaseCapture();
    push(e);
}

void Win32Window::rescaleFor(unsigned dpi, const void* suggestedRect) {
    const RECT* suggested = static_cast<const RECT*>(suggestedRect);
    POINT centre{(suggested->left + suggested->right) / 2,
                 (suggested->top + suggested->bottom) / 2};
    RECT area = workAreaAt(centre);
    const int w = std::max(1, knownWidth_), h = std::max(1, knownHeight_);
    size_.pixelScale =
        windowScale(context_, dpi, w, h, area.right - area.left, area.bottom - area.top);
    RECT r{0, 0, size_.toWindowUnits(w), size_.toWindowUnits(h)};
    AdjustWindowRectExForDpi(&r, style_, FALSE, exStyle_, dpi);
    SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, r.right - r.left,
                 r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    paintedWidth_ = -1; // the next picture covers the whole window
    InvalidateRect(hwnd_, nullptr, FALSE);
}

bool Win32Window::handle(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    using T = BackendEvent::Type;
    result = 0;
    switch (message) {
    case WM_CLOSE:
        push(BackendEvent{.type = T::CloseRequest});
        return true;
    case WM_QUERYENDSESSION:
        // The session ends: the program is asked to quit as by any other way out. Agreeing
        // would let Windows end the process as soon as WM_ENDSESSION returns, before the
        // program has had its quit and saved; so the end waits, with the reason shown, and
        // goes on once the program has closed its windows.
        push(BackendEvent{.type = T::Quit});
        ShutdownBlockReasonCreate(hwnd_, L"Saving the game before it closes");
        result = FALSE;
        return true;
    case WM_ERASEBKGND:
        result = 1;
        return true; // the picture covers it all
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        if (picture_.empty()) {
            FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            push(BackendEvent{.type = T::Exposed});
        } else {
            paintAll(dc);
        }
        EndPaint(hwnd_, &ps);
        return true;
    }
    case WM_SIZE: {
        if (wParam == SIZE_MINIMIZED) return true;
        const int w = size_.toLogical(LOWORD(lParam)), h = size_.toLogical(HIWORD(lParam));
        if (w == knownWidth_ && h == knownHeight_) return true;
        knownWidth_ = w;
        knownHeight_ = h;
        push(BackendEvent{.type = T::Resized, .width = w, .height = h});
        return true;
    }
    case WM_MOVE:
        reportMoveIfChanged();
        return true;
    case WM_SETFOCUS:
        push(BackendEvent{.type = T::FocusGained});
        return true;
    case WM_KILLFOCUS:
        push(BackendEvent{.type = T::FocusLost});
        return true;
    case WM_MOUSEACTIVATE:
        if (kind_ != SurfaceKind::Popup) return false;
        result = MA_NOACTIVATE;
        return true;
    case WM_MOUSEMOVE:
        pointer(T::MouseMove, 0, lParam, wParam);
        return true;
    case WM_LBUTTONDOWN:
        pointer(T::MouseDown, 1, lParam, wParam);
        return true;
    case WM_LBUTTONUP:
        pointer(T::MouseUp, 1, lParam, wParam);
        return true;
    case WM_RBUTTONDOWN:
        pointer(T::MouseDown, 2, lParam, wParam);
        return true;
    case WM_RBUTTONUP:
        pointer(T::MouseUp, 2, lParam, wParam);
        return true;
    case WM_MBUTTONDOWN:
        pointer(T::MouseDown, 3, lParam, wParam);
        return true;
    case WM_MBUTTONUP:
        pointer(T::MouseUp, 3, lParam, wParam);
        return true;
    case WM_CAPTURECHANGED:
        // Another window took the pointer (a system dialog, Alt+Tab): no button counts as down.
        if (reinterpret_cast<HWND>(lParam) != hwnd_) buttonsDown_ = 0;
        return true;
    // The platform does its own menus, Alt and F10 included: the keys never reach Windows'
    // default handling, which would start the system menu's loop.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        return true;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_KEYMENU) return true;
        return false;
    case WM_DPICHANGED:
        rescaleFor(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return true;
    default:
        return false;
    }
}

} // namespace pm::win32
