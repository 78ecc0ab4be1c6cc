// The settings profile: defaults, the first-character rules of the four keys, and what the two
// save sequences write, each test in a fresh working directory of its own.
#include "core/board.h"
#include "dialogs/dialogs.h"
#include "pmshl.h"
#include "resources/strengths.h"
#include "ui/mainwnd.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        dir = zarp2::test::makeTemporaryFolder("zarp2-settings");
        previous = fs::current_path();
        fs::current_path(dir);
        resetProgramState();
    }
    void TearDown() override {
        fs::current_path(previous);
        std::error_code error;
        fs::remove_all(dir, error);
    }

    // Stores a value through the profile service (a null value removes the key).
    static void store(const char* application, const char* key, const char* value) {
        HINI profile = PrfOpenProfile(anchorBlock, "zarp2.ini");
        ASSERT_NE(profile, NULLHANDLE);
        PrfWriteProfileString(profile, application, key, value);
        ASSERT_TRUE(PrfCloseProfile(profile));
    }
    // The whole stored value, or "<missing>".
    static std::string stored(const char* application, const char* key) {
        HINI profile = PrfOpenProfile(anchorBlock, "zarp2.ini");
        char buffer[64];
        PrfQueryProfileString(profile, application, key, "<missing>", buffer, sizeof buffer);
        PrfCloseProfile(profile);
        return buffer;
    }

    fs::path dir;
    fs::path previous;
};

TEST_F(Settings, NoFileGivesTheDefaults) {
    game.redMovesFirst = 1;
    game.warningDisabled = 1;
    game.level = 3;
    game.playerCount = 1;
    loadSettings();
    EXPECT_EQ(game.redMovesFirst, 0);
    EXPECT_EQ(game.warningDisabled, 0);
    EXPECT_EQ(game.level, 0);
    EXPECT_EQ(game.playerCount, 2) << "a missing Number means two players";
    EXPECT_FALSE(fs::exists("zarp2.ini")) << "reading creates no file";
}

struct FirstCharacterCase {
    const char* application;
    const char* key;
    const char* value; // null: the key is missing
    int16_t before;
    int16_t after;
};

int16_t& fieldOf(const char* key) {
    if (std::strcmp(key, "Who's first") == 0) return game.redMovesFirst;
    if (std::strcmp(key, "Disable warning") == 0) return game.warningDisabled;
    if (std::strcmp(key, "Level") == 0) return game.level;
    return game.playerCount;
}

TEST_F(Settings, FirstCharacterRules) {
    const FirstCharacterCase cases[] = {
        {"Options", "Who's first", "0", 1, 0},
        {"Options", "Who's first", "1", 0, 1},
        {"Options", "Who's first", "2", 0, 1},
        {"Options", "Who's first", "x", 0, 1},
        {"Options", "Who's first", "", 0, 1},
        {"Options", "Who's first", "01", 1, 0},
        {"Options", "Who's first", "10", 0, 1},
        {"Options", "Who's first", nullptr, 1, 0},
        {"Preferences", "Disable warning", "0", 1, 0},
        {"Preferences", "Disable warning", "1", 0, 1},
        {"Preferences", "Disable warning", "yes", 0, 1},
        {"Preferences", "Disable warning", "No", 0, 1},
        {"Preferences", "Disable warning", "", 0, 1},
        {"Preferences", "Disable warning", nullptr, 1, 0},
        {"Options", "Level", "0", 2, 0},
        {"Options", "Level", "1", 0, 1},
        {"Options", "Level", "2", 0, 2},
        {"Options", "Level", "3", 0, 3},
        {"Options", "Level", "31", 0, 3},
        {"Options", "Level", "3 and more", 1, 3},
        {"Options", "Level", "4", 2, 2},
        {"Options", "Level", "", 2, 2},
        {"Options", "Level", "a", 1, 1},
        {"Options", "Level", "-1", 2, 2},
        {"Options", "Level", nullptr, 2, 0},
        {"Options", "Number", "1", 2, 1},
        {"Options", "Number", "2", 1, 2},
        {"Options", "Number", "12", 2, 1},
        {"Options", "Number", "0", 0, 0},
        {"Options", "Number", "3", 0, 0},
        {"Options", "Number", "", 0, 0},
        {"Options", "Number", "3", 1, 1},
        {"Options", "Number", nullptr, 1, 2},
    };
    for (const FirstCharacterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << (c.value ? c.value : "(missing)"));
        fs::remove("zarp2.ini");
        if (c.value) store(c.application, c.key, c.value);
        resetProgramState();
        fieldOf(c.key) = c.before;
        loadSettings();
        EXPECT_EQ(fieldOf(c.key), c.after);
    }
}

TEST_F(Settings, AllFourKeysAreReadTogether) {
    store("Options", "Who's first", "1");
    store("Options", "Level", "2");
    store("Options", "Number", "1");
    store("Preferences", "Disable warning", "1");
    loadSettings();
    EXPECT_EQ(game.redMovesFirst, 1);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.playerCount, 1);
    EXPECT_EQ(game.warningDisabled, 1);
}

TEST_F(Settings, SaveOptionsWritesItsThreeKeysInOrder) {
    game.redMovesFirst = 1;
    game.level = 3;
    game.playerCount = 1;
    game.warningDisabled = 1;
    saveOptions();
    EXPECT_EQ(stored("Options", "Who's first"), "1");
    EXPECT_EQ(stored("Options", "Level"), "3");
    EXPECT_EQ(stored("Options", "Number"), "1");
    EXPECT_EQ(stored("Preferences", "Disable warning"), "<missing>")
        << "the warning preference has its own save";

    // A new file lists the keys in the order they were written.
    std::ifstream in("zarp2.ini");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t first = text.find("Who's first");
    size_t level = text.find("Level");
    size_t number = text.find("Number");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(level, std::string::npos);
    ASSERT_NE(number, std::string::npos);
    EXPECT_LT(first, level);
    EXPECT_LT(level, number);
}

struct SavedState {
    int16_t redMovesFirst, level, playerCount, warningDisabled;
    const char* first;
    const char* levelText;
    const char* number;
    const char* warning;
};

TEST_F(Settings, EveryValueWrittenIsOneCharacter) {
    const SavedState cases[] = {
        {0, 0, 2, 0, "0", "0", "2", "0"}, {1, 1, 1, 1, "1", "1", "1", "1"},
        {0, 2, 2, 1, "0", "2", "2", "1"}, {1, 3, 1, 0, "1", "3", "1", "0"},
        {5, 0, 2, 7, "0", "0", "2", "0"}, // the flags are written as "1" only when they are 1
    };
    for (const SavedState& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " players " << c.playerCount);
        store("Options", "Level", "3 with more"); // an older, longer value is replaced whole
        game.redMovesFirst = c.redMovesFirst;
        game.level = c.level;
        game.playerCount = c.playerCount;
        game.warningDisabled = c.warningDisabled;
        saveOptions();
        saveWarningPreference();
        EXPECT_EQ(stored("Options", "Who's first"), c.first);
        EXPECT_EQ(stored("Options", "Level"), c.levelText);
        EXPECT_EQ(stored("Options", "Number"), c.number);
        EXPECT_EQ(stored("Preferences", "Disable warning"), c.warning);
    }
}

TEST_F(Settings, SavedSettingsComeBackAtTheNextStart) {
    // Every strength with every value of the other three settings.
    for (int16_t level = 0; level < STRENGTH_COUNT; level++)
        for (int16_t players = 1; players <= 2; players++)
            for (int16_t redFirst = 0; redFirst <= 1; redFirst++)
                for (int16_t warningOff = 0; warningOff <= 1; warningOff++) {
                    SCOPED_TRACE(testing::Message()
                                 << "level " << level << " players " << players << " red first "
                                 << redFirst << " warning off " << warningOff);
                    resetProgramState();
                    game.redMovesFirst = redFirst;
                    game.level = level;
                    game.playerCount = players;
                    game.warningDisabled = warningOff;
                    saveOptions();
                    saveWarningPreference();
                    resetProgramState();
                    loadSettings();
                    EXPECT_EQ(game.redMovesFirst, redFirst);
                    EXPECT_EQ(game.level, level);
                    EXPECT_EQ(game.playerCount, players);
                    EXPECT_EQ(game.warningDisabled, warningOff);
                }
}

TEST_F(Settings, WarningPreferenceKeepsTheOptionsAndOtherKeys) {
    store("Options", "Level", "2");
    store("Elsewhere", "kept", "yes");
    game.warningDisabled = 1;
    saveWarningPreference();
    EXPECT_EQ(stored("Preferences", "Disable warning"), "1");
    EXPECT_EQ(stored("Options", "Level"), "2");
    EXPECT_EQ(stored("Elsewhere", "kept"), "yes");
}

TEST_F(Settings, UnusableProfileGivesDefaultsAndWritesNothing) {
    fs::create_directory("zarp2.ini");
    game.level = 3;
    game.playerCount = 1;
    loadSettings();
    EXPECT_EQ(game.level, 0);
    EXPECT_EQ(game.playerCount, 2);
    game.level = 3;
    saveOptions();
    saveWarningPreference();
    EXPECT_TRUE(fs::is_directory("zarp2.ini"));
    EXPECT_TRUE(fs::is_empty("zarp2.ini"));
    EXPECT_EQ(game.level, 3) << "the value chosen still holds for the run";
}

} // namespace
