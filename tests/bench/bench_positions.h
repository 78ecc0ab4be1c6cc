// The bench positions file: one position a line, 49 cell digits and the side to move.
#pragma once

#include "ai/search.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct BenchPosition {
    SearchBoard board;
    int32_t side;
};

// Appends every position of the file at `path` to `out`, skipping blank lines and '#' comments.
// An unreadable file or a malformed line is reported on stderr under `program`'s name and gives
// false. Header-only, so that the scripts that build a bench from its sources need nothing more.
inline bool readBenchPositions(const char* program, const std::string& path,
                               std::vector<BenchPosition>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", program, path.c_str());
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string cells;
        int side = 0;
        fields >> cells >> side;
        bool ok = cells.size() == 49 && (side == SIDE_BLUE || side == SIDE_RED);
        BenchPosition p{};
        for (size_t i = 0; ok && i < 49; i++) {
            ok = cells[i] >= '0' && cells[i] <= '2';
            p.board[i] = cells[i] - '0';
        }
        if (!ok) {
            std::fprintf(stderr, "%s: %s:%d: expected 49 digits 0-2 and a side 1 or 2\n", program,
                         path.c_str(), lineNo);
            return false;
        }
        p.side = side;
        out.push_back(p);
    }
    return true;
}
