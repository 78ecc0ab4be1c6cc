// Message-sequence tables for the platform's and the game's tests: what a window heard, a table
// of what it should hear (parameters compared unless a table says spy::ANY), and one matcher.
#pragma once

#include "pm.h"
#include "win/window_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace spy {

// One message as a window procedure got it.
struct Entry {
    HWND hwnd;
    ULONG msg;
    bool sent; // through WinSendMsg, not the queue
    MPARAM mp1;
    MPARAM mp2;
};

// A parameter in a table: a value, or ANY where the value does not matter.
class Param {
public:
    constexpr Param(MPARAM value) : value_(value) {} // NOLINT: tables write plain values
    static constexpr Param any() { return Param(); }
    constexpr bool matches(MPARAM actual) const { return !value_ || *value_ == actual; }
    std::string text() const { return value_ ? std::to_string(*value_) : "ANY"; }

private:
    constexpr Param() = default;
    std::optional<MPARAM> value_;
};
inline constexpr Param ANY = Param::any();

// A row of a table.
struct Expected {
    HWND hwnd;
    ULONG msg;
    bool sent;
    Param mp1 = ANY;
    Param mp2 = ANY;
};

inline bool matches(const Entry& e, const Expected& x) {
    return e.hwnd == x.hwnd && e.msg == x.msg && e.sent == x.sent && x.mp1.matches(e.mp1) &&
           x.mp2.matches(e.mp2);
}

inline std::string describe(const Entry& e) {
    std::ostringstream out;
    out << "{hwnd " << e.hwnd << ", msg 0x" << std::hex << e.msg << std::dec
        << (e.sent ? ", sent" : ", posted") << ", mp1 " << e.mp1 << ", mp2 " << e.mp2 << "}";
    return out.str();
}

inline std::string describe(const Expected& x) {
    std::ostringstream out;
    out << "{hwnd " << x.hwnd << ", msg 0x" << std::hex << x.msg << std::dec
        << (x.sent ? ", sent" : ", posted") << ", mp1 " << x.mp1.text() << ", mp2 " << x.mp2.text()
        << "}";
    return out.str();
}

inline std::string describe(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries) out += "\n    " + describe(e);
    return out;
}

// The log is exactly the table, row by row.
inline ::testing::AssertionResult sequenceIs(const std::vector<Entry>& actual,
                                             const std::vector<Expected>& expected) {
    for (size_t i = 0; i < expected.size(); i++) {
        if (i >= actual.size())
            return ::testing::AssertionFailure() << "row " << i << " " << describe(expected[i])
                                                 << " never came; heard:" << describe(actual);
        if (!matches(actual[i], expected[i]))
            return ::testing::AssertionFailure()
                   << "row " << i << ": expected " << describe(expected[i]) << ", heard "
                   << describe(actual[i]) << "; heard in all:" << describe(actual);
    }
    if (actual.size() > expected.size())
        return ::testing::AssertionFailure() << "heard " << actual.size() - expected.size()
                                             << " more than the table:" << describe(actual);
    return ::testing::AssertionSuccess();
}

// The table's rows come in this order in the log, other messages between them allowed; `what`
// names each row in a failure.
inline ::testing::AssertionResult containsInOrder(const std::vector<Entry>& actual,
                                                  const std::vector<Expected>& expected,
                                                  const std::vector<const char*>& what = {}) {
    size_t at = 0;
    for (size_t i = 0; i < expected.size(); i++) {
        while (at < actual.size() && !matches(actual[at], expected[i])) ++at;
        if (at == actual.size())
            return ::testing::AssertionFailure()
                   << "missing or out of order: row " << i << " "
                   << (i < what.size() ? what[i] : "") << " " << describe(expected[i])
                   << "; heard:" << describe(actual);
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// Records every message the window manager delivers to any window, while it lives.
class Recorder {
public:
    Recorder() {
        pm::windowManager()->setSpy([this](HWND h, ULONG m, MPARAM a, MPARAM b, pm::Delivery d) {
            entries_.push_back(Entry{h, m, d == pm::Delivery::Sent, a, b});
        });
    }
    ~Recorder() { pm::windowManager()->setSpy(nullptr); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace spy
