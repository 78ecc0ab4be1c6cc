// The computer's tie-break generator runs on for the whole run of the program: a new game and
// each further computer turn continue its sequence, so the same position can get a different
// reply later in the run, and nothing in the program starts the sequence again.
#include "game_harness.h"

#include "ai/search.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class GeneratorTest : public GameTest {};

typedef std::vector<int32_t> Owners; // entry x * BOARD_SIZE + y, as the search's board

Owners displayedOwners() {
    Owners owners;
    for (int x = 0; x < BOARD_SIZE; x++)
        for (int y = 0; y < BOARD_SIZE; y++) owners.push_back(board[x][y].owner);
    return owners;
}

// The owners after `move` on `position`, by the search's own rules.
Owners afterMove(const SearchBoard& position, const Move& move) {
    SearchBoard b;
    copySearchBoard(position, b);
    int32_t blue = countPieces(b, SIDE_BLUE), red = countPieces(b, SIDE_RED);
    applySearchMove(b, move, blue, red);
    return Owners(b, b + BOARD_CELLS);
}

// The start position: Blue on (0, 0) and (6, 6), Red on (6, 0) and (0, 6).
void setStartPosition(SearchBoard& b) {
    for (int32_t& owner : b) owner = SIDE_NONE;
    b[0] = b[BOARD_CELLS - 1] = SIDE_BLUE;
    b[BOARD_SIZE - 1] = b[(BOARD_SIZE - 1) * BOARD_SIZE] = SIDE_RED;
}

// Red opens every game of the run from the start position. The first opening comes from the
// generator's first state; the second, after New Game, from the state the first left behind.
// Both expectations come from the search itself, called in the order the program calls it.
TEST_F(GeneratorTest, NewGameContinuesTheSequenceInsteadOfStartingItAgain) {
    SearchBoard start;
    setStartPosition(start);
    for (int level = 0; level <= 3; level++) {
        SCOPED_TRACE("level " + std::to_string(level));
        Move first, second;
        randomState = RANDOM_START_STATE;
        chooseMove(start, SIDE_RED, level, first);
        chooseMove(start, SIDE_RED, level, second);
        const Owners wantFirst = afterMove(start, first);
        const Owners wantSecond = afterMove(start, second);
        // Only openings that differ can tell a continued sequence from one started again.
        ASSERT_NE(wantFirst, wantSecond) << "this level's two openings do not tell them apart";

        restartProgram();
        presetSettings(1, true, level);
        auto seen = std::make_shared<std::vector<Owners>>();
        passSplash();
        then([this, seen] {
            seen->push_back(displayedOwners());
            driver().key(VK_F2);
        });
        then([seen] { seen->push_back(displayedOwners()); });
        runGame();
        ASSERT_EQ(seen->size(), 2u);
        EXPECT_EQ((*seen)[0], wantFirst) << "Red's first opening";
        EXPECT_EQ((*seen)[1], wantSecond) << "Red's opening after New Game";
    }
}

constexpr Move bluesFirst = {0, 0, 1, 1};
constexpr Move bluesSecond = {6, 6, 5, 5};

// Within one game the generator runs on from one computer turn to the next, whatever Blue does
// in between: Blue clones twice and Red answers each; Red's second answer is the one the search
// gives from the state its first answer left, which here differs from a fresh start's.
TEST_F(GeneratorTest, EachComputerTurnContinuesTheSequenceOfTheOneBefore) {
    for (int level = 0; level <= 3; level++) {
        SCOPED_TRACE("level " + std::to_string(level));
        SearchBoard position;
        setStartPosition(position);
        int32_t blue = 2, red = 2;
        Move redsFirst, redsSecond, freshSecond;
        randomState = RANDOM_START_STATE;
        applySearchMove(position, bluesFirst, blue, red);
        chooseMove(position, SIDE_RED, level, redsFirst);
        applySearchMove(position, redsFirst, blue, red);
        const Owners wantFirst(position, position + BOARD_CELLS);
        applySearchMove(position, bluesSecond, blue, red);
        chooseMove(position, SIDE_RED, level, redsSecond);
        const Owners wantSecond = afterMove(position, redsSecond);
        randomState = RANDOM_START_STATE;
        chooseMove(position, SIDE_RED, level, freshSecond);
        ASSERT_NE(afterMove(position, freshSecond), wantSecond)
            << "this position's answer does not tell a continued sequence from a fresh one";

        restartProgram();
        presetSettings(1, false, level);
        auto seen = std::make_shared<std::vector<Owners>>();
        passSplash();
        then([this] { clickCell(bluesFirst.fromX, bluesFirst.fromY); });
        then([this] { clickCell(bluesFirst.toX, bluesFirst.toY); });
        then([this, seen] {
            seen->push_back(displayedOwners());
            clickCell(bluesSecond.fromX, bluesSecond.fromY);
        });
        then([this] { clickCell(bluesSecond.toX, bluesSecond.toY); });
        then([seen] { seen->push_back(displayedOwners()); });
        runGame();
        ASSERT_EQ(seen->size(), 2u);
        EXPECT_EQ((*seen)[0], wantFirst) << "Red's first answer";
        EXPECT_EQ((*seen)[1], wantSecond) << "Red's second answer";
    }
}

} // namespace
