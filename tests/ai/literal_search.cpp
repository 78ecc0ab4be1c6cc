// The move search written step by step as the game's rules describe it: the oracle for the fast one.
#include "literal_search.h"

long literalCallCount = 0;

int32_t literalNextRandom() {
    randomState = randomState * 22695477u + 1u;
    return (int32_t)(randomState & 0x7FFFFFFFu);
}

int32_t literalCellAt(const SearchBoard& b, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x > 6 || y > 6) return -1;
    return b[x * 7 + y];
}

int32_t literalCount(const SearchBoard& b, int32_t side) {
    int32_t n = 0;
    for (int32_t i = 0; i < 49; i++)
        if (b[i] == side) n++;
    return n;
}

static void literalCopyBoard(const SearchBoard& from, SearchBoard& to) {
    for (int32_t i = 0; i < 49; i++) to[i] = from[i];
}

static void literalCopyMove(const Move& from, Move& to) {
    to.fromX = from.fromX;
    to.fromY = from.fromY;
    to.toX = from.toX;
    to.toY = from.toY;
}

void literalApplyMove(SearchBoard& b, const Move& move, int32_t& blueCount, int32_t& redCount) {
    if (move.fromX == -1) return;
    int32_t mover = b[move.fromX * 7 + move.fromY];
    int32_t* own = mover == SIDE_BLUE ? &blueCount : &redCount;
    int32_t* other = mover == SIDE_BLUE ? &redCount : &blueCount;

    b[move.toX * 7 + move.toY] = mover;
    (*own)++;
    for (int32_t x = move.toX - 1; x <= move.toX + 1; x++) {
        for (int32_t y = move.toY - 1; y <= move.toY + 1; y++) {
            int32_t v = literalCellAt(b, x, y);
            if (v != 0 && v != mover && v != -1) {
                b[x * 7 + y] = mover == SIDE_BLUE ? SIDE_BLUE : SIDE_RED;
                (*own)++;
                (*other)--;
            }
        }
    }
    int32_t dx = move.toX - move.fromX;
    int32_t dy = move.toY - move.fromY;
    if (dx == 2 || dx == -2 || dy == 2 || dy == -2) {
        b[move.fromX * 7 + move.fromY] = SIDE_NONE;
        (*own)--;
    }
}

static void appendMove(MoveList& list, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    Move& m = list.moves[list.count++];
    m.fromX = (int16_t)fromX;
    m.fromY = (int16_t)fromY;
    m.toX = (int16_t)toX;
    m.toY = (int16_t)toY;
}

void literalCandidates(const SearchBoard& board, int32_t side, MoveList& candidates) {
    candidates.count = 0;
    for (int32_t y = 0; y < 7; y++)
        for (int32_t x = 0; x < 7; x++)
            if (board[x * 7 + y] == side)
                for (int32_t dy = -2; dy <= 2; dy++)
                    for (int32_t dx = -2; dx <= 2; dx++)
                        if (literalCellAt(board, x + dx, y + dy) == 0)
                            appendMove(candidates, x, y, x + dx, y + dy);
}

int32_t literalBestList(const SearchBoard& given, int32_t side, int32_t depth, MoveList& best) {
    SearchBoard work;
    MoveList candidates;
    int32_t savedBlue = literalCount(given, SIDE_BLUE);
    int32_t savedRed = literalCount(given, SIDE_RED);
    int32_t blue = savedBlue;
    int32_t red = savedRed;
    int32_t bestScore = -1;
    literalCopyBoard(given, work);
    best.count = 0;
    literalCandidates(work, side, candidates);

    int32_t opponent = side == SIDE_BLUE ? SIDE_RED : SIDE_BLUE;
    for (int32_t i = candidates.count - 1; i >= 0; i--) {
        const Move& candidate = candidates.moves[i];
        literalApplyMove(work, candidate, blue, red);
        if (depth != 0) {
            Move reply;
            literalChooseMove(work, opponent, 0, reply);
            literalApplyMove(work, reply, blue, red);
            Move followUp;
            literalChooseMove(work, side, depth - 1, followUp);
            literalApplyMove(work, followUp, blue, red);
        }
        int32_t score = side == SIDE_BLUE ? blue : red;
        if (score > bestScore) {
            best.count = 0;
            literalCopyMove(candidate, best.moves[best.count++]);
            bestScore = score;
        } else if (score == bestScore) {
            literalCopyMove(candidate, best.moves[best.count++]);
        }
        blue = savedBlue;
        red = savedRed;
        literalCopyBoard(given, work);
    }
    return bestScore;
}

void literalChooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result) {
    literalCallCount++;
    MoveList best;
    literalBestList(given, side, depth, best);
    if (best.count >= 2) {
        int32_t k = literalNextRandom() % best.count;
        literalCopyMove(best.moves[k], result);
    } else if (best.count == 1) {
        literalCopyMove(best.moves[0], result);
    } else {
        result.fromX = -1;
        result.fromY = -1;
        result.toX = -1;
        result.toY = -1;
    }
}
