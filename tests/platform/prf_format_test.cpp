// The profile's text format: escapes, and what the reader makes of untidy or damaged text.
#include "prf/ini_format.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using pm::prf::escapeField;
using pm::prf::formatIni;
using pm::prf::IniData;
using pm::prf::parseIni;
using pm::prf::unescapeField;

TEST(PrfFormat, FieldsSurviveEscaping)
{
    const std::string fields[] = {
        "Who's first", "Disable warning", "", " leading", "trailing ", "  ", "a=b", "[x]",
        ";not a comment", "#nor this", "back\\slash", "tab\there", "new\nline", "\x01\x7F",
        "caf\xC3\xA9", std::string("nul\0byte", 8), "\"quoted\"", "\\x41",
    };
    for (const std::string& field : fields) {
        std::string escaped = escapeField(field);
        EXPECT_EQ(escaped.find('\n'), std::string::npos) << field;
        EXPECT_EQ(escaped.find('='), std::string::npos) << field;
        EXPECT_EQ(unescapeField(escaped), field) << escaped;
    }
    EXPECT_EQ(escapeField("Who's first"), "Who's first") << "plain names stay readable";
}

TEST(PrfFormat, BadEscapesAreRejected)
{
    for (const char* bad : {"\\", "a\\q", "\\x", "\\x4", "\\xG0", "end\\"})
        EXPECT_FALSE(unescapeField(bad).has_value()) << bad;
}

TEST(PrfFormat, AwkwardNamesRoundTripThroughTheFile)
{
    IniData data;
    data.set("Options", "Who's first", "1");
    data.set(" [odd] = app ", "key = with ; and #", " value with spaces ");
    data.set("Options", "", "empty key");
    data.set("Empty value", "k", "");
    IniData read = parseIni(formatIni(data));
    EXPECT_EQ(read.value("Options", "Who's first"), "1");
    EXPECT_EQ(read.value(" [odd] = app ", "key = with ; and #"), " value with spaces ");
    EXPECT_EQ(read.value("Options", ""), "empty key");
    EXPECT_EQ(read.value("Empty value", "k"), "");
    ASSERT_EQ(read.applications().size(), 3u);
    EXPECT_EQ(read.applications()[0].name, "Options");
}

struct ReadCase {
    const char* name;
    std::string text;
    const char* application;
    const char* key;
    std::optional<std::string> expected;
};

TEST(PrfFormat, ReaderTakesWhatItUnderstands)
{
    const ReadCase cases[] = {
        {"plain", "[Options]\nLevel=3\n", "Options", "Level", "3"},
        {"CRLF", "[Options]\r\nLevel=3\r\nNumber=1\r\n", "Options", "Number", "1"},
        {"byte order mark", "\xEF\xBB\xBF[Options]\nLevel=2\n", "Options", "Level", "2"},
        {"spaces around", "  [ Options ]  \n  Level  =  2  \n", "Options", "Level", "2"},
        {"comments", "; c\n# c\n[Options]\n;Level=1\nLevel=2\n", "Options", "Level", "2"},
        {"last duplicate wins", "[Options]\nLevel=1\nLevel=3\n", "Options", "Level", "3"},
        {"applications merge", "[Options]\nLevel=1\n[Other]\nx=y\n[Options]\nNumber=2\n",
         "Options", "Level", "1"},
        {"key before any application", "Level=1\n[Options]\n", "Options", "Level", std::nullopt},
        {"unclosed application", "[Options\nLevel=1\n", "Options", "Level", std::nullopt},
        {"bad application escape", "[Opt\\q]\nLevel=1\n", "Opt\\q", "Level", std::nullopt},
        {"bad value escape", "[Options]\nLevel=\\z\n", "Options", "Level", std::nullopt},
        {"line without =", "[Options]\nLevel 3\n", "Options", "Level 3", std::nullopt},
        {"cut in the middle", "[Options]\nLev", "Options", "Lev", std::nullopt},
        {"cut after =", "[Options]\nLevel=", "Options", "Level", ""},
        {"no final newline", "[Options]\nLevel=3", "Options", "Level", "3"},
        {"binary line skipped", std::string("[Options]\nLevel=\x01\x02\nNumber=1\n"), "Options",
         "Level", std::nullopt},
        {"line after binary read", std::string("[Options]\n\0\0\xFF\n Number=1\n", 24),
         "Options", "Number", "1"},
        {"value holds =", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"empty file", "", "Options", "Level", std::nullopt},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(parseIni(c.text).value(c.application, c.key), c.expected) << c.name;
}

TEST(PrfFormat, RandomBytesNeverBreakTheReader)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 200; round++) {
        std::string text(random() % 400, '\0');
        for (char& c : text)
            c = static_cast<char>(random() % 4 == 0 ? "[]=\\\n;x"[random() % 7] : random());
        IniData data = parseIni(text);
        // Whatever came out can be written and read back unchanged.
        IniData again = parseIni(formatIni(data));
        ASSERT_EQ(again.applications().size(), data.applications().size());
        for (const auto& application : data.applications())
            for (const auto& [key, value] : application.keys)
                ASSERT_EQ(again.value(application.name, key), value);
    }
}

TEST(PrfFormat, RemovingKeysAndApplications)
{
    IniData data;
    data.set("A", "one", "1");
    data.set("A", "two", "2");
    data.set("B", "x", "y");
    data.removeKey("A", "one");
    EXPECT_FALSE(data.value("A", "one"));
    EXPECT_EQ(data.value("A", "two"), "2");
    data.removeKey("A", "two");
    EXPECT_EQ(data.applications().size(), 1u) << "an application without keys goes";
    data.removeApplication("B");
    EXPECT_TRUE(data.applications().empty());
}

} // namespace
