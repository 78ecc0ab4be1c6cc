// The whole game on damaged, odd and unusable "zarp2.ini" files: it starts with the settings it
// can read (the defaults for the rest), plays on, its writes never lose or break anything, and
// a save that cannot be made says so in one line on standard error.
#include "game_harness.h"

#include "prf/profile_registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Settings {
    int redFirst, warningOff, level, players;
};
const Settings kDefaults = {0, 0, 0, 2};

// What becomes of the file when the Player Options dialog's OK writes it.
enum class AfterWrite {
    Written,   // the three keys are stored, and every other key is kept
    Untouched, // the file (or the thing in its place) is exactly as before
};

struct ProfileCase {
    const char* name;
    std::function<void()> prepare; // makes "zarp2.ini" in the working directory
    Settings expected;             // what the game starts with
    AfterWrite afterWrite;
    // A key the game does not know that the rewrite must keep: application, key, value.
    const char* keptApplication = nullptr;
    const char* keptKey = nullptr;
    const char* keptValue = nullptr;
    // For a file left alone: the reason in the line that standard error gets.
    const char* said = nullptr;
};

void put(const std::string& text) { std::ofstream("zarp2.ini", std::ios::binary) << text; }

std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

const std::string kLongValue(200000, 'x');

// [Options] with as many distinct keys of three letters or digits, the last one "ZZZ".
std::string manyShortKeys(int count) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text = "[Options]\n";
    for (int i = count - 1; i >= 0; i--) {
        std::string key(3, '0');
        for (int at = 2, n = 238327 - i; at >= 0; at--, n /= 62) key[size_t(at)] = digits[n % 62];
        text += key + "=\n";
    }
    return text;
}

class HostileProfileTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pm::prf::ProfileRegistry::instance().setReporterForTesting(
            [this](const std::string& line) { reported.push_back(line); });
    }
    void TearDown() override {
        pm::prf::ProfileRegistry::instance().setWriterForTesting(nullptr);
        pm::prf::ProfileRegistry::instance().setReporterForTesting(nullptr);
        std::error_code ignored;
        fs::permissions(".", fs::perms::owner_all, fs::perm_options::add, ignored);
        GameTest::TearDown();
    }

    // Starts the game, checks the settings it read, confirms the Player Options dialog (which
    // writes the three keys), plays a move and quits.
    void playThrough(const Settings& expected) {
        passSplash();
        then([this, expected] {
            EXPECT_EQ(game.redMovesFirst, expected.redFirst);
            EXPECT_EQ(game.warningDisabled, expected.warningOff);
            EXPECT_EQ(game.level, expected.level);
            EXPECT_EQ(game.playerCount, expected.players);
            // The warning, when shown, is cancelled: that writes nothing.
            EXPECT_EQ(topDialogTitle(), expected.warningOff ? "<none>" : "Warning");
            if (!expected.warningOff) driver().key(VK_ESC);
        });
        then([this] {
            EXPECT_EQ(topDialogTitle(), "<none>");
            driver().typeChar('o', KC_ALT);
        });
        then([this] {
            ASSERT_EQ(topDialogTitle(), "Player Options");
            driver().clickControl(driver().topDialog(), DID_OK);
        });
        // The game goes on whatever became of the write: the side to move clones from its
        // corner of the start position.
        then([this] {
            ASSERT_EQ(topDialogTitle(), "<none>");
            mover = game.turn;
            ASSERT_TRUE(mover == SIDE_BLUE || mover == SIDE_RED);
            clickCell(mover == SIDE_BLUE ? 0 : 6, 0);
        });
        then([this] { clickCell(mover == SIDE_BLUE ? 1 : 5, 1); });
        then([this] {
            EXPECT_EQ(board[mover == SIDE_BLUE ? 1 : 5][1].owner, mover) << "the move was played";
            driver().key(VK_F4, KC_ALT);
        });
        runGame();
    }

    // Whether a reported line says the save was lost for the given reason.
    bool lostSaveSaid(const char* reason) const {
        for (const std::string& line : reported)
            if (line.find("settings not saved") != std::string::npos &&
                line.find("zarp2.ini") != std::string::npos &&
                line.find(reason) != std::string::npos)
                return true;
        return false;
    }

    Side mover = SIDE_NONE;
    std::vector<std::string> reported; // the lines the profile service reported
};

TEST_F(HostileProfileTest, EveryOddFileStartsTheGameAndLosesNothing) {
    std::string huge; // made once: about 100 MB, with readable settings at its start
    const ProfileCase cases[] = {
        {"missing", [] {}, kDefaults, AfterWrite::Written},
        {"empty", [] { put(""); }, kDefaults, AfterWrite::Written},
        // Binary is some other kind of file: nothing in it is read, and it is never written.
        {"binary", [] { put(randomBytes(64 * 1024, 7)); }, kDefaults, AfterWrite::Untouched,
         nullptr, nullptr, nullptr, "is not a profile (line 1"},
        {"binary with settings after it",
         [] { put(randomBytes(4096, 8) + "\n[Options]\nLevel=2\nNumber=1\n[Mine]\nk=v\n"); },
         kDefaults, AfterWrite::Untouched, nullptr, nullptr, nullptr, "is not a profile (line 1"},
        {"a file of another kind",
         [] { put("root:x:0:0:root:/root:/bin/bash\n[Options]\nLevel=3\n"); }, kDefaults,
         AfterWrite::Untouched, nullptr, nullptr, nullptr, "is not a profile (line 1"},
        {"CRLF line ends",
         [] {
             put("[Options]\r\nWho's first=1\r\nLevel=2\r\nNumber=1\r\n[Preferences]\r\n"
                 "Disable warning=1\r\n[Window]\r\nx=10\r\n");
         },
         {1, 1, 2, 1},
         AfterWrite::Written,
         "Window",
         "x",
         "10"},
        {"byte-order mark",
         [] { put("\xEF\xBB\xBF[Options]\nLevel=3\n[Mine]\nkept=yes\n"); },
         {0, 0, 3, 2},
         AfterWrite::Written,
         "Mine",
         "kept",
         "yes"},
        {"duplicate keys and applications",
         [] { put("[Options]\nLevel=1\nLevel=2\nNumber=1\n[Other]\na=b\n[Options]\nLevel=3\n"); },
         {0, 0, 3, 1},
         AfterWrite::Written,
         "Other",
         "a",
         "b"},
        // An empty value turns "Who's first" on and leaves "Level" as it was; a key line
        // without '=' is not a key, so "Number" takes its default.
        {"keys without values",
         [] { put("[Options]\nWho's first=\nLevel=\nNumber\n[Preferences]\nDisable warning\n"); },
         {1, 0, 0, 2},
         AfterWrite::Written},
        {"values of many characters",
         [] {
             put("[Options]\nWho's first=0" + kLongValue + "\nLevel=3" + kLongValue + "\nNumber=1" +
                 kLongValue + "\n[Mine]\nlong=" + kLongValue + "\n");
         },
         {0, 0, 3, 1},
         AfterWrite::Written,
         "Mine",
         "long",
         kLongValue.c_str()},
        // Near the size bound: every one of them is kept, and the game's keys are added.
        {"200,000 keys", [] { put(manyShortKeys(200000)); }, kDefaults, AfterWrite::Written,
         "Options", "ZZZ", ""},
        {"about 100 MB",
         [&huge] {
             if (huge.empty()) {
                 huge = "[Options]\nLevel=3\nNumber=1\n";
                 const std::string filler = "; " + std::string(1021, '.') + "\n";
                 huge.reserve(100u << 20);
                 while (huge.size() + filler.size() <= (100u << 20)) huge += filler;
             }
             put(huge);
         },
         {0, 0, 3, 1},
         AfterWrite::Untouched,
         nullptr,
         nullptr,
         nullptr,
         "is larger than 1024 KiB"},
        {"a directory", [] { fs::create_directory("zarp2.ini"); }, kDefaults, AfterWrite::Untouched,
         nullptr, nullptr, nullptr, "is a folder; the settings are neither read nor saved"},
        {"a named pipe", [] { ASSERT_EQ(::mkfifo("zarp2.ini", 0644), 0); }, kDefaults,
         AfterWrite::Untouched, nullptr, nullptr, nullptr, "is a named pipe"},
        {"a dangling link", [] { fs::create_symlink("gone/nowhere.ini", "zarp2.ini"); }, kDefaults,
         AfterWrite::Untouched, nullptr, nullptr, nullptr, "is a link to a missing file"},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all("zarp2.ini", ignored);
        c.prepare();
        const bool wasPlainFile = fs::is_regular_file(fs::symlink_status("zarp2.ini"));
        const std::string before = wasPlainFile ? get("zarp2.ini") : "";
        const auto typeBefore = fs::symlink_status("zarp2.ini").type();

        restartProgram();
        reported.clear();
        playThrough(c.expected);

        if (c.afterWrite == AfterWrite::Written) {
            EXPECT_EQ(profileValue("Options", "Who's first"), c.expected.redFirst ? "1" : "0");
            EXPECT_EQ(profileValue("Options", "Level"), std::to_string(c.expected.level));
            EXPECT_EQ(profileValue("Options", "Number"), std::to_string(c.expected.players));
            if (c.keptApplication) {
                HINI profile = PrfOpenProfile(NULLHANDLE, "zarp2.ini");
                std::string buffer(std::strlen(c.keptValue) + 16, '?');
                PrfQueryProfileString(profile, c.keptApplication, c.keptKey, "<missing>",
                                      buffer.data(), (ULONG)buffer.size());
                PrfCloseProfile(profile);
                EXPECT_EQ(std::string(buffer.c_str()), c.keptValue)
                    << "a key the game does not know";
            }
            EXPECT_TRUE(reported.empty()) << reported.front();
        } else {
            EXPECT_EQ(fs::symlink_status("zarp2.ini").type(), typeBefore);
            if (wasPlainFile) {
                EXPECT_TRUE(get("zarp2.ini") == before) << "the file changed";
            }
            // A folder is found at the opening, before there is a save to lose.
            ASSERT_FALSE(reported.empty()) << "nothing said";
            EXPECT_NE(reported.back().find(c.said), std::string::npos) << reported.back();
            EXPECT_NE(reported.back().find("zarp2.ini"), std::string::npos) << reported.back();
        }
        size_t entries = 0;
        for (const auto& entry : fs::directory_iterator(".")) {
            entries++;
            EXPECT_EQ(entry.path().filename(), "zarp2.ini") << "left behind";
        }
        EXPECT_LE(entries, 1u);
    }
}

TEST_F(HostileProfileTest, AWriteThatFailsKeepsTheOldFileAndTheGameGoesOn) {
    const std::string old = "[Options]\nLevel=2\nNumber=1\n[Preferences]\nDisable warning=1\n"
                            "[Mine]\nkeep=me\n";
    put(old);
    pm::prf::ProfileRegistry::instance().setWriterForTesting([](int fd, std::string_view bytes) {
        pm::prf::writeAllBytes(fd, bytes.substr(0, bytes.size() / 3));
        errno = ENOSPC; // the disk is full
        return false;
    });
    playThrough({0, 1, 2, 1});
    EXPECT_EQ(get("zarp2.ini"), old);
    EXPECT_TRUE(lostSaveSaid("could not be written (No space left on device)"));
    EXPECT_EQ(reported.size(), 1u) << "one line for the one lost save";
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1) << "no temporary file is left";
    // The disk has room again: the next start reads the old settings and can write.
    pm::prf::ProfileRegistry::instance().setWriterForTesting(nullptr);
    restartProgram();
    playThrough({0, 1, 2, 1});
    EXPECT_EQ(profileValue("Options", "Level"), "2");
    EXPECT_EQ(profileValue("Mine", "keep"), "me");
}

// Permissions do not stop the superuser, so these two need an ordinary user.
TEST_F(HostileProfileTest, AnUnreadableFileGivesTheDefaultsAndIsLeftAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which reads any file";
    put("[Options]\nLevel=3\nNumber=1\n");
    ASSERT_EQ(::chmod("zarp2.ini", 0), 0);
    playThrough(kDefaults);
    ::chmod("zarp2.ini", 0600);
    EXPECT_EQ(get("zarp2.ini"), "[Options]\nLevel=3\nNumber=1\n");
    EXPECT_TRUE(lostSaveSaid("cannot be read (Permission denied)"));
}

TEST_F(HostileProfileTest, AReadOnlyDirectoryKeepsTheFileAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which writes into any directory";
    put("[Options]\nLevel=3\nNumber=1\n");
    ASSERT_EQ(::chmod(".", 0555), 0);
    playThrough({0, 0, 3, 1});
    ::chmod(".", 0755);
    EXPECT_EQ(get("zarp2.ini"), "[Options]\nLevel=3\nNumber=1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1);
    EXPECT_TRUE(lostSaveSaid("no file can be made in its folder (Permission denied)"));
}

// Root writes any file, but a file without write permission is still not replaced.
TEST_F(HostileProfileTest, AReadOnlyFileGivesItsSettingsAndIsNeverReplaced) {
    const std::string text = "[Options]\nLevel=3\nNumber=1\n";
    put(text);
    ASSERT_EQ(::chmod("zarp2.ini", 0444), 0);
    playThrough({0, 0, 3, 1});
    EXPECT_EQ(get("zarp2.ini"), text);
    EXPECT_TRUE(lostSaveSaid("is read-only"));
}

TEST_F(HostileProfileTest, ALinkToAFileThatIsNoProfileLeavesItAlone) {
    fs::create_directory("elsewhere");
    const std::string passwords = "root:x:0:0:root:/root:/bin/bash\n";
    std::ofstream("elsewhere/passwd", std::ios::binary) << passwords;
    fs::create_symlink("elsewhere/passwd", "zarp2.ini");
    playThrough(kDefaults);
    EXPECT_EQ(get("elsewhere/passwd"), passwords);
    EXPECT_TRUE(fs::is_symlink("zarp2.ini"));
    EXPECT_EQ(reported.size(), 2u) << "one line for the start, one for the lost save";
    EXPECT_TRUE(lostSaveSaid("is not a profile"));
}

TEST_F(HostileProfileTest, AHandEditedProfileKeepsEveryLine) {
    const std::string edited = "; my settings\n[Options]\n# hard: 3\nLevel = 2\nnote to self\n"
                               "Number=1\n\n[Mine]\nk=v\n";
    fs::create_directory("elsewhere");
    std::ofstream("elsewhere/zarp2.ini", std::ios::binary) << edited;
    fs::create_symlink("elsewhere/zarp2.ini", "zarp2.ini"); // a link to the user's own profile
    playThrough({0, 0, 2, 1});
    EXPECT_TRUE(fs::is_symlink("zarp2.ini"));
    EXPECT_EQ(get("elsewhere/zarp2.ini"), "; my settings\n[Options]\n# hard: 3\nLevel = 2\n"
                                          "note to self\nNumber=1\nWho's first=0\n\n[Mine]\nk=v\n");
    EXPECT_TRUE(reported.empty());
}

} // namespace
