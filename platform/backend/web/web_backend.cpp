// The web back end: surfaces composed on the page's canvas, the page's pointer and keyboard
// events, the browser's clock. Waiting yields to the browser (Asyncify), so the program's own
// loops, modal dialogs included, run unchanged.
#include "backend/web/web_backend.h"

#include "backend/web/compositor.h"
#include "backend/web/web_keys.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

// The page side lives in web_page.js (Module.zarp2Page); these are its entry points.

// JavaScript inside: the C++ layout would break its operators.
// clang-format off
EM_JS(void, zarp2_web_screen, (int* out), {
    const s = Module.zarp2Page.screen();
    HEAP32[out >> 2] = s.width;
    HEAP32[(out >> 2) + 1] = s.height;
    HEAP32[(out >> 2) + 2] = s.scale;
});

EM_JS(void, zarp2_web_blit, (const uint8_t* rgba, int width, int height), {
    // A view of the program's memory, not a copy: the canvas takes the pixels at once.
    Module.zarp2Page.blit(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
});

// Fills fields (type, x, y, button, modifiers) and the key's names; answers 0 when none waits.
// The shown windows, bottom first, as the page's window list (where a window system would
// tell its clients where each window is).
EM_JS(void, zarp2_web_clear_windows, (), { Module.zarp2Page.windows = []; });
EM_JS(void, zarp2_web_add_window, (const char* title, int x, int y, int width, int height), {
    Module.zarp2Page.windows.push({title: UTF8ToString(title), x, y, width, height});
});

EM_JS(int, zarp2_web_next_event, (int* fields, char* key, int keySize, char* code, int codeSize), {
    const e = Module.zarp2Page.events.shift();
    if (!e) return 0;
    HEAP32[fields >> 2] = e.type;
    HEAP32[(fields >> 2) + 1] = e.x | 0;
    HEAP32[(fields >> 2) + 2] = e.y | 0;
    HEAP32[(fields >> 2) + 3] = e.button | 0;
    HEAP32[(fields >> 2) + 4] = e.modifiers | 0;
    stringToUTF8(e.key || "", key, keySize);
    stringToUTF8(e.code || "", code, codeSize);
    return 1;
});

// Sleeps until an event arrives or timeoutMs pass (negative: no limit).
EM_ASYNC_JS(void, zarp2_web_wait, (int timeoutMs), {
    await Module.zarp2Page.wait(timeoutMs);
});

// Lets the browser show the canvas before the program goes on.
EM_ASYNC_JS(void, zarp2_web_show, (), {
    await Module.zarp2Page.show();
});

// Answers 1 once after the view changed its shape (a rotation, a resize, another zoom).
EM_JS(int, zarp2_web_screen_changed, (), { return Module.zarp2Page.takeScreenChange() ? 1 : 0; });

// The windows in words, and what the program announces, for the page's screen-reader mirror.
EM_JS(void, zarp2_web_describe, (const char* description), {
    Module.zarp2Page.describe(UTF8ToString(description));
});
EM_JS(void, zarp2_web_announce, (const char* text, int status), {
    Module.zarp2Page.announce(UTF8ToString(text), status !== 0);
});

// The program has ended (File > Quit): the page says so.
EM_JS(void, zarp2_web_ended, (), { Module.zarp2Page.ended(); });
// clang-format on

namespace pm {
namespace {

// The kinds of event the page queues (Module.zarp2Page.events).
enum PageEvent { PointerMove = 1, PointerDown = 2, PointerUp = 3, KeyDown = 4, KeyUp = 5 };

struct WebSurface {
    SurfaceSpec request; // as asked for, then kept up to date by moves, sizes and titles
    bool visible = false;
    bool placed = false; // a frame is centred on the screen once, when it is first drawn
    Framebuffer picture;
};

class WebBackend final : public Backend {
public:
    ~WebBackend() override { zarp2_web_ended(); }

    bool open(std::string& error) override {
        (void)error;
        // Emscripten starts with a umask that takes every permission away (0777), so a new
        // settings file would be unreadable once it comes back from the browser's storage; the
        // usual desktop default applies instead.
        ::umask(022);
        readScreen();
        return true;
    }

    int screenWidth() const override { return screenWidth_; }
    int screenHeight() const override { return screenHeight_; }

    SurfaceId createSurface(const SurfaceSpec& request) override {
        SurfaceId id = ++lastId_;
        surfaces_[id].request = request;
        order_.push_back(id);
        return id;
    }

    void destroySurface(SurfaceId id) override {
        if (!surfaces_.erase(id)) return;
        std::erase(order_, id);
        if (grab_ == id) grab_ = 0;
        recompose();
    }

    void showSurface(SurfaceId id, bool visible) override {
        if (WebSurface* s = find(id); s && s->visible != visible) {
            s->visible = visible;
            recompose();
        }
    }

    void placeSurface(SurfaceId id, int x, int y, int width, int height) override {
        WebSurface* s = find(id);
        if (!s) return;
        s->request.x = x;
        s->request.y = y;
        s->request.width = width;
        s->request.height = height;
        keepOnScreen(id, *s);
        // The picture at the new size follows with the next present.
    }

    void setTitle(SurfaceId id, const std::string& title) override {
        if (WebSurface* s = find(id)) s->request.title = title;
    }

    void raiseSurface(SurfaceId id) override {
        if (!find(id)) return;
        std::erase(order_, id);
        order_.push_back(id);
        recompose();
    }

    void present(SurfaceId id, const Framebuffer& picture) override {
        WebSurface* s = find(id);
        if (!s) return;
        s->picture = picture;
        if (!s->placed && s->request.kind == SurfaceKind::Frame) {
            // As a window manager places a new main window: in the middle of the screen.
            s->placed = true;
            s->request.x = (screenWidth_ - s->request.width) / 2;
            s->request.y = (screenHeight_ - s->request.height) / 2;
            keepOnScreen(id, *s, true);
        }
        recompose();
        // The program may now compute for a while (a long handler): the browser shows the
        // picture first.
        zarp2_web_show();
    }

    bool waitEvent(BackendEvent& event, int timeoutMs) override {
        const double start = emscripten_get_now();
        for (;;) {
            if (takeEvent(event)) return true;
            if (timeoutMs == 0) return false;
            int left = -1;
            if (timeoutMs > 0) {
                left = timeoutMs - static_cast<int>(emscripten_get_now() - start);
                if (left <= 0) return false;
            }
            zarp2_web_wait(left);
        }
    }

    uint32_t now() const override {
        return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
    }

    // The page mirrors the windows for screen readers and speaks what the game announces.
    bool describesWindows() const override { return true; }
    void describeWindows(const std::string& description) override {
        zarp2_web_describe(description.c_str());
    }
    void announce(const std::string& text, bool status) override {
        zarp2_web_announce(text.c_str(), status ? 1 : 0);
    }

private:
    WebSurface* find(SurfaceId id) {
        auto it = surfaces_.find(id);
        return it == surfaces_.end() ? nullptr : &it->second;
    }

    void readScreen() {
        int screen[3] = {800, 600, 1};
        zarp2_web_screen(screen);
        screenWidth_ = std::max(1, screen[0]);
        screenHeight_ = std::max(1, screen[1]);
        scale_ = std::max(1, screen[2]);
        compositor_.setScreen(screenWidth_, screenHeight_, scale_);
    }

    // The screen took the view's new shape: every window stays where it was from the top-left
    // corner, moved into the view where it would leave it, and the platform hears where each is
    // now (its positions count from the screen's bottom).
    void followScreen() {
        readScreen();
        for (auto& [id, s] : surfaces_) keepOnScreen(id, s, true);
        recompose();
    }

    // Placement clamps to the screen, as on a desktop: a window that fits is wholly on it, a
    // larger one shows its top-left part. A move the platform did not ask for is told to it.
    void keepOnScreen(SurfaceId id, WebSurface& s, bool tell = false) {
        SurfaceSpec& r = s.request;
        const int x = std::max(0, std::min(r.x, screenWidth_ - r.width));
        const int y = std::max(0, std::min(r.y, screenHeight_ - r.height));
        if (r.kind == SurfaceKind::Popup && !tell) return;
        if (x == r.x && y == r.y && !tell) return;
        r.x = x;
        r.y = y;
        BackendEvent moved;
        moved.type = BackendEvent::Type::Moved;
        moved.surface = id;
        moved.x = x;
        moved.y = y;
        pending_.push_back(moved);
    }

    void recompose() {
        std::vector<web::PlacedPicture> pictures;
        zarp2_web_clear_windows();
        for (SurfaceId id : order_) {
            const WebSurface& s = surfaces_.at(id);
            if (!s.visible) continue;
            pictures.push_back(web::PlacedPicture{s.request.x, s.request.y, &s.picture});
            zarp2_web_add_window(s.request.title.c_str(), s.request.x, s.request.y,
                                 s.picture.width(), s.picture.height());
        }
        const std::vector<uint8_t>& rgba = compositor_.compose(pictures);
        zarp2_web_blit(rgba.data(), compositor_.pixelWidth(), compositor_.pixelHeight());
    }

    // The topmost shown surface under a screen point.
    SurfaceId surfaceAt(int x, int y) const {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const WebSurface& s = surfaces_.at(*it);
            const SurfaceSpec& r = s.request;
            if (s.visible && x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height)
                return *it;
        }
        return 0;
    }

    // The next page event in the platform's terms; events that concern no surface are dropped.
    bool takeEvent(BackendEvent& event) {
        if (zarp2_web_screen_changed()) followScreen();
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return true;
        }
        int fields[5];
        char key[32], code[32];
        while (zarp2_web_next_event(fields, key, sizeof key, code, sizeof code)) {
            event = BackendEvent{};
            event.modifiers = static_cast<uint32_t>(fields[4]);
            const int type = fields[0];
            if (type == KeyDown || type == KeyUp) {
                event.type =
                    type == KeyDown ? BackendEvent::Type::KeyDown : BackendEvent::Type::KeyUp;
                event.virtualKey = web::virtualKeyOf(key, code, event.modifiers);
                event.character = web::characterOf(key, event.modifiers);
                if (!event.virtualKey && !event.character) continue;
                if (!order_.empty()) event.surface = order_.back();
                return true;
            }
            const int x = fields[1], y = fields[2];
            // A pressed button keeps the pointer with its surface, as a real desktop does.
            SurfaceId target = grab_ ? grab_ : surfaceAt(x, y);
            if (type == PointerDown) grab_ = target;
            if (type == PointerUp) grab_ = 0;
            const WebSurface* s = find(target);
            if (!s) continue;
            event.type = type == PointerMove   ? BackendEvent::Type::MouseMove
                         : type == PointerDown ? BackendEvent::Type::MouseDown
                                               : BackendEvent::Type::MouseUp;
            event.surface = target;
            event.x = x - s->request.x;
            event.y = y - s->request.y;
            event.button = fields[3];
            return true;
        }
        return false;
    }

    int screenWidth_ = 800;
    int screenHeight_ = 600;
    int scale_ = 1;
    SurfaceId lastId_ = 0;
    SurfaceId grab_ = 0;
    std::map<SurfaceId, WebSurface> surfaces_;
    std::vector<SurfaceId> order_;     // bottom first
    std::deque<BackendEvent> pending_; // moves the platform has still to hear of
    web::Compositor compositor_;
};

} // namespace

std::unique_ptr<Backend> createWebBackend() { return std::make_unique<WebBackend>(); }

} // namespace pm
