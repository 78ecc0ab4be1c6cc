// The profile's text format: escapes, what the reader makes of untidy or damaged text, which
// texts are profiles at all, and rewrites that change only the values they set.
#include "prf/ini_format.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using pm::prf::escapeField;
using pm::prf::ProfileText;
using pm::prf::unescapeField;

ProfileText parseIni(std::string_view text) { return ProfileText::parse(text); }

TEST(PrfFormat, FieldsSurviveEscaping) {
    const std::string fields[] = {
        "Who's first",
        "Disable warning",
        "",
        " leading",
        "trailing ",
        "  ",
        "a=b",
        "[x]",
        ";not a comment",
        "#nor this",
        "back\\slash",
        "tab\there",
        "new\nline",
        "\x01\x7F",
        "caf\xC3\xA9",
        std::string("nul\0byte", 8),
        "\"quoted\"",
        "\\x41",
    };
    for (const std::string& field : fields) {
        std::string escaped = escapeField(field);
        EXPECT_EQ(escaped.find('\n'), std::string::npos) << field;
        EXPECT_EQ(escaped.find('='), std::string::npos) << field;
        EXPECT_EQ(unescapeField(escaped), field) << escaped;
    }
    EXPECT_EQ(escapeField("Who's first"), "Who's first") << "plain names stay readable";
}

TEST(PrfFormat, BadEscapesAreRejected) {
    for (const char* bad : {"\\", "a\\q", "\\x", "\\x4", "\\xG0", "end\\"})
        EXPECT_FALSE(unescapeField(bad).has_value()) << bad;
}

TEST(PrfFormat, AwkwardNamesRoundTripThroughTheFile) {
    ProfileText data = parseIni("");
    data.set("Options", "Who's first", "1");
    data.set(" [odd] = app ", "key = with ; and #", " value with spaces ");
    data.set("Options", "", "empty key");
    data.set("Empty value", "k", "");
    ProfileText read = parseIni(data.text());
    EXPECT_TRUE(read.isProfile());
    EXPECT_EQ(read.value("Options", "Who's first"), "1");
    EXPECT_EQ(read.value(" [odd] = app ", "key = with ; and #"), " value with spaces ");
    EXPECT_EQ(read.value("Options", ""), "empty key");
    EXPECT_EQ(read.value("Empty value", "k"), "");
    auto entries = read.entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].application, "Options");
    EXPECT_EQ(entries[1].key, "") << "a new key goes to the end of its application";
}

TEST(PrfFormat, ANewFileIsLaidOutAsBefore) {
    ProfileText data = parseIni("");
    data.set("Options", "Who's first", "0");
    data.set("Options", "Level", "3");
    data.set("Options", "Number", "1");
    data.set("Preferences", "Disable warning", "1");
    EXPECT_EQ(data.text(), "; Zarp/2 profile\n\n[Options]\nWho's first=0\nLevel=3\nNumber=1\n"
                           "\n[Preferences]\nDisable warning=1\n");
}

struct RewriteCase {
    const char* name;
    std::string before;
    std::string after; // once Level is 3 and Number is 1 in Options
};

TEST(PrfFormat, ARewriteChangesOnlyTheValuesItSets) {
    const RewriteCase cases[] = {
        {"values in place", "[Options]\nLevel=0\nNumber=2\n", "[Options]\nLevel=3\nNumber=1\n"},
        {"unchanged values stay byte for byte", "[Options]\nLevel=3\nNumber=1\n",
         "[Options]\nLevel=3\nNumber=1\n"},
        {"spacing, comments, notes and blank lines",
         "; my notes\n\n[Options]\n  Level  =  0   ; not a comment\n# level was 2\nremember this\n"
         "Number=2\n\n",
         "; my notes\n\n[Options]\n  Level  =  3\n# level was 2\nremember this\nNumber=1\n\n"},
        {"missing keys go after the application's last key",
         "[Options]\nWho's first=1\n; end of options\n\n[Other]\nx=1\n",
         "[Options]\nWho's first=1\nLevel=3\nNumber=1\n; end of options\n\n[Other]\nx=1\n"},
        {"duplicates: the one that counts is changed, the hidden one kept",
         "[Options]\nLevel=1\nLevel=2\n[Other]\n[Options]\nNumber=2\nNumber=2\n",
         "[Options]\nLevel=1\nLevel=3\n[Other]\n[Options]\nNumber=2\nNumber=1\n"},
        {"keys outside an application and unreadable lines are kept",
         "stray=1\n[Options]\nLevel=\\q\n[Bad\\q]\nLevel=0\n",
         "stray=1\n[Options]\nLevel=3\nNumber=1\nLevel=\\q\n[Bad\\q]\nLevel=0\n"},
        {"an empty value is filled in", "[Options]\nLevel=\nNumber= \n",
         "[Options]\nLevel=3\nNumber=1 \n"},
        {"CRLF line ends, for the added lines too", "[Options]\r\nLevel=0\r\n",
         "[Options]\r\nLevel=3\r\nNumber=1\r\n"},
        {"no line end at the end", "[Options]\nLevel=0", "[Options]\nLevel=3\nNumber=1\n"},
        {"a lone carriage return at the end", "[Options]\r\nLevel=0\r",
         "[Options]\r\nLevel=3\r\nNumber=1\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF[Options]\nLevel=0\n",
         "\xEF\xBB\xBF[Options]\nLevel=3\nNumber=1\n"},
        {"a missing application goes at the end", "; only a comment",
         "; only a comment\n\n[Options]\nLevel=3\nNumber=1\n"},
    };
    for (const RewriteCase& c : cases) {
        ProfileText data = parseIni(c.before);
        EXPECT_TRUE(data.isProfile()) << c.name;
        EXPECT_EQ(data.text(), c.before) << c.name << ": read and written unchanged";
        data.set("Options", "Level", "3");
        data.set("Options", "Number", "1");
        EXPECT_EQ(data.text(), c.after) << c.name;
        ProfileText again = parseIni(data.text());
        EXPECT_EQ(again.value("Options", "Level"), "3") << c.name;
        EXPECT_EQ(again.value("Options", "Number"), "1") << c.name;
    }
}

struct KindCase {
    const char* name;
    std::string text;
    size_t foreignLine; // 0: a profile
};

TEST(PrfFormat, OnlyProfilesAreProfiles) {
    const KindCase cases[] = {
        {"empty", "", 0},
        {"comments and blank lines", "; a\n\n# b\n", 0},
        {"keys outside any application", "a=1\nb=2\n", 0},
        {"notes below an application", "[Options]\nLevel=1\nthis is my note\n[x\n", 0},
        {"a password file", "root:x:0:0:root:/root:/bin/bash\nbin:x:1:1::/:\n", 1},
        {"a script", "#!/bin/sh\nset -e\nFOO=bar\n", 2},
        {"an unclosed bracket first", "[Options\nLevel=1\n", 1},
        {"binary", "[Options]\nLevel=1\n\x01\x02\n", 3},
        {"a NUL byte", std::string("[Options]\n\0\n", 12), 2},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(parseIni(c.text).firstForeignLine(), c.foreignLine) << c.name;
}

struct ReadCase {
    const char* name;
    std::string text;
    const char* application;
    const char* key;
    std::optional<std::string> expected;
};

TEST(PrfFormat, ReaderTakesWhatItUnderstands) {
    const ReadCase cases[] = {
        {"plain", "[Options]\nLevel=3\n", "Options", "Level", "3"},
        {"CRLF", "[Options]\r\nLevel=3\r\nNumber=1\r\n", "Options", "Number", "1"},
        {"byte order mark", "\xEF\xBB\xBF[Options]\nLevel=2\n", "Options", "Level", "2"},
        {"spaces around", "  [ Options ]  \n  Level  =  2  \n", "Options", "Level", "2"},
        {"comments", "; c\n# c\n[Options]\n;Level=1\nLevel=2\n", "Options", "Level", "2"},
        {"last duplicate wins", "[Options]\nLevel=1\nLevel=3\n", "Options", "Level", "3"},
        {"applications merge", "[Options]\nLevel=1\n[Other]\nx=y\n[Options]\nNumber=2\n", "Options",
         "Level", "1"},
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
        {"line after binary read", std::string("[Options]\n\0\0\xFF\n Number=1\n", 24), "Options",
         "Number", "1"},
        {"value holds =", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"empty file", "", "Options", "Level", std::nullopt},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(parseIni(c.text).value(c.application, c.key), c.expected) << c.name;
}

TEST(PrfFormat, RandomBytesNeverBreakTheReader) {
    std::mt19937 random(2024);
    for (int round = 0; round < 200; round++) {
        std::string text(random() % 400, '\0');
        for (char& c : text)
            c = static_cast<char>(random() % 4 == 0 ? "[]=\\\n;x"[random() % 7] : random());
        ProfileText data = parseIni(text);
        ASSERT_EQ(data.text(), text) << "written back byte for byte";
        // Setting every value that is read to another one changes only those values.
        for (const auto& entry : data.entries())
            data.set(entry.application, entry.key, entry.value + "!");
        ProfileText again = parseIni(data.text());
        auto before = parseIni(text).entries();
        auto after = again.entries();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); i++)
            ASSERT_EQ(again.value(before[i].application, before[i].key), before[i].value + "!");
    }
}

TEST(PrfFormat, RemovingKeysAndApplications) {
    ProfileText data = parseIni("[A]\n; about one\none=1\none=0\n");
    data.set("A", "one", "1");
    data.set("A", "two", "2");
    data.set("B", "x", "y");
    data.removeKey("A", "one");
    EXPECT_FALSE(data.value("A", "one"));
    EXPECT_EQ(data.value("A", "two"), "2");
    data.removeKey("A", "two");
    EXPECT_FALSE(data.value("A", "one")) << "no hidden duplicate shows again";
    EXPECT_EQ(data.text(), "; about one\n\n[B]\nx=y\n") << "an application without keys goes";
    data.removeApplication("B");
    EXPECT_EQ(data.text(), "; about one\n\n");
    data.set("B", "x", "z");
    EXPECT_EQ(data.value("B", "x"), "z");
}

} // namespace
