// Helpers for the search tests: positions from diagrams, move comparison, counting generator draws.
#pragma once

#include "ai/search.h"

#include <cstdint>
#include <ostream>
#include <string>

inline bool operator==(const Move& a, const Move& b) {
    return a.fromX == b.fromX && a.fromY == b.fromY && a.toX == b.toX && a.toY == b.toY;
}

inline std::ostream& operator<<(std::ostream& out, const Move& m) {
    return out << "(" << m.fromX << "," << m.fromY << ")->(" << m.toX << "," << m.toY << ")";
}

inline Move makeMove(int fromX, int fromY, int toX, int toY) {
    return Move{(int16_t)fromX, (int16_t)fromY, (int16_t)toX, (int16_t)toY};
}

inline const Move noMove = makeMove(-1, -1, -1, -1);

// Seven rows of seven cells, top row first: '.' empty, 'B' Blue, 'R' Red.
inline void boardFromRows(const char* rows, SearchBoard& board) {
    int i = 0;
    for (const char* p = rows; *p; p++) {
        int owner = *p == 'B' ? SIDE_BLUE : *p == 'R' ? SIDE_RED : *p == '.' ? SIDE_NONE : -1;
        if (owner < 0) continue;
        int x = i % 7, y = i / 7;
        board[x * 7 + y] = owner;
        i++;
    }
}

inline std::string boardRows(const SearchBoard& board) {
    std::string s;
    for (int y = 0; y < 7; y++) {
        for (int x = 0; x < 7; x++) s += ".BR?"[board[x * 7 + y] & 3];
        s += y < 6 ? '/' : ' ';
    }
    return s;
}

inline void startPosition(SearchBoard& board) {
    boardFromRows("B.....R"
                  "......."
                  "......."
                  "......."
                  "......."
                  "......."
                  "R.....B",
                  board);
}

// The generator step, written out independently of nextRandom.
inline uint32_t stepState(uint32_t s) {
    return static_cast<uint32_t>(static_cast<uint64_t>(s) * 22695477u + 1u);
}

// How many draws lead from one state to another (the generator has full period); gives up
// with -1 beyond `limit` steps.
inline long drawsBetween(uint32_t from, uint32_t to, long limit = 100000000) {
    long n = 0;
    while (from != to) {
        if (n == limit) return -1;
        from = stepState(from);
        n++;
    }
    return n;
}
