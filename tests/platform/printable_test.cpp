// What a message prints of outside text: UTF-8 as it is, what could drive a terminal escaped.
#include "app/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* what;
    std::string text;
    std::string printed;
};

TEST(Printable, EscapesWhatCouldDriveATerminalAndKeepsTheRest) {
    const Case cases[] = {
        {"plain ASCII", "/home/ann/zarp2", "/home/ann/zarp2"},
        {"a Windows path keeps its backslashes", "C:\\Users\\Ann", "C:\\Users\\Ann"},
        {"Greek and Chinese folder names",
         "/tmp/\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1/\xe4\xb8\xad",
         "/tmp/\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1/\xe4\xb8\xad"},
        {"a character outside the basic plane", "\xf0\x9f\x8e\xb2", "\xf0\x9f\x8e\xb2"},
        {"an escape sequence", "\x1b[2J", "\\x1b[2J"},
        {"a new line and a tab", "a\nb\tc", "a\\x0ab\\x09c"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"a C1 control (CSI) in UTF-8",
         "a\xc2\x9b"
         "2J",
         "a\\xc2\\x9b2J"},
        {"a right-to-left override",
         "a\xe2\x80\xae"
         "b",
         "a\\xe2\\x80\\xaeb"},
        {"a line separator",
         "a\xe2\x80\xa8"
         "b",
         "a\\xe2\\x80\\xa8b"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a\\x80b"},
        {"a Latin-1 byte, not UTF-8", "caf\xe9", "caf\\xe9"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"a sequence cut short, then ASCII",
         "\xe4\xb8"
         "x",
         "\\xe4\\xb8x"},
        {"a sequence cut short at the end", "x\xf0\x9f", "x\\xf0\\x9f"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zarp2::app::printable(c.text), c.printed) << c.what;
    }
}

} // namespace
