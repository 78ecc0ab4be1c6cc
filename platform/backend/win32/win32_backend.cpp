// The Win32 back end: one window per surface, the thread's message queue in the platform's terms.
#include "backend/win32/win32_backend.h"

#include "backend/quit/quit_requests.h"
#include "backend/win32/win32_keys.h"
#include "backend/win32/win32_window.h"

#include <windows.h>

#include <cstdlib>
#include <deque>
#include <map>

namespace pm {
namespace win32 {
namespace {

// The event that wakes the wait for input when a quit request comes from outside the windows
// (the console's Ctrl+C, its closing, the end of the session): QuitRequests sets it from a
// thread of its own.
class WakeEvent {
public:
    WakeEvent() : handle_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~WakeEvent() {
        if (handle_) CloseHandle(handle_);
    }
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
};

// Per-monitor DPI awareness (the second form where Windows has it): windows are measured in the
// monitor's own pixels, and the back end scales the picture itself by whole numbers.
void becomeDpiAware() {
    using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto setContext = reinterpret_cast<SetContextFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    if (setContext && (setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
                       setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)))
        return;
    SetProcessDPIAware();
}

uint32_t heldModifiers() {
    uint32_t m = 0;
    if (GetKeyState(VK_SHIFT) < 0) m |= ModShift;
    if (GetKeyState(VK_CONTROL) < 0) m |= ModCtrl;
    if (GetKeyState(VK_MENU) < 0) m |= ModAlt;
    return m;
}

bool isKeyMessage(UINT m) {
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP ||
           m == WM_CHAR || m == WM_SYSCHAR;
}

bool isInput(BackendEvent::Type type) {
    using T = BackendEvent::Type;
    return type == T::MouseMove || type == T::MouseDown || type == T::MouseUp ||
           type == T::KeyDown || type == T::KeyUp;
}

class Win32Backend final : public Backend {
public:
    ~Win32Backend() override {
        quits_.stop(); // before the event it sets goes
        windows_.clear();
    }

    bool open(std::string& error) override {
        if (opened_) return true;
        becomeDpiAware();
        HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        if (!Win32Window::registerClass(icon)) {
            error = "Cannot open a window: the window class cannot be registered";
            return false;
        }
        resourceIcon_ = icon;
        context_.events = &pending_;
        context_.overrideScale = sdl::parseScaleOverride(std::getenv("ZARP2_SCALE"));
        // Screen positions keep the factor of the system's resolution; each window's picture
        // takes the factor of the monitor it is on.
        sdl::DisplayFacts facts;
        facts.overrideScale = context_.overrideScale;
        facts.desktopDpi = GetDpiForSystem();
        context_.position = UnitMapping{sdl::chooseScale(facts), 1};
        // A console that Windows opened for this program alone (a start from the Start menu or
        // Explorer) would stand empty beside the game's windows: it goes. One shared with the
        // console the program was started from stays, for Ctrl+C and the lines on standard
        // error; redirected standard streams are files and pipes, which stay either way.
        DWORD consoleProcesses[2];
        if (GetConsoleProcessList(consoleProcesses, 2) == 1) FreeConsole();
        // Only for a session that is going to be used.
        HANDLE wake = wake_.handle();
        if (wake) quits_.start([wake] { SetEvent(wake); });
        start_ = GetTickCount64();
        opened_ = true;
        return true;
    }

    bool hostDecorations() const override { return true; }

    int screenWidth() const override {
        return context_.position.toLogical(workArea().right - workArea().left);
    }
    int screenHeight() const override {
        return context_.position.toLogical(workArea().bottom - workArea().top);
    }

    SurfaceId createSurface(const SurfaceSpec& request) override {
        if (!opened_) return 0;
        HWND owner = nullptr;
        if (auto* w = find(request.owner)) owner = w->handle();
        SurfaceId id = ++lastSurface_;
        auto window = std::make_unique<Win32Window>(request, id, owner, nullptr, context_);
        if (!window->valid()) {
            // Events the window queued while it was being made are not for the platform.
            std::erase_if(pending_, [id](const BackendEvent& e) { return e.surface == id; });
            return 0;
        }
        // The program's icon from its resources, or the picture the platform gave for it.
        if (programIcon_.width() > 0 && !resourceIcon_) window->setIcon(programIcon_);
        windows_.emplace(id, std::move(window));
        return id;
    }

    void destroySurface(SurfaceId id) override {
        windows_.erase(id);
        std::erase_if(pending_, [id](const BackendEvent& e) { return e.surface == id; });
    }

    void showSurface(SurfaceId id, bool visible) override {
        if (auto* w = find(id)) w->show(visible);
    }
    void placeSurface(SurfaceId id, int x, int y, int width, int height) override {
        if (auto* w = find(id)) {
            w->place(x, y, width, height);
            w->reportMoveIfChanged();
        }
    }
    void setTitle(SurfaceId id, const std::string& title) override {
        if (auto* w = find(id)) w->setTitle(title);
    }
    void setIcon(SurfaceId id, const Framebuffer& icon) override {
        // The icon in the program's resources has every size Windows asks for; a picture of
        // one size is only for a program without it.
        if (resourceIcon_) return;
        if (auto* w = find(id)) w->setIcon(icon);
    }
    void setProgramIcon(const Framebuffer& icon) override { programIcon_ = icon; }
    void raiseSurface(SurfaceId id) override {
        if (auto* w = find(id)) w->raise();
    }
    void present(SurfaceId id, const Framebuffer& picture) override {
        if (auto* w = find(id)) w->present(picture);
    }

    bool waitEvent(BackendEvent& event, int timeoutMs) override {
        if (!opened_) return false;
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            // A quit request goes before whatever input is still queued in front of it.
            if (!quitHandedOn_ && quits_.takeRequest()) {
                handOnQuit(event);
                return true;
            }
            if (takePending(event)) return true;
            MSG msg;
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                take(msg);
                continue;
            }
            DWORD wait = INFINITE;
            if (timeoutMs >= 0) {
                ULONGLONG spent = GetTickCount64() - start;
                if (spent >= static_cast<ULONGLONG>(timeoutMs)) return false;
                wait = static_cast<DWORD>(timeoutMs - spent);
            }
            HANDLE wake = wake_.handle();
            MsgWaitForMultipleObjectsEx(wake ? 1 : 0, wake ? &wake : nullptr, wait, QS_ALLINPUT,
                                        MWMO_INPUTAVAILABLE);
        }
    }

    uint32_t now() const override { return static_cast<uint32_t>(GetTickCount64() - start_); }

    void beep() override { MessageBeep(MB_OK); }

private:
    // The next event the windows queued, with the input of a program that is ending dropped.
    bool takePending(BackendEvent& event) {
        while (!pending_.empty()) {
            BackendEvent e = pending_.front();
            pending_.pop_front();
            if (e.type == BackendEvent::Type::Quit) {
                if (quitHandedOn_) continue; // the one request, asked again
                handOnQuit(event);
                return true;
            }
            if (quitHandedOn_ && isInput(e.type)) continue;
            event = e;
            return true;
        }
        return false;
    }

    // The quit request, once: the input queued before it is dropped, so the program's way out
    // does not first take thousands of clicks off the queue.
    void handOnQuit(BackendEvent& event) {
        quitHandedOn_ = true;
        quits_.stop(); // the next one ends the process as it normally would
        std::erase_if(pending_, [](const BackendEvent& e) { return isInput(e.type); });
        event = BackendEvent{};
        event.type = BackendEvent::Type::Quit;
    }

    // One message from the queue: keys are read here, the rest goes to the window procedure.
    void take(MSG& msg) {
        Win32Window* window = windowOf(msg.hwnd);
        if (window && isKeyMessage(msg.message)) {
            takeKey(msg, *window);
            return;
        }
        DispatchMessageW(&msg);
    }

    // A key press with the character it types as one event: the character messages that
    // TranslateMessage makes of the press are taken from the queue at once.
    void takeKey(const MSG& msg, Win32Window& window) {
        using T = BackendEvent::Type;
        BackendEvent e;
        e.surface = window.surface();
        KeyPress key;
        key.code = static_cast<uint32_t>(msg.wParam);
        key.extended = (msg.lParam & (1 << 24)) != 0;
        key.modifiers = heldModifiers();
        key.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
        switch (msg.message) {
        case WM_CHAR:
        case WM_SYSCHAR: {
            // A character without a press of its own (an input method, a pasted character).
            uint32_t c = static_cast<uint32_t>(msg.wParam);
            if (c >= 0xD800 && c < 0xDC00) {
                highSurrogate_ = c;
                return;
            }
            if (c >= 0xDC00 && c < 0xE000 && highSurrogate_)
                c = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
            highSurrogate_ = 0;
            e.type = T::KeyDown;
            e.character = c;
            e.modifiers = key.modifiers;
            pending_.push_back(e);
            return;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            e.type = T::KeyUp;
            e.virtualKey = virtualKeyOf(key);
            e.character = characterOf(key);
            e.modifiers = key.modifiers;
            break;
        default: {
            e.type = T::KeyDown;
            e.virtualKey = virtualKeyOf(key);
            TranslateMessage(&msg);
            uint32_t typed = 0;
            MSG ch;
            while (PeekMessageW(&ch, msg.hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
                if (ch.message != WM_CHAR && ch.message != WM_SYSCHAR) continue; // a dead key
                uint32_t c = static_cast<uint32_t>(ch.wParam);
                if (c >= 0xD800 && c < 0xDC00) {
                    typed = c;
                    continue;
                }
                if (c >= 0xDC00 && c < 0xE000 && typed >= 0xD800 && typed < 0xDC00)
                    c = 0x10000 + ((typed - 0xD800) << 10) + (c - 0xDC00);
                typed = c;
                break;
            }
            settleCharacter(key, typed, e.character);
            e.modifiers = key.modifiers;
            break;
        }
        }
        if (e.virtualKey != 0 || e.character != 0) pending_.push_back(e);
    }

    Win32Window* windowOf(HWND hwnd) {
        for (auto& [id, w] : windows_)
            if (w->handle() == hwnd) return w.get();
        return nullptr;
    }

    Win32Window* find(SurfaceId id) {
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : it->second.get();
    }

    RECT workArea() const {
        RECT area{0, 0, 1920, 1080};
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) area = RECT{0, 0, 1920, 1080};
        return area;
    }

    bool opened_ = false;
    HICON resourceIcon_ = nullptr;
    WindowContext context_;
    ULONGLONG start_ = 0;
    SurfaceId lastSurface_ = 0;
    std::map<SurfaceId, std::unique_ptr<Win32Window>> windows_;
    std::deque<BackendEvent> pending_;
    Framebuffer programIcon_;
    WakeEvent wake_;
    QuitRequests quits_;
    bool quitHandedOn_ = false;
    uint32_t highSurrogate_ = 0;
};

} // namespace
} // namespace win32

std::unique_ptr<Backend> createWin32Backend() { return std::make_unique<win32::Win32Backend>(); }

} // namespace pm
