// The menu's data and rules: parsing the resource, keyboard and mouse navigation, layout.
#include "win/menu.h"

#include "gpi/text.h"

#include <algorithm>

namespace pm {

std::string MenuItem::label() const { return text.substr(0, text.find('\t')); }

std::string MenuItem::accelerator() const {
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

std::vector<MenuItem> parseMenu(const MENUTEMPLATE* menu) {
    std::vector<MenuItem> bar;
    if (!menu || !menu->items) return bar;
    MenuItem* submenu = nullptr;
    for (ULONG i = 0; i < menu->count; ++i) {
        const MENUITEMTEMPLATE& t = menu->items[i];
        MenuItem item;
        item.text = t.text ? t.text : "";
        item.id = t.id;
        item.style = t.style;
        item.attribute = t.attribute;
        if (t.level == 0) {
            bar.push_back(std::move(item));
            submenu = (bar.back().style & MIS_SUBMENU) ? &bar.back() : nullptr;
        } else if (t.level == 1 && submenu) {
            submenu->items.push_back(std::move(item));
        }
        // Deeper levels have no place in a one-level menu; they are left out.
    }
    return bar;
}

namespace {

char lower(USHORT c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); }

bool isEnter(USHORT vk) { return vk == VK_ENTER || vk == VK_NEWLINE; }

} // namespace

int MenuState::barMnemonic(char letter) const {
    for (size_t i = 0; i < bar_.size(); ++i)
        if (letter && mnemonicLetter(bar_[i].label()) == letter) return int(i);
    return -1;
}

int MenuState::itemMnemonic(char letter) const {
    const MenuItem* menu = openMenu();
    if (!menu || !letter) return -1;
    for (size_t i = 0; i < menu->items.size(); ++i)
        if (!menu->items[i].separator() && mnemonicLetter(menu->items[i].label()) == letter)
            return int(i);
    return -1;
}

int MenuState::step(int from, int direction) const {
    const MenuItem* menu = openMenu();
    if (!menu || menu->items.empty()) return -1;
    const int count = int(menu->items.size());
    int at = from < 0 ? (direction > 0 ? -1 : count) : from;
    for (int tries = 0; tries < count; ++tries) {
        at = ((at + direction) % count + count) % count;
        if (!menu->items[size_t(at)].separator()) return at;
    }
    return -1;
}

MenuState::Result MenuState::open(int index, bool highlightFirst) {
    if (index < 0 || index >= int(bar_.size())) return {true, MIT_NONE};
    const MenuItem& item = bar_[size_t(index)];
    if (!(item.style & MIS_SUBMENU)) {
        // A bar item without a pull-down is a command of its own.
        const LONG command = item.enabled() ? item.id : MIT_NONE;
        if (command != MIT_NONE) cancel();
        return {true, command};
    }
    mode_ = Mode::Open;
    bar_index_ = index;
    item_index_ = highlightFirst ? step(-1, 1) : -1;
    hoverOpened_ = false;
    return {true, MIT_NONE};
}

MenuState::Result MenuState::moveBar(int direction) {
    const int count = int(bar_.size());
    const int next = (bar_index_ + direction + count) % count;
    if (mode_ == Mode::Open && (bar_[size_t(next)].style & MIS_SUBMENU)) return open(next, true);
    mode_ = Mode::BarSelected;
    bar_index_ = next;
    item_index_ = -1;
    return {true, MIT_NONE};
}

MenuState::Result MenuState::choose(int index) {
    const MenuItem* menu = openMenu();
    if (!menu || index < 0 || index >= int(menu->items.size())) return {true, MIT_NONE};
    const MenuItem& item = menu->items[size_t(index)];
    if (!item.enabled()) return {true, MIT_NONE};
    const LONG command = item.id;
    cancel();
    return {true, command};
}

void MenuState::cancel() {
    mode_ = Mode::Idle;
    bar_index_ = -1;
    item_index_ = -1;
}

MenuState::Result MenuState::key(const MenuKey& key) {
    if (bar_.empty()) return {};
    const bool virtualKey = key.flags & KC_VIRTUALKEY;
    const USHORT vk = virtualKey ? key.virtualKey : 0;
    const bool loneAlt = (key.flags & KC_KEYUP) && vk == VK_ALT;
    if ((key.flags & KC_KEYUP) && !loneAlt) return {};
    const bool f10 = vk == VK_F10 && !(key.flags & (KC_ALT | KC_CTRL | KC_SHIFT));
    if (loneAlt || f10) {
        if (mode_ == Mode::Idle) {
            mode_ = Mode::BarSelected;
            bar_index_ = 0;
            item_index_ = -1;
        } else {
            cancel();
        }
        return {true, MIT_NONE};
    }
    const char letter = key.character && !(key.flags & KC_CTRL) ? lower(key.character) : 0;
    if ((key.flags & KC_ALT) && letter) {
        const int index = barMnemonic(letter);
        if (index >= 0) return open(index, true);
        return {mode_ != Mode::Idle, MIT_NONE};
    }
    if (mode_ == Mode::Idle) return {};

    if (mode_ == Mode::BarSelected) {
        switch (vk) {
        case VK_LEFT:
            return moveBar(-1);
        case VK_RIGHT:
            return moveBar(1);
        case VK_DOWN:
            return open(bar_index_, true);
        case VK_ESC:
            cancel();
            return {true, MIT_NONE};
        default:
            break;
        }
        if (isEnter(vk)) return open(bar_index_, true);
        if (letter && barMnemonic(letter) >= 0) return open(barMnemonic(letter), true);
        return {true, MIT_NONE}; // the menu has the keyboard while it is selected
    }

    // A pull-down is open.
    switch (vk) {
    case VK_UP:
        item_index_ = step(item_index_, -1);
        return {true, MIT_NONE};
    case VK_DOWN:
        item_index_ = step(item_index_, 1);
        return {true, MIT_NONE};
    case VK_LEFT:
        return moveBar(-1);
    case VK_RIGHT:
        return moveBar(1);
    case VK_ESC:
        // One level: back to the selected bar item.
        mode_ = Mode::BarSelected;
        item_index_ = -1;
        return {true, MIT_NONE};
    default:
        break;
    }
    if (isEnter(vk)) return choose(item_index_);
    if (letter) {
        const int index = itemMnemonic(letter);
        if (index >= 0) return choose(index);
    }
    return {true, MIT_NONE};
}

MenuState::Result MenuState::pressBar(int index) {
    if (index < 0) {
        cancel();
        return {true, MIT_NONE};
    }
    if (mode_ == Mode::Open && bar_index_ == index) {
        // A second click on the item closes its pull-down; the first click on an item that
        // opened as the mouse moved onto it leaves it open.
        if (hoverOpened_)
            hoverOpened_ = false;
        else
            cancel();
        return {true, MIT_NONE};
    }
    return open(index, false);
}

void MenuState::hoverBar(int index) {
    if (mode_ == Mode::Open && index >= 0 && index != bar_index_ &&
        (bar_[size_t(index)].style & MIS_SUBMENU)) {
        open(index, false);
        hoverOpened_ = true;
    }
}

void MenuState::hoverItem(int index) {
    const MenuItem* menu = openMenu();
    if (!menu) return;
    item_index_ =
        index >= 0 && index < int(menu->items.size()) && !menu->items[size_t(index)].separator()
            ? index
            : -1;
}

MenuState::Result MenuState::releaseOnItem(int index) {
    if (mode_ != Mode::Open || index < 0) return {mode_ != Mode::Idle, MIT_NONE};
    return choose(index);
}

std::vector<std::pair<int, int>> MenuLayout::barItems(const std::vector<MenuItem>& bar) {
    std::vector<std::pair<int, int>> edges;
    int x = barStart;
    for (const MenuItem& item : bar) {
        const int width = textWidth(item.label(), true) + 2 * barPadding;
        edges.emplace_back(x, x + width);
        x += width;
    }
    return edges;
}

int MenuLayout::barItemAt(const std::vector<MenuItem>& bar, int x) {
    const auto edges = barItems(bar);
    for (size_t i = 0; i < edges.size(); ++i)
        if (x >= edges[i].first && x < edges[i].second) return int(i);
    return -1;
}

int MenuLayout::pullDownWidth(const MenuItem& menu) {
    int label = 0, accelerator = 0;
    for (const MenuItem& item : menu.items) {
        label = std::max(label, textWidth(item.label(), true));
        accelerator = std::max(accelerator, textWidth(item.accelerator()));
    }
    return 2 * border + labelIndent + label + (accelerator ? acceleratorGap + accelerator : 0) +
           rightPadding;
}

std::vector<std::pair<int, int>> MenuLayout::rows(const MenuItem& menu) {
    std::vector<std::pair<int, int>> out;
    int top = border;
    for (const MenuItem& item : menu.items) {
        const int height = item.separator() ? separatorHeight : itemHeight;
        out.emplace_back(top, height);
        top += height;
    }
    return out;
}

int MenuLayout::pullDownHeight(const MenuItem& menu) {
    const auto r = rows(menu);
    return (r.empty() ? border : r.back().first + r.back().second) + border;
}

int MenuLayout::rowAt(const MenuItem& menu, int fromTop) {
    const auto r = rows(menu);
    for (size_t i = 0; i < r.size(); ++i)
        if (fromTop >= r[i].first && fromTop < r[i].first + r[i].second) return int(i);
    return -1;
}

} // namespace pm
