// The menu's navigation rules and layout, on the game's own menu and on small fixtures.
#include "win/menu.h"

#include "gpi/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pm::MenuKey;
using pm::MenuState;
using Mode = MenuState::Mode;

const MENUITEMTEMPLATE kGameItems[] = {
    {0, "~File", 408, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~New Game\tF2", 401, MIS_TEXT, 0},
    {1, nullptr, MIT_NONE, MIS_SEPARATOR, MIA_DISABLED},
    {1, "~Quit\tAlt+F4", 403, MIS_TEXT, 0},
    {0, "~Game", 409, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Pass\tF9", 404, MIS_TEXT, 0},
    {1, "Player ~Options...\tAlt+O", 405, MIS_TEXT, 0},
    {0, "~Help", 410, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "Instructions...", 406, MIS_TEXT, 0},
    {1, "~About...\tF1", 407, MIS_TEXT, 0},
};
const MENUTEMPLATE kGameMenu{kGameItems, sizeof kGameItems / sizeof kGameItems[0], 437};

MenuKey vkey(USHORT vk, USHORT flags = 0) { return MenuKey{USHORT(KC_VIRTUALKEY | flags), 0, vk}; }
MenuKey character(char c, USHORT flags = 0) {
    return MenuKey{USHORT(KC_CHAR | flags), USHORT(c), 0};
}
MenuKey alt(char c) { return MenuKey{USHORT(KC_CHAR | KC_ALT), USHORT(c), 0}; }
MenuKey loneAltUp() { return MenuKey{KC_VIRTUALKEY | KC_KEYUP, 0, VK_ALT}; }

MenuState gameMenu() { return MenuState(pm::parseMenu(&kGameMenu)); }

TEST(MenuParse, BarItemsCarryTheirPullDowns) {
    const auto bar = pm::parseMenu(&kGameMenu);
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0].items.size(), 3u);
    EXPECT_EQ(bar[1].items.size(), 2u);
    EXPECT_EQ(bar[2].items.size(), 2u);
    EXPECT_TRUE(bar[0].items[1].separator());
    EXPECT_FALSE(bar[0].items[1].enabled());
    EXPECT_EQ(bar[1].items[1].label(), "Player ~Options...");
    EXPECT_EQ(bar[1].items[1].accelerator(), "Alt+O");
    EXPECT_EQ(bar[2].items[0].accelerator(), "");
    EXPECT_TRUE(pm::parseMenu(nullptr).empty());
}

// Each script is a sequence of keys from the idle menu; the last key's command is checked, and
// the state after it.
struct KeyScript {
    const char* what;
    std::vector<MenuKey> keys;
    LONG command;
    Mode mode;
    int bar;
    int item;
};

TEST(MenuKeyboard, Scripts) {
    const KeyScript scripts[] = {
        {"F10 selects the first bar item", {vkey(VK_F10)}, MIT_NONE, Mode::BarSelected, 0, -1},
        {"a lone Alt selects the bar", {loneAltUp()}, MIT_NONE, Mode::BarSelected, 0, -1},
        {"a lone Alt again leaves it", {loneAltUp(), loneAltUp()}, MIT_NONE, Mode::Idle, -1, -1},
        {"F10, Right, Right: Help",
         {vkey(VK_F10), vkey(VK_RIGHT), vkey(VK_RIGHT)},
         MIT_NONE,
         Mode::BarSelected,
         2,
         -1},
        {"Left wraps to the last",
         {vkey(VK_F10), vkey(VK_LEFT)},
         MIT_NONE,
         Mode::BarSelected,
         2,
         -1},
        {"Down opens with the first item lit",
         {vkey(VK_F10), vkey(VK_DOWN)},
         MIT_NONE,
         Mode::Open,
         0,
         0},
        {"F10 Right Enter Down Enter: Player Options",
         {vkey(VK_F10), vkey(VK_RIGHT), vkey(VK_NEWLINE), vkey(VK_DOWN), vkey(VK_NEWLINE)},
         405,
         Mode::Idle,
         -1,
         -1},
        {"Alt+F opens File", {alt('f')}, MIT_NONE, Mode::Open, 0, 0},
        {"Alt+F upper case too", {alt('F')}, MIT_NONE, Mode::Open, 0, 0},
        {"Down skips the separator", {alt('f'), vkey(VK_DOWN)}, MIT_NONE, Mode::Open, 0, 2},
        {"Up from the first wraps past the separator to Quit",
         {alt('f'), vkey(VK_UP)},
         MIT_NONE,
         Mode::Open,
         0,
         2},
        {"Alt+F Down Enter: Quit",
         {alt('f'), vkey(VK_DOWN), vkey(VK_ENTER)},
         403,
         Mode::Idle,
         -1,
         -1},
        {"Alt+F Enter: New Game", {alt('f'), vkey(VK_NEWLINE)}, 401, Mode::Idle, -1, -1},
        {"Right in a pull-down opens the next one",
         {alt('f'), vkey(VK_RIGHT)},
         MIT_NONE,
         Mode::Open,
         1,
         0},
        {"Left from File opens Help", {alt('f'), vkey(VK_LEFT)}, MIT_NONE, Mode::Open, 2, 0},
        {"Esc closes one level", {alt('g'), vkey(VK_ESC)}, MIT_NONE, Mode::BarSelected, 1, -1},
        {"Esc twice leaves the menu",
         {alt('g'), vkey(VK_ESC), vkey(VK_ESC)},
         MIT_NONE,
         Mode::Idle,
         -1,
         -1},
        {"a mnemonic letter chooses in the open pull-down",
         {alt('g'), character('p')},
         404,
         Mode::Idle,
         -1,
         -1},
        {"mnemonic of a later item", {alt('h'), character('A')}, 407, Mode::Idle, -1, -1},
        {"no mnemonic, no choice", {alt('h'), character('i')}, MIT_NONE, Mode::Open, 2, 0},
        {"a bar mnemonic while the bar is selected",
         {vkey(VK_F10), character('h')},
         MIT_NONE,
         Mode::Open,
         2,
         0},
        {"Alt+mnemonic switches pull-downs", {alt('f'), alt('h')}, MIT_NONE, Mode::Open, 2, 0},
    };
    for (const KeyScript& s : scripts) {
        SCOPED_TRACE(s.what);
        MenuState state = gameMenu();
        MenuState::Result last;
        for (const MenuKey& k : s.keys) {
            last = state.key(k);
            EXPECT_TRUE(last.used);
        }
        EXPECT_EQ(last.command, s.command);
        EXPECT_EQ(state.mode(), s.mode);
        EXPECT_EQ(state.barIndex(), s.bar);
        EXPECT_EQ(state.itemIndex(), s.item);
    }
}

TEST(MenuKeyboard, IdleMenuLeavesOtherKeysAlone) {
    const MenuKey keys[] = {character('f'),
                            vkey(VK_ESC),
                            vkey(VK_DOWN),
                            vkey(VK_NEWLINE),
                            alt('x'),
                            vkey(VK_F10, KC_SHIFT),
                            MenuKey{KC_VIRTUALKEY | KC_KEYUP, 0, VK_F2}};
    for (const MenuKey& k : keys) {
        MenuState state = gameMenu();
        EXPECT_FALSE(state.key(k).used) << k.character << " " << k.virtualKey;
        EXPECT_EQ(state.mode(), Mode::Idle);
    }
}

TEST(MenuKeyboard, DisabledItemsCannotBeChosen) {
    const MENUITEMTEMPLATE items[] = {
        {0, "~Edit", 1, MIS_TEXT | MIS_SUBMENU, 0},
        {1, "~Undo", 11, MIS_TEXT, MIA_DISABLED},
        {1, "~Redo", 12, MIS_TEXT, 0},
    };
    const MENUTEMPLATE menu{items, 3, 437};
    MenuState state(pm::parseMenu(&menu));
    state.key(alt('e'));
    EXPECT_EQ(state.itemIndex(), 0) << "a disabled item may be lit";
    EXPECT_EQ(state.key(vkey(VK_NEWLINE)).command, MIT_NONE);
    EXPECT_EQ(state.key(character('u')).command, MIT_NONE);
    EXPECT_EQ(state.releaseOnItem(0).command, MIT_NONE);
    EXPECT_EQ(state.mode(), Mode::Open) << "the pull-down stays open";
    EXPECT_EQ(state.key(character('r')).command, 12);
}

TEST(MenuMouse, ClickOpensClickChoosesSeparatorDoesNothing) {
    MenuState state = gameMenu();
    state.pressBar(0);
    EXPECT_EQ(state.mode(), Mode::Open);
    EXPECT_EQ(state.itemIndex(), -1) << "a click opens without lighting an item";
    state.hoverItem(1);
    EXPECT_EQ(state.itemIndex(), -1) << "the separator is never lit";
    EXPECT_EQ(state.releaseOnItem(1).command, MIT_NONE);
    EXPECT_EQ(state.mode(), Mode::Open);
    state.hoverBar(2);
    EXPECT_EQ(state.barIndex(), 2) << "moving along the bar switches pull-downs";
    EXPECT_EQ(state.releaseOnItem(1).command, 407);
    EXPECT_EQ(state.mode(), Mode::Idle);
}

TEST(MenuMouse, SecondClickOnTheSameItemClosesAndHoverNeedsAnOpenMenu) {
    MenuState state = gameMenu();
    state.hoverBar(1);
    EXPECT_EQ(state.mode(), Mode::Idle);
    state.pressBar(1);
    state.pressBar(1);
    EXPECT_EQ(state.mode(), Mode::Idle);
    state.pressBar(0);
    state.hoverBar(2);
    state.pressBar(2);
    EXPECT_EQ(state.mode(), Mode::Open) << "clicking the item the mouse just opened keeps it";
    EXPECT_EQ(state.barIndex(), 2);
    state.pressBar(2);
    EXPECT_EQ(state.mode(), Mode::Idle) << "a second click closes it";
    state.pressBar(0);
    state.pressBar(-1); // on the bar beside the items
    EXPECT_EQ(state.mode(), Mode::Idle);
}

TEST(MenuLayoutTest, RowsBarItemsAndWidths) {
    std::string error;
    ASSERT_TRUE(pm::initText(error)) << error;
    const auto bar = pm::parseMenu(&kGameMenu);
    const auto rows = pm::MenuLayout::rows(bar[0]);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].first, rows[0].first + rows[0].second);
    EXPECT_LT(rows[1].second, rows[0].second) << "a separator is a thin row";
    EXPECT_EQ(pm::MenuLayout::rowAt(bar[0], rows[2].first), 2);
    EXPECT_EQ(pm::MenuLayout::rowAt(bar[0], 0), -1) << "the border is no row";
    EXPECT_EQ(pm::MenuLayout::pullDownHeight(bar[0]), rows[2].first + rows[2].second + 2);

    const auto edges = pm::MenuLayout::barItems(bar);
    ASSERT_EQ(edges.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pm::MenuLayout::barItemAt(bar, edges[i].first), int(i));
        EXPECT_EQ(pm::MenuLayout::barItemAt(bar, edges[i].second - 1), int(i));
        if (i > 0) {
            EXPECT_EQ(edges[i].first, edges[i - 1].second);
        }
    }
    EXPECT_EQ(pm::MenuLayout::barItemAt(bar, edges[2].second + 5), -1);
    const int labelAndKey = pm::textWidth("Player ~Options...", true) + pm::textWidth("Alt+O");
    EXPECT_GT(pm::MenuLayout::pullDownWidth(bar[1]), labelAndKey + 20);
}

} // namespace
