// The platform's example program: a frame with a menu bar and accelerators, a painted panel
// with text, and every click reported in the window. With --headless PATH it plays itself on
// the headless back end, checks what it sees and writes a screenshot to PATH.
#include "testing/headless_driver.h"
#include "pm.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr ULONG ID_DEMO = 1;
constexpr USHORT IDM_FILE = 100, IDM_CLEAR = 101, IDM_EXIT = 102;
constexpr USHORT IDM_VIEW = 200, IDM_COLOUR = 201;
constexpr USHORT IDM_HELP = 300, IDM_ABOUT = 301, IDM_DIALOG = 302;

const MENUITEMTEMPLATE menuItems[] = {
    {0, "~File", IDM_FILE, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Clear clicks\tF2", IDM_CLEAR, MIS_TEXT, 0},
    {1, nullptr, static_cast<SHORT>(MIT_NONE), MIS_SEPARATOR, MIA_DISABLED},
    {1, "E~xit\tAlt+F4", IDM_EXIT, MIS_TEXT, 0},
    {0, "~Options", IDM_VIEW, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "Next ~colour\tAlt+O", IDM_COLOUR, MIS_TEXT, 0},
    {0, "~Help", IDM_HELP, MIS_TEXT | MIS_SUBMENU, 0},
    {1, "~Dialog...", IDM_DIALOG, MIS_TEXT, 0},
    {1, "~About...\tF1", IDM_ABOUT, MIS_TEXT, 0},
};
const MENUTEMPLATE demoMenu = {menuItems, sizeof menuItems / sizeof menuItems[0], 437};

// Alt+O is both an accelerator and the Options mnemonic: the accelerator wins.
const ACCEL accels[] = {
    {AF_VIRTUALKEY, VK_F2, IDM_CLEAR},
    {AF_VIRTUALKEY | AF_ALT, VK_F4, IDM_EXIT},
    {AF_CHAR | AF_ALT, 'o', IDM_COLOUR},
    {AF_VIRTUALKEY, VK_F1, IDM_ABOUT},
};
const ACCELTABLE demoAccels = {accels, sizeof accels / sizeof accels[0], 437};

// A 32 x 32 icon, made at start-up: a light grey tile with a bevel and a blue disc.
uint8_t iconBmp[54 + 32 * 32 * 3];

void makeIcon() {
    auto put32 = [](uint8_t* p, uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    };
    std::memset(iconBmp, 0, sizeof iconBmp);
    iconBmp[0] = 'B';
    iconBmp[1] = 'M';
    put32(iconBmp + 2, sizeof iconBmp);
    put32(iconBmp + 10, 54);
    put32(iconBmp + 14, 40);
    put32(iconBmp + 18, 32);
    put32(iconBmp + 22, 32);
    iconBmp[26] = 1;
    iconBmp[28] = 24;
    for (int row = 0; row < 32; ++row) { // bottom-up rows
        for (int x = 0; x < 32; ++x) {
            int y = 31 - row;
            uint32_t rgb = 0xC0C0C0;
            if (y == 0 || x == 0) rgb = 0xFFFFFF;
            if (y == 31 || x == 31) rgb = 0x808080;
            int dx = x - 16, dy = y - 16;
            if (dx * dx + dy * dy < 100) rgb = 0x0000FF;
            if (dx * dx + dy * dy < 100 && dx + dy < -8) rgb = 0xAADBFF;
            uint8_t* p = iconBmp + 54 + (row * 32 + x) * 3;
            p[0] = rgb & 0xFF;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = (rgb >> 16) & 0xFF;
        }
    }
}

const RESOURCE resourceItems[] = {
    {RT_MENU, ID_DEMO, &demoMenu, 0},
    {RT_ACCELTABLE, ID_DEMO, &demoAccels, 0},
    {RT_POINTER, ID_DEMO, iconBmp, sizeof iconBmp},
};

// ---- The program's state ----
HAB anchor = NULLHANDLE;
struct Click {
    SHORT x, y;
};
std::vector<Click> clicks;
int colourIndex = 0;
const LONG panelColours[] = {CLR_BLUE, CLR_RED, CLR_DARKGREEN, CLR_BROWN};
std::string notice = "Click anywhere in the window.";

} // namespace

extern const RESOURCETABLE programResources;
const RESOURCETABLE programResources = {resourceItems,
                                        sizeof resourceItems / sizeof resourceItems[0]};

// Opens the demonstration dialog; the dialog manager's demo brings its own.
__attribute__((weak)) void showDemoDialog(HWND owner) {
    (void)owner;
    notice = "No demonstration dialog is built in.";
}

namespace {

void drawBevel(HPS hps, RECTL r, LONG light, LONG dark) {
    RECTL edge;
    edge = {r.xLeft, r.yTop - 1, r.xRight, r.yTop};
    WinFillRect(hps, &edge, light);
    edge = {r.xLeft, r.yBottom, r.xLeft + 1, r.yTop};
    WinFillRect(hps, &edge, light);
    edge = {r.xLeft, r.yBottom, r.xRight, r.yBottom + 1};
    WinFillRect(hps, &edge, dark);
    edge = {r.xRight - 1, r.yBottom, r.xRight, r.yTop};
    WinFillRect(hps, &edge, dark);
}

void paintClient(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, SYSCLR_WINDOW);
    // A raised light grey panel on the left with a 4 x 4 board of coloured tiles.
    RECTL panel{12, all.yTop - 12 - 208, 12 + 208, all.yTop - 12};
    WinFillRect(hps, &panel, CLR_PALEGRAY);
    drawBevel(hps, panel, CLR_WHITE, CLR_DARKGRAY);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            RECTL tile{panel.xLeft + 8 + col * 48, panel.yBottom + 8 + row * 48,
                       panel.xLeft + 8 + col * 48 + 44, panel.yBottom + 8 + row * 48 + 44};
            drawBevel(hps, tile, CLR_WHITE, CLR_DARKGRAY);
            if ((row + col) % 2 == 0) {
                RECTL face{tile.xLeft + 6, tile.yBottom + 6, tile.xRight - 6, tile.yTop - 6};
                WinFillRect(hps, &face, panelColours[colourIndex % 4]);
            }
        }
    // Text to the right: a heading, the notice and the last clicks.
    GpiSetBackMix(hps, BM_LEAVEALONE);
    GpiSetColor(hps, CLR_BLACK);
    POINTL at{236, all.yTop - 30};
    const char* heading = "Zarp/2 platform demo";
    GpiCharStringAt(hps, &at, static_cast<LONG>(std::strlen(heading)), heading);
    GpiSetColor(hps, CLR_DARKBLUE);
    at.y -= 24;
    GpiCharStringAt(hps, &at, static_cast<LONG>(notice.size()), notice.c_str());
    GpiSetColor(hps, CLR_BLACK);
    size_t first = clicks.size() > 8 ? clicks.size() - 8 : 0;
    for (size_t i = first; i < clicks.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Click %zu at (%d, %d)", i + 1, clicks[i].x, clicks[i].y);
        at.y -= 20;
        GpiCharStringAt(hps, &at, static_cast<LONG>(std::strlen(line)), line);
    }
    // Each click is marked where it happened: a small red square.
    for (const Click& c : clicks) {
        RECTL mark{c.x - 3, c.y - 3, c.x + 4, c.y + 4};
        WinFillRect(hps, &mark, CLR_RED);
    }
    WinEndPaint(hps);
}

MRESULT DemoWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT:
        paintClient(hwnd);
        return 0;
    case WM_BUTTON1DOWN:
        clicks.push_back(
            Click{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))});
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case IDM_CLEAR:
            clicks.clear();
            break;
        case IDM_EXIT:
            WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
            break;
        case IDM_COLOUR:
            ++colourIndex;
            break;
        case IDM_ABOUT:
            notice = "A window, a menu, a painted area, text.";
            break;
        case IDM_DIALOG:
            showDemoDialog(hwnd);
            break;
        default:
            break;
        }
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBACKGROUND:
        return TRUE;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

int demoEntry() {
    anchor = WinInitialize(0);
    HMQ queue = WinCreateMsgQueue(anchor, 0);
    WinRegisterClass(anchor, "ZarpDemo", DemoWndProc, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX |
                  FCF_SHELLPOSITION | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "ZarpDemo",
                                    "Zarp/2 Platform Demo", 0, NULLHANDLE, ID_DEMO, &client);
    if (frame) {
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 548, 394, SWP_SIZE);
        WinSetFocus(HWND_DESKTOP, frame);
        WinShowWindow(frame, TRUE);
        QMSG qmsg;
        while (WinGetMsg(anchor, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(anchor, &qmsg);
        WinDestroyWindow(frame);
    }
    WinDestroyMsgQueue(queue);
    WinTerminate(anchor);
    return 0;
}

// Plays the demo headlessly: a click, the accelerators, a menu mnemonic; checks each result.
int headlessRun(const std::string& screenshotPath) {
    pm::HeadlessDriver driver;
    std::vector<std::string> failures;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) failures.push_back(what);
    };
    HWND frame = NULLHANDLE, client = NULLHANDLE;
    driver.then([&] {
        frame = driver.findWindow("Zarp/2 Platform Demo");
        client = WinWindowFromID(frame, FID_CLIENT);
        RECTL r{};
        WinQueryWindowRect(client, &r);
        check(r.xRight == 540 && r.yTop == 346, "the client is 540 x 346");
        driver.click(client, 300, 40);
    });
    driver.then([&] {
        check(clicks.size() == 1 && clicks[0].x == 300 && clicks[0].y == 40,
              "the click is reported at (300, 40)");
        check(driver.pixel(client, 300, 40) == 0xFF0000, "the click is marked in red");
        check(driver.pixel(client, 12 + 8 + 6, 346 - 12 - 208 + 8 + 6) == 0x0000FF,
              "the first tile is blue");
        driver.typeChar('o', KC_ALT); // accelerator, not the Options mnemonic
    });
    driver.then([&] {
        check(colourIndex == 1, "Alt+O changes the colour");
        check(driver.pixel(client, 12 + 8 + 6, 346 - 12 - 208 + 8 + 6) == 0xFF0000,
              "the tiles turn red");
        driver.click(client, 500, 300);
    });
    driver.then([&] {
        if (!screenshotPath.empty())
            check(driver.screenshot(frame, screenshotPath), "the screenshot is written");
        driver.key(VK_F2);
    });
    driver.then([&] {
        check(clicks.empty(), "F2 clears the clicks");
        driver.key(VK_F4, KC_ALT);
    });
    driver.then([&] { check(false, "Alt+F4 ends the program"); });
    int result = driver.run(demoEntry);
    check(driver.error().empty(), "the run ends cleanly: " + driver.error());
    check(result == 0, "the program answers 0");
    for (const std::string& f : failures)
        std::fprintf(stderr, "demo check failed: %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    makeIcon();
    if (argc >= 2 && std::string(argv[1]) == "--headless")
        return headlessRun(argc >= 3 ? argv[2] : "");
    return demoEntry();
}
