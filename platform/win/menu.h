// The menu bar of a standard frame and its pull-downs: the parsed menu, the navigation rules,
// the layout, and the calls the frame makes.
#pragma once

#include "pmwin.h"

#include <string>
#include <vector>

namespace pm {

// Registers WC_MENU and the pull-down class.
void registerMenuClass();
// Creates the menu bar of a frame from a menu resource, as the frame's child with id FID_MENU;
// the frame places it.
HWND createMenuBar(HWND frame, const MENUTEMPLATE* menu);
// The menu bar has an item selected or a pull-down open: the keyboard is its own meanwhile.
bool menuBarInUse(HWND menuBar);
// Height of a frame's menu bar in pixels.
int menuBarHeight();

class MenuState;
// What a menu bar window shows, and its open pull-down's window (NULLHANDLE when none), for the
// screen reader's account of the windows; null for a window that is no menu bar.
const MenuState* menuStateOf(HWND menuBar);
HWND pullDownOf(HWND menuBar);

struct MenuItem {
    std::string text; // with '~' and '\t' as in the resource; empty for a separator
    LONG id = MIT_NONE;
    USHORT style = 0;
    USHORT attribute = 0;
    std::vector<MenuItem> items; // the pull-down of a bar item

    bool separator() const { return style & MIS_SEPARATOR; }
    bool enabled() const { return !(attribute & MIA_DISABLED) && !separator(); }
    std::string label() const;       // the text before the tab
    std::string accelerator() const; // the text after the tab
};

// The bar items with their pull-downs, from the flat resource list.
std::vector<MenuItem> parseMenu(const MENUTEMPLATE* menu);

// What the user has done to the menu, as the window procedures see it.
struct MenuKey {
    USHORT flags = 0;     // KC_*
    USHORT character = 0; // 0 when none
    USHORT virtualKey = 0;
};

// Where the menu stands: nothing selected, a bar item selected (keyboard), or a pull-down open
// with one of its items (or none) highlighted. Pure logic: the windows show what it says.
class MenuState {
public:
    enum class Mode { Idle, BarSelected, Open };
    struct Result {
        bool used = false;       // the key or click belonged to the menu
        LONG command = MIT_NONE; // an item was chosen: post this command
    };

    explicit MenuState(std::vector<MenuItem> bar) : bar_(std::move(bar)) {}

    Mode mode() const { return mode_; }
    int barIndex() const { return bar_index_; }   // -1 when idle
    int itemIndex() const { return item_index_; } // highlighted pull-down item, or -1
    const std::vector<MenuItem>& bar() const { return bar_; }
    const MenuItem* openMenu() const {
        return mode_ == Mode::Open ? &bar_[size_t(bar_index_)] : nullptr;
    }

    Result key(const MenuKey& key);
    // Mouse: a press on bar item i (-1: elsewhere on the bar), moving over pull-down item i, a
    // release on pull-down item i (-1: not on an item), a press outside the menu.
    Result pressBar(int index);
    void hoverBar(int index);
    void hoverItem(int index);
    Result releaseOnItem(int index);
    void cancel();

private:
    Result open(int index, bool highlightFirst);
    Result choose(int index);
    Result moveBar(int direction);
    int step(int from, int direction) const; // next selectable pull-down item
    int barMnemonic(char letter) const;
    int itemMnemonic(char letter) const;

    std::vector<MenuItem> bar_;
    Mode mode_ = Mode::Idle;
    int bar_index_ = -1;
    int item_index_ = -1;
    bool hoverOpened_ = false; // the open pull-down came up as the mouse moved onto its item
};

// Layout in pixels. Bar items from the left edge; pull-down rows from the top edge.
struct MenuLayout {
    static constexpr int barPadding = 7; // left and right of each bar item's text
    static constexpr int barStart = 2;
    static constexpr int border = 2; // pull-down bevel
    static constexpr int itemHeight = 20;
    static constexpr int separatorHeight = 8;
    static constexpr int labelIndent = 16; // room left of the label
    static constexpr int acceleratorGap = 24;
    static constexpr int rightPadding = 12;

    // Left and right edge of each bar item.
    static std::vector<std::pair<int, int>> barItems(const std::vector<MenuItem>& bar);
    static int barItemAt(const std::vector<MenuItem>& bar, int x);
    static int pullDownWidth(const MenuItem& menu);
    static int pullDownHeight(const MenuItem& menu);
    // Top edge (distance from the pull-down's top) and height of each row.
    static std::vector<std::pair<int, int>> rows(const MenuItem& menu);
    static int rowAt(const MenuItem& menu, int fromTop);
};

} // namespace pm
