// The window-tree walker: the shown top-level windows, their menus and their controls put into
// words (one JSON object) for a screen reader, from the window manager's records and what each
// control says of itself.
#include "gpi/codepage437.h"
#include "gpi/text.h"
#include "win/accessible.h"
#include "win/frame.h"
#include "win/menu.h"
#include "win/window_manager.h"

#include <cstdio>

namespace pm {

namespace {

// A place on the screen in pixels, y counted down from the top as the host counts.
struct ScreenBox {
    LONG left = 0, top = 0, width = 0, height = 0;
};

// Writes JSON: strings in UTF-8 (window texts are in code page 437), numbers, flags.
class JsonWriter {
public:
    std::string take() { return std::move(out_); }

    void begin(char bracket) {
        separate();
        out_ += bracket;
        first_ = true;
    }
    void end(char bracket) {
        out_ += bracket;
        first_ = false;
    }
    void key(const char* name) {
        separate();
        text(name);
        out_ += ':';
        first_ = true; // the value follows without a comma
    }
    void string(const char* name, std::string_view value) {
        key(name);
        first_ = false;
        text(utf8From437(value));
    }
    void number(const char* name, long value) {
        key(name);
        first_ = false;
        out_ += std::to_string(value);
    }
    void flag(const char* name, bool value) {
        key(name);
        first_ = false;
        out_ += value ? "true" : "false";
    }
    void box(const ScreenBox& b) {
        key("box");
        first_ = false;
        out_ += '[' + std::to_string(b.left) + ',' + std::to_string(b.top) + ',' +
                std::to_string(b.width) + ',' + std::to_string(b.height) + ']';
    }

private:
    void separate() {
        if (!first_) out_ += ',';
        first_ = false;
    }
    void text(std::string_view utf8) {
        out_ += '"';
        for (unsigned char c : utf8) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += char(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out_ += escaped;
            } else {
                out_ += char(c);
            }
        }
        out_ += '"';
    }

    std::string out_;
    bool first_ = true;
};

const char* roleName(AccessRole role) {
    switch (role) {
    case AccessRole::Text:
        return "text";
    case AccessRole::Image:
        return "image";
    case AccessRole::Group:
        return "group";
    case AccessRole::PushButton:
        return "button";
    case AccessRole::CheckBox:
        return "checkbox";
    case AccessRole::RadioButton:
        return "radio";
    case AccessRole::None:
        break;
    }
    return "";
}

const char* modeName(MenuState::Mode mode) {
    switch (mode) {
    case MenuState::Mode::Idle:
        return "idle";
    case MenuState::Mode::BarSelected:
        return "bar";
    case MenuState::Mode::Open:
        return "open";
    }
    return "";
}

class Walker {
public:
    explicit Walker(WindowManager& wm) : wm_(wm), screenHeight_(wm.backend().screenHeight()) {}

    std::string run() {
        json_.begin('{');
        json_.number("active", static_cast<long>(wm_.activeWindow()));
        json_.number("focus", static_cast<long>(wm_.focus()));
        json_.key("windows");
        json_.begin('[');
        for (HWND h : wm_.topLevelWindows()) window(h);
        json_.end(']');
        json_.end('}');
        return json_.take();
    }

private:
    ScreenBox screenBox(const Window& w) {
        const POINTL corner = wm_.mapPoint(w.handle, HWND_DESKTOP, POINTL{0, 0});
        return ScreenBox{corner.x, screenHeight_ - (corner.y + w.cy), w.cx, w.cy};
    }

    void window(HWND h) {
        Window* w = wm_.find(h);
        // Pull-downs are told as part of their frame's menu; a window not yet on the screen is
        // not there for anyone.
        if (!w || !w->frame || !w->surface || !wm_.isVisible(h)) return;
        json_.begin('{');
        json_.number("id", static_cast<long>(h));
        json_.string("kind", w->frame->standard ? "frame" : "dialog");
        json_.string("title", w->text);
        json_.flag("enabled", wm_.isEnabledForInput(h));
        json_.box(screenBox(*w));
        if (w->frame->menu) menu(w->frame->menu);
        json_.key("controls");
        json_.begin('[');
        for (HWND child : std::vector<HWND>(w->children)) controls(child, w->frame->menu);
        json_.end(']');
        json_.end('}');
    }

    // The controls of a window's tree, in the order of its children.
    void controls(HWND h, HWND menuBar) {
        Window* w = wm_.find(h);
        if (!w || h == menuBar || !wm_.isVisible(h)) return;
        AccessFacts facts;
        if (wm_.send(h, WM_QUERYACCESSFACTS, reinterpret_cast<MPARAM>(&facts), 0) &&
            facts.role != AccessRole::None) {
            if (!(w = wm_.find(h))) return; // gone while it answered
            json_.begin('{');
            json_.number("id", static_cast<long>(h));
            json_.string("role", roleName(facts.role));
            json_.string("name", facts.name);
            if (facts.role == AccessRole::CheckBox || facts.role == AccessRole::RadioButton)
                json_.flag("checked", facts.checked);
            if (facts.role == AccessRole::PushButton) json_.flag("default", facts.isDefault);
            json_.flag("enabled", wm_.isEnabledForInput(h));
            json_.flag("focused", wm_.focus() == h);
            json_.box(screenBox(*w));
            json_.end('}');
        }
        if ((w = wm_.find(h)))
            for (HWND child : std::vector<HWND>(w->children)) controls(child, menuBar);
    }

    void menu(HWND bar) {
        const MenuState* state = menuStateOf(bar);
        const Window* barWindow = wm_.find(bar);
        if (!state || !barWindow || !wm_.isVisible(bar)) return;
        json_.key("menu");
        json_.begin('{');
        json_.string("mode", modeName(state->mode()));
        const ScreenBox barBox = screenBox(*barWindow);
        json_.key("items");
        json_.begin('[');
        const auto edges = MenuLayout::barItems(state->bar());
        for (size_t i = 0; i < state->bar().size(); ++i) {
            const MenuItem& item = state->bar()[i];
            json_.begin('{');
            json_.string("name", parseMnemonic(item.label()).shown);
            json_.flag("selected", state->barIndex() == int(i));
            json_.flag("enabled", item.enabled());
            json_.box(ScreenBox{barBox.left + edges[i].first, barBox.top,
                                edges[i].second - edges[i].first, barBox.height});
            if (state->openMenu() == &item) pullDown(bar, item, state->itemIndex());
            json_.end('}');
        }
        json_.end(']');
        json_.end('}');
    }

    // The open pull-down's items with their places, the highlighted one marked.
    void pullDown(HWND bar, const MenuItem& menu, int highlighted) {
        const Window* popup = wm_.find(pullDownOf(bar));
        if (!popup) return;
        const ScreenBox box = screenBox(*popup);
        const auto rows = MenuLayout::rows(menu);
        json_.key("items");
        json_.begin('[');
        for (size_t i = 0; i < menu.items.size() && i < rows.size(); ++i) {
            const MenuItem& item = menu.items[i];
            json_.begin('{');
            if (item.separator()) {
                json_.flag("separator", true);
            } else {
                json_.string("name", parseMnemonic(item.label()).shown);
                json_.string("shortcut", item.accelerator());
                json_.flag("enabled", item.enabled());
                json_.flag("highlighted", highlighted == int(i));
            }
            json_.box(ScreenBox{box.left, box.top + rows[i].first, box.width, rows[i].second});
            json_.end('}');
        }
        json_.end(']');
    }

    WindowManager& wm_;
    const LONG screenHeight_;
    JsonWriter json_;
};

} // namespace

std::string describeWindows(WindowManager& wm) { return Walker(wm).run(); }

void WindowManager::describeToBackend() {
    if (!backend_->describesWindows()) return;
    std::string description = describeWindows(*this);
    if (description == lastDescription_) return;
    lastDescription_ = std::move(description);
    backend_->describeWindows(lastDescription_);
}

} // namespace pm
