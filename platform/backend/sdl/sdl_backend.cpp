// The SDL back end: one real window per surface, and SDL's events in the platform's terms.
#include "backend/sdl/sdl_backend.h"

#include "backend/sdl/display_loss.h"
#include "backend/sdl/display_message.h"
#include "backend/sdl/display_probe.h"
#include "backend/sdl/event_translator.h"
#include "backend/quit/quit_requests.h"
#include "backend/sdl/sdl_window.h"
#include "backend/sdl/wayland_probe.h"
#include "backend/sdl/x11_hints.h"

#include "app/printable.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace pm {
namespace sdl {
namespace {

// SDL's video subsystem for the lifetime of the back end.
class VideoSession {
public:
    bool start(std::string& error) {
        // Closing the last window is the program's business (WM_CLOSE), not the end of the session.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A windowed board game has no reason to switch off the desktop's compositor.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // QuitRequests takes them
        // The X server already keeps the pointer with the window a button went down in; SDL's own
        // grab on top costs two round trips to the server for every click, so that a flood of
        // clicks takes seconds to read and keeps even a quit request waiting.
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        // SDL drops a click that it reads within 10 ms of the window's focus (and the release
        // after it). Without a window manager a window takes the focus as it is shown, so on a
        // slow machine, where both wait in the queue together, the click on a pull-down just
        // opened was lost. The platform decides itself what a click on an inactive window does.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // SDL reads the Wayland app id from the environment; a user's own choice stays.
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", kApplicationId, 0);
        // SDL 2.26 draws Wayland title bars through libdecor, and ends the process with SIGSEGV
        // inside libdecor's callbacks when the program's second window appears (seen under
        // weston as the warning follows the splash); without it SDL asks the compositor for
        // title bars of its own (which some compositors draw and others do not).
        SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
        const DisplayNames names = displayNamesFromEnvironment();
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        const bool byName = requested && *requested;
        // Without a place for its socket the Wayland library prints complaints of its own and
        // finds nothing: Wayland is not tried at all then.
        if (!byName && !waylandReachable(names)) {
            if (!(names.x && *names.x)) {
                error = noDisplayReason(names);
                return false;
            }
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        }
        if (!passBySeatlessWayland(names, error)) return false;
        // Before SDL starts, so that SDL keeps the handler as the one it restores at its end:
        // a wake-up that the server refuses only then (the window went first) must not turn
        // a clean ending into status 1.
        if (names.x && *names.x) ignoreWakeUpsOfDestroyedWindows();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = byName ? std::string("the video driver ") + zarp2::app::printable(requested) +
                                 " does not start (" + SDL_GetError() + ")"
                           : noDisplayReason(names);
            return false;
        }
        started_ = true;
        // Without a display SDL falls back to drivers that show nothing ("offscreen", "dummy");
        // a program nobody can see would run on unnoticed, so those count as no display unless the
        // user asked for one of them by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        bool invisible =
            driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
        if (invisible && !byName) {
            error = noDisplayReason(names);
            return false;
        }
        // The error handler for SDL's wake-ups was set before SDL started, so SDL's own hands
        // errors on to it: set again now, it would be its own next handler.
        if (driver && std::string(driver) == "x11") endProcessWhenDisplayIsLost();
        // Pictures are copied into each window's surface, which SDL would otherwise back with a
        // GL context: Mesa's drivers and threads would cost five times the game's own memory.
        // SDL 2.26 has a surface of its own (shared memory) on X11 only; on Wayland it keeps
        // the GL one.
        if (driver && std::string(driver) != "wayland")
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // A compositor that draws no title bars (weston, GNOME) leaves them to the platform.
        if (driver && std::string(driver) == "wayland") {
            if (!wayland_.present) wayland_ = probeWaylandDisplay();
            platformDecorates_ = !wayland_.serverDecorations;
        }
        // Only for a session that is going to be used. SDL's own handlers only mark a request
        // for its next look at the queue, so that a signal landing just before the program goes
        // to sleep waiting for input would not be noticed until some other event came; a pushed
        // SDL_QUIT wakes the waiting program at once. Signals that come while a request still
        // waits in the queue are that one request.
        signals_.start([] {
            if (SDL_HasEvent(SDL_QUIT)) return;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            quit.quit.timestamp = SDL_GetTicks();
            SDL_PushEvent(&quit); // thread-safe
        });
        return true;
    }

    // SDL 2.26's Wayland start-up takes an input seat for granted and crashes (SIGSEGV) on a
    // compositor that has none, as a headless one. Such a display is asked first and passed
    // by: for X11 where there is an X display, else with a clear error.
    bool passBySeatlessWayland(const DisplayNames& names, std::string& error) {
        const char* xDisplay = names.x;
        if (!sdlWillTryWayland(std::getenv("SDL_VIDEODRIVER"), xDisplay)) return true;
        wayland_ = probeWaylandDisplay();
        if (!wayland_.present || wayland_.seat) return true;
        if (!(xDisplay && *xDisplay)) {
            error = seatlessReason(names);
            return false;
        }
        std::fprintf(stderr, "zarp2: %s; using X11 on %s instead\n", seatlessReason(names).c_str(),
                     zarp2::app::printable(xDisplay).c_str());
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        return true;
    }

    // True where the host draws no title bars or borders of its own.
    bool platformDecorates() const { return platformDecorates_; }

    // A SIGINT or SIGTERM that came since the last look.
    bool takeQuitSignal() { return signals_.takeRequest(); }

    // SIGINT, SIGTERM and SIGHUP arrive as a quit request that the program answers when it next reads
    // its queue. Once one has been handed on, the next such signal ends the process as it
    // normally would: a program that is stuck, or does not end on the request, can still be
    // stopped.
    void quitRequestHandedOn() { signals_.stop(); }

    ~VideoSession() {
        signals_.stop();
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

private:
    bool started_ = false;
    bool platformDecorates_ = false;
    WaylandFacts wayland_;
    QuitRequests signals_;
};

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        windows_.clear(); // before the session ends
    }

    bool open(std::string& error) override {
        if (opened_) return true;
        if (!session_.start(error)) return false;
        SdlPtr<SDL_Window> probe(
            SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!probe) {
            error = std::string("Cannot open a window: ") + SDL_GetError();
            return false;
        }
        DisplayFacts facts = probeDisplay(probe.get(), std::getenv("ZARP2_SCALE"));
        scale_ = chooseScale(facts);
        ratio_ = facts.drawableRatio;
        display_ = std::max(0, SDL_GetWindowDisplayIndex(probe.get()));
        rawEvents_.start();
        opened_ = true;
        return true;
    }

    bool hostDecorations() const override { return !session_.platformDecorates(); }

    int screenWidth() const override { return usableScreen().w; }
    int screenHeight() const override { return usableScreen().h; }

    SurfaceId createSurface(const SurfaceSpec& request) override {
        if (!opened_) return 0;
        SDL_Window* owner = nullptr;
        if (auto it = windows_.find(request.owner); it != windows_.end())
            owner = it->second->window();
        auto window = std::make_unique<SdlWindow>(request, positionMapping(),
                                                  sizeMappingFor(request.width, request.height),
                                                  owner, usableArea());
        if (!window->valid()) return 0;
        if (programIcon_.width() > 0) window->setIcon(programIcon_);
        SurfaceId id = ++lastSurface_;
        translator_.bind(window->windowId(), id);
        windows_.emplace(id, std::move(window));
        reportMoveIfKept(id);
        return id;
    }

    void destroySurface(SurfaceId id) override {
        auto it = windows_.find(id);
        if (it == windows_.end()) return;
        translator_.unbind(it->second->windowId());
        windows_.erase(it);
    }

    void showSurface(SurfaceId id, bool visible) override {
        auto* w = find(id);
        if (w && visible && w->kind() != SurfaceKind::Popup) rawEvents_.markWindow(w->window());
        if (w) w->show(visible);
        // The platform makes a dialog the active window before it shows it: the window manager
        // hears of it once there is a window to activate.
        if (w && visible && id == lastRaised_) rawEvents_.requestActivation(w->window());
        reportMoveIfKept(id);
    }
    void placeSurface(SurfaceId id, int x, int y, int width, int height) override {
        if (auto* w = find(id)) w->place(x, y, width, height);
        reportMoveIfKept(id);
    }
    void setTitle(SurfaceId id, const std::string& title) override {
        if (auto* w = find(id)) w->setTitle(title);
    }
    void setIcon(SurfaceId id, const Framebuffer& icon) override {
        if (auto* w = find(id)) w->setIcon(icon);
    }
    void setProgramIcon(const Framebuffer& icon) override { programIcon_ = icon; }
    void setDragArea(SurfaceId id, int x, int y, int width, int height) override {
        if (auto* w = find(id)) w->setDragArea(x, y, width, height);
    }
    void raiseSurface(SurfaceId id) override {
        auto* w = find(id);
        if (!w) return;
        w->raise();
        if (w->kind() == SurfaceKind::Popup) return;
        lastRaised_ = id;
        if (SDL_GetWindowFlags(w->window()) & SDL_WINDOW_SHOWN)
            rawEvents_.requestActivation(w->window());
    }
    void present(SurfaceId id, const Framebuffer& picture) override {
        if (auto* w = find(id)) w->present(picture);
    }

    bool waitEvent(BackendEvent& event, int timeoutMs) override {
        if (!opened_) return false;
        // A quit request by signal goes before whatever input is still queued in front of it.
        if (!quitHandedOn_ && session_.takeQuitSignal()) {
            handOnQuit(event);
            return true;
        }
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return true;
        }
        uint32_t start = SDL_GetTicks();
        for (;;) {
            SDL_Event raw;
            int remaining = timeoutMs;
            if (timeoutMs > 0) {
                uint32_t spent = SDL_GetTicks() - start;
                remaining = spent >= static_cast<uint32_t>(timeoutMs)
                                ? 0
                                : timeoutMs - static_cast<int>(spent);
            }
            int got = remaining < 0    ? SDL_WaitEvent(&raw)
                      : remaining == 0 ? SDL_PollEvent(&raw)
                                       : SDL_WaitEventTimeout(&raw, remaining);
            if (!got) return false;
            rawEvents_.note(raw);
            // Keys SDL makes up as the focus comes and goes never reached the window: half of
            // an Alt+Tab is no lone Alt.
            if ((raw.type == SDL_KEYDOWN || raw.type == SDL_KEYUP) && !rawEvents_.keyFromServer())
                continue;
            if (!translator_.translate(raw, event, windows_)) continue;
            if (event.type == BackendEvent::Type::Quit) {
                if (quitHandedOn_) continue; // the one request, seen again in the queue
                handOnQuit(event);
                return true;
            }
            // A program that is ending has no use for the input that is still coming.
            if (quitHandedOn_ && isInput(event.type)) continue;
            return true;
        }
    }

    uint32_t now() const override { return SDL_GetTicks(); }

    // No sound device is needed: the active window's task-bar entry flashes briefly.
    void beep() override {
        SDL_Window* focused = SDL_GetKeyboardFocus();
        if (!focused) return;
        for (auto& [id, w] : windows_)
            if (w->window() == focused) w->flash();
    }

private:
    static bool isInput(BackendEvent::Type type) {
        using T = BackendEvent::Type;
        return type == T::MouseMove || type == T::MouseDown || type == T::MouseUp ||
               type == T::KeyDown || type == T::KeyUp;
    }

    // The quit request, once: the input queued before it is dropped, so the program's way out
    // does not first take thousands of clicks off the queue.
    void handOnQuit(BackendEvent& event) {
        quitHandedOn_ = true;
        session_.quitRequestHandedOn();
        SDL_FlushEvent(SDL_QUIT);
        SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE); // keyboard, text, pointer, touch
        event = BackendEvent{};
        event.type = BackendEvent::Type::Quit;
    }

    SdlWindow* find(SurfaceId id) {
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : it->second.get();
    }

    UnitMapping positionMapping() const { return UnitMapping{scale_, ratio_}; }

    // The screen's usable area in window units (without panels and docks where the desktop
    // says where they are).
    Area usableArea() const {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(display_, &usable) != 0) return Area{};
        return Area{usable.x, usable.y, usable.w, usable.h};
    }

    // A window kept on the screen somewhere else than asked tells the platform where it went,
    // as a move by the user would; SDL itself reports only the moves the host makes.
    void reportMoveIfKept(SurfaceId id) {
        SdlWindow* w = find(id);
        if (!w) return;
        int x = 0, y = 0;
        w->logicalPosition(x, y);
        if (x == w->knownX && y == w->knownY) return;
        w->knownX = x;
        w->knownY = y;
        BackendEvent moved;
        moved.type = BackendEvent::Type::Moved;
        moved.surface = id;
        moved.x = x;
        moved.y = y;
        pending_.push_back(moved);
    }

    // A surface keeps the program's factor unless its picture would then exceed the screen.
    UnitMapping sizeMappingFor(int width, int height) const {
        SDL_Rect usable{0, 0, 0, 0};
        SDL_GetDisplayUsableBounds(display_, &usable);
        int scale = fitScale(scale_, width, height, usable.w * ratio_, usable.h * ratio_);
        return UnitMapping{scale, ratio_};
    }

    SDL_Rect usableScreen() const {
        SDL_Rect usable{0, 0, 1920, 1080};
        if (opened_ && SDL_GetDisplayUsableBounds(display_, &usable) != 0)
            usable = SDL_Rect{0, 0, 1920, 1080};
        UnitMapping m = positionMapping();
        return SDL_Rect{m.toLogical(usable.x), m.toLogical(usable.y), m.toLogical(usable.w),
                        m.toLogical(usable.h)};
    }

    VideoSession session_;
    bool opened_ = false;
    int scale_ = 1;
    int ratio_ = 1;
    int display_ = 0;
    SurfaceId lastSurface_ = 0;
    WindowTable windows_;
    EventTranslator translator_;
    X11RawEvents rawEvents_;
    SurfaceId lastRaised_ = 0; // the frame or dialog the platform last made the active one
    Framebuffer programIcon_;
    std::deque<BackendEvent> pending_; // events of the back end's own, before SDL's
    bool quitHandedOn_ = false;
};

} // namespace
} // namespace sdl

std::unique_ptr<Backend> createSdlBackend() { return std::make_unique<sdl::SdlBackend>(); }

} // namespace pm
