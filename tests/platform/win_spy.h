// A recording window class for message-sequence tests of the window manager: every message a
// "Spy" window gets is logged as (window, message, sent or posted), and a test may give any
// message a handler of its own.
#pragma once

#include "testing/headless_driver.h"
#include "pm.h"
#include "tests/support/message_sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace spy {

inline std::vector<Entry>& log() {
    static std::vector<Entry> entries;
    return entries;
}

using Handler = std::function<MRESULT(HWND, MPARAM, MPARAM)>;
inline std::map<ULONG, Handler>& handlers() {
    static std::map<ULONG, Handler> h;
    return h;
}

inline MRESULT SpyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    log().push_back(Entry{hwnd, msg, WinInSendMsg(1) != FALSE, mp1, mp2});
    auto it = handlers().find(msg);
    if (it != handlers().end()) return it->second(hwnd, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The logged entries with one of these messages, in order.
inline std::vector<Entry> only(std::initializer_list<ULONG> messages) {
    std::vector<Entry> out;
    for (const Entry& e : log())
        for (ULONG m : messages)
            if (e.msg == m) out.push_back(e);
    return out;
}

inline int count(HWND hwnd, ULONG msg) {
    int n = 0;
    for (const Entry& e : log())
        if (e.hwnd == hwnd && e.msg == msg) ++n;
    return n;
}

inline void reset() {
    log().clear();
    handlers().clear();
}

// Starts the platform with the Spy class registered.
inline HAB start() {
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Spy", SpyProc, 0, 0);
    return hab;
}

inline void loop(HAB hab) {
    QMSG q;
    while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
}

// The base of a message-sequence test: a headless driver to run the script on, the anchor block
// the script's spy::start() gives, and a log and handlers emptied before and after each test.
class SpyTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    pm::HeadlessDriver driver;
    HAB hab = 0;
};

} // namespace spy
