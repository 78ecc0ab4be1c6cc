// The game as a screen reader hears it, on the headless back end: every move with its cells,
// kind, conversions, scores and whose turn, passes, the winner, the cursor's cell, and Player
// Options in the description of the windows while it is open.
#include "game_harness.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ScreenReaderTest : public GameTest {
protected:
    // What was announced, in order; a status (the cursor's cell) starts with "status: ".
    std::vector<std::string> heard() const {
        std::vector<std::string> all;
        for (const auto& a : driver().backend()->announcements())
            all.push_back((a.status ? "status: " : "") + a.text);
        return all;
    }
    // What was announced after the first `from` announcements.
    std::vector<std::string> heardSince(size_t from) const {
        std::vector<std::string> all = heard();
        return std::vector<std::string>(all.begin() + std::min(from, all.size()), all.end());
    }
    std::string description() const {
        const auto& all = driver().backend()->descriptions();
        return all.empty() ? "" : all.back();
    }
    // The fields of the control named `name` in the latest description, or "".
    std::string controlNamed(const std::string& name) const {
        const std::string d = description();
        const size_t at = d.find("\"name\":\"" + name + "\"");
        if (at == std::string::npos) return "";
        const size_t begin = d.rfind('{', at);
        return d.substr(begin, d.find('}', at) - begin + 1);
    }
    void startListening() {
        then([this] {
            driver().backend()->setDescribing(true);
            driver().advance(4000); // the splash's two ticks
        });
    }
};

using Lines = std::vector<std::string>;

// Red's answer to Blue's clone A1-B1 as it must be told: a clone or jump from one of Red's two
// pieces, then the pieces it converts and the scores that follow from it, and Blue's turn.
bool isRedsFirstReply(const std::string& text) {
    char kind[8] = {}, from[3] = {}, to[3] = {};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "Red %7[a-z] from %2[A-G1-7] to %2[A-G1-7]%n", kind, from, to,
                    &consumed) != 3)
        return false;
    const std::string k = kind, f = from, rest = text.substr(static_cast<size_t>(consumed));
    if ((k != "clones" && k != "jumps") || (f != "G1" && f != "A7")) return false;
    const int clone = k == "clones" ? 1 : 0;
    for (int converted = 0; converted <= 2; ++converted) {
        std::string expected = converted == 0   ? ""
                               : converted == 1 ? ", converting 1 piece"
                                                : ", converting 2 pieces";
        expected += ". Blue " + std::to_string(3 - converted) + ", Red " +
                    std::to_string(2 + clone + converted) + ". Blue's turn.";
        if (rest == expected) return true;
    }
    return false;
}

// Blue takes Red's last piece on the fifth move of a two-player game.
TEST_F(ScreenReaderTest, AShortTwoPlayerGameToTheWinnerInWords) {
    presetSettings(2);
    startListening();
    struct Step {
        int fromX, fromY, toX, toY;
    };
    const Step moves[] = {{0, 0, 1, 1}, {6, 0, 4, 0}, {1, 1, 3, 1}, {0, 6, 0, 4}, {3, 1, 1, 3}};
    for (const Step& m : moves)
        then([this, m] {
            clickCell(m.fromX, m.fromY);
            clickCell(m.toX, m.toY);
        });
    then([this] {
        EXPECT_EQ(heard(),
                  (Lines{
                      "New game. Blue 2, Red 2. Blue's turn.",
                      "Blue clones from A1 to B2. Blue 3, Red 2. Red's turn.",
                      "Red jumps from G1 to E1. Blue 3, Red 2. Blue's turn.",
                      "Blue jumps from B2 to D2, converting 1 piece. Blue 4, Red 1. Red's turn.",
                      "Red jumps from A7 to A5. Blue 4, Red 1. Blue's turn.",
                      "Blue jumps from D2 to B4, converting 1 piece. Blue 5, Red 0.",
                      "Blue wins, 5 to 0.",
                  }));
        EXPECT_EQ(topDialogTitle(), "Blue Wins!!!!!!");
        EXPECT_NE(description().find("\"kind\":\"dialog\",\"title\":\"Blue Wins!!!!!!\""),
                  std::string::npos)
            << description();
        EXPECT_NE(controlNamed("New Game")
                      .find("\"role\":\"button\",\"name\":\"New Game\",\"default\":true"),
                  std::string::npos)
            << description();
        driver().clickControl(driver().topDialog(), IDC_NEW_GAME);
    });
    then([this] { EXPECT_EQ(heard().back(), "New game. Blue 2, Red 2. Blue's turn."); });
    runGame();
    EXPECT_EQ(driver().stepsRun(), 8u) << "every step ran";
}

TEST_F(ScreenReaderTest, PlayerOptionsIsDescribedWhileOpenAndGoneAfterCancel) {
    presetSettings(1, false, 2);
    startListening();
    then([this] { driver().typeChar('o', KC_ALT); });
    then([this] {
        const std::string d = description();
        ASSERT_NE(d.find("\"kind\":\"dialog\",\"title\":\"Player Options\",\"enabled\":true"),
                  std::string::npos)
            << d;
        EXPECT_NE(d.find("\"kind\":\"frame\",\"title\":\"Zarp/2\",\"enabled\":false"),
                  std::string::npos)
            << d;
        const struct {
            const char* name;
            const char* facts;
        } table[] = {
            {"One Player", "\"role\":\"radio\",\"name\":\"One Player\",\"checked\":true"},
            {"Two Players", "\"role\":\"radio\",\"name\":\"Two Players\",\"checked\":false"},
            {"Beginner",
             "\"role\":\"radio\",\"name\":\"Beginner\",\"checked\":false,\"enabled\":true"},
            {"Intermediate", "\"role\":\"radio\",\"name\":\"Intermediate\",\"checked\":false"},
            {"Expert", "\"role\":\"radio\",\"name\":\"Expert\",\"checked\":true"},
            {"Impossible", "\"role\":\"radio\",\"name\":\"Impossible\",\"checked\":false"},
            {"Red makes", "\"role\":\"checkbox\",\"name\":\"Red "
                          "makes\",\"checked\":false,\"enabled\":true,\"focused\":true"},
            {"first move", "\"role\":\"text\",\"name\":\"first move\""},
            {"Computer Player", "\"role\":\"group\""},
            {"OK", "\"role\":\"button\",\"name\":\"OK\",\"default\":true"},
            {"Cancel", "\"role\":\"button\",\"name\":\"Cancel\",\"default\":false"},
        };
        for (const auto& e : table)
            EXPECT_NE(controlNamed(e.name).find(e.facts), std::string::npos) << e.name << ": " << d;
        driver().clickControl(driver().topDialog(), IDC_TWO_PLAYERS);
    });
    then([this] {
        EXPECT_NE(controlNamed("Two Players").find("\"checked\":true"), std::string::npos)
            << description();
        EXPECT_NE(controlNamed("Expert").find("\"checked\":true,\"enabled\":false"),
                  std::string::npos)
            << "two players: the levels are disabled: " << description();
        driver().clickControl(driver().topDialog(), DID_CANCEL);
    });
    then([this] {
        EXPECT_EQ(description().find("Player Options"), std::string::npos) << description();
        EXPECT_NE(description().find("\"title\":\"Zarp/2\",\"enabled\":true"), std::string::npos)
            << description();
    });
    runGame();
    EXPECT_EQ(driver().stepsRun(), 5u) << "every step ran";
}

// One player by the keyboard: the cursor's cell as it moves and selects, Blue's move, the
// computer's reply, and a pass.
TEST_F(ScreenReaderTest, TheCursorBluesMoveTheComputersReplyAndAPass) {
    presetSettings(1, false, 0);
    startListening();
    size_t start = 0;
    then([&] {
        start = heard().size();
        driver().key(VK_RIGHT); // shows the cursor on A1
        driver().key(VK_SPACE);
        driver().key(VK_RIGHT);
        driver().key(VK_SPACE);
    });
    then([&] {
        const Lines got = heardSince(start);
        ASSERT_EQ(got.size(), 5u) << ::testing::PrintToString(got);
        EXPECT_EQ(got[0], "status: A1: Blue");
        EXPECT_EQ(got[1], "status: A1: Blue, selected");
        EXPECT_EQ(got[2], "status: B1: empty");
        EXPECT_EQ(got[3], "Blue clones from A1 to B1. Blue 3, Red 2. Red's turn.");
        EXPECT_TRUE(isRedsFirstReply(got[4])) << got[4];
        start = heard().size();
        driver().key(VK_F9);
    });
    then([&] {
        const Lines got = heardSince(start);
        ASSERT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
        EXPECT_EQ(got[0], "Blue passes. Red's turn.");
        EXPECT_EQ(got[1].rfind("Red ", 0), 0u) << "the computer answers the pass: " << got[1];
    });
    runGame();
    EXPECT_EQ(driver().stepsRun(), 4u) << "every step ran";
}

// The computer has no move: the notice says so in words, and its dialog is in the description.
TEST_F(ScreenReaderTest, TheComputersPassIsToldWithItsNotice) {
    presetSettings(1, false, 0);
    startListening();
    size_t start = 0;
    then([&] {
        const char* const rows[7] = {"RBB....", "BBB....", "BBB....", ".......",
                                     ".......", ".......", "......."};
        setPosition(rows);
        start = heard().size();
    });
    then([&] {
        clickCell(2, 2);
        clickCell(3, 3);
    });
    then([&] {
        EXPECT_EQ(heardSince(start), (Lines{"Blue clones from C3 to D4. Blue 9, Red 1. Red's turn.",
                                            "No More Moves: Red passes. Blue's turn."}));
        EXPECT_EQ(topDialogTitle(), "No More Moves");
        EXPECT_NE(controlNamed("The Computer is passing").find("\"role\":\"text\""),
                  std::string::npos)
            << description();
        driver().key(VK_NEWLINE);
    });
    then([&] { EXPECT_EQ(topDialogTitle(), "<none>"); });
    runGame();
    EXPECT_EQ(driver().stepsRun(), 5u) << "every step ran";
}

} // namespace
