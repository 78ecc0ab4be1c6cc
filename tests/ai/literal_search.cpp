// The move search written step by step as the game's rules describe it: the oracle for the fast one.
#include "literal_search.h"

long literalCallCount = 0;

static void appendMove(MoveList& list, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    Move& m = list.moves[list.count++];
    m.fromX = (int16_t)fromX;
    m.fromY = (int16_t)fromY;
    m.toX = (int16_t)toX;
    m.toY = (int16_t)toY;
}

void literalCandidates(const SearchBoard& board, int32_t side, MoveList& candidates)
{
    candidates.count = 0;
    for (int32_t y = 0; y < 7; y++)
        for (int32_t x = 0; x < 7; x++)
            if (board[x * 7 + y] == side)
                for (int32_t dy = -2; dy <= 2; dy++)
                    for (int32_t dx = -2; dx <= 2; dx++)
                        if (searchCellAt(board, x + dx, y + dy) == 0)
                            appendMove(candidates, x, y, x + dx, y + dy);
}

int32_t literalBestList(const SearchBoard& given, int32_t side, int32_t depth, MoveList& best)
{
    SearchBoard work;
    MoveList candidates;
    int32_t savedBlue = countPieces(given, SIDE_BLUE);
    int32_t savedRed = countPieces(given, SIDE_RED);
    int32_t blue = savedBlue;
    int32_t red = savedRed;
    int32_t bestScore = -1;
    copySearchBoard(given, work);
    best.count = 0;
    literalCandidates(work, side, candidates);

    int32_t opponent = side == SIDE_BLUE ? SIDE_RED : SIDE_BLUE;
    for (int32_t i = candidates.count - 1; i >= 0; i--) {
        const Move& candidate = candidates.moves[i];
        applySearchMove(work, candidate, blue, red);
        if (depth != 0) {
            Move reply;
            literalChooseMove(work, opponent, 0, reply);
            applySearchMove(work, reply, blue, red);
            Move followUp;
            literalChooseMove(work, side, depth - 1, followUp);
            applySearchMove(work, followUp, blue, red);
        }
        int32_t score = side == SIDE_BLUE ? blue : red;
        if (score > bestScore) {
            best.count = 0;
            copyMove(candidate, best.moves[best.count++]);
            bestScore = score;
        } else if (score == bestScore) {
            copyMove(candidate, best.moves[best.count++]);
        }
        blue = savedBlue;
        red = savedRed;
        copySearchBoard(given, work);
    }
    return bestScore;
}

void literalChooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result)
{
    literalCallCount++;
    MoveList best;
    literalBestList(given, side, depth, best);
    if (best.count >= 2) {
        int32_t k = nextRandom() % best.count;
        copyMove(best.moves[k], result);
    } else if (best.count == 1) {
        copyMove(best.moves[0], result);
    } else {
        result.fromX = -1;
        result.fromY = -1;
        result.toX = -1;
        result.toY = -1;
    }
}
