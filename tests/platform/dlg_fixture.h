// A small world for the dialog tests: an owner frame with a recording client, a test dialog with
// one control of each kind, and a log of what the procedures heard.
#pragma once

#include "testing/headless_driver.h"
#include "pm.h"

#include <functional>
#include <vector>

namespace dlgtest {

// Dialog templates of the platform tests' resource table.
constexpr ULONG kTestDialog = 500;
constexpr ULONG kInnerDialog = 501;
constexpr ULONG kCornerDialog = 502;

// Control ids of the test dialog.
constexpr USHORT kLabel = 300, kCheck = 200, kRadioA = 201, kRadioOff = 202, kGo = 10, kNest = 11,
                 kHidden = 12, kGroup = 400, kPicture = 301;
// The picture static's bitmap (0x3039): 8 x 4 pixels, bright red below, bright blue above.
constexpr ULONG kPictureId = 12345;

struct Heard {
    HWND hwnd;
    ULONG msg;
    ULONG a; // command or control id, or message-specific detail
    ULONG b;
};

struct World {
    std::vector<Heard> heard;
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
    HWND dialog = NULLHANDLE; // the test dialog while it is up
    bool answerInitTrue = false;
    bool visibleAtInit = true;
    MPARAM initMp1 = 0, initMp2 = 0;
    HWND focusAtInit = NULLHANDLE;
    ULONG innerResult = 0;
    bool ownerEnabledInInner = true;
    bool outerEnabledInInner = true;
    std::function<void(HWND)> onCreate; // runs in the client's WM_CREATE

    int count(ULONG msg, HWND hwnd = NULLHANDLE) const {
        int n = 0;
        for (const Heard& h : heard)
            if (h.msg == msg && (!hwnd || h.hwnd == hwnd)) ++n;
        return n;
    }
    std::vector<Heard> of(ULONG msg) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.msg == msg) out.push_back(h);
        return out;
    }
};

World& world();
void resetWorld();

MRESULT TestDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Starts the platform, makes the owner frame (shown at 100, 100, 400 x 300 unless hidden), runs
// body with the client, and ends the platform.
int withOwner(const std::function<void(HWND client)>& body, bool showOwner = true);

} // namespace dlgtest
