// The builds of the search under test: each one the program has, and the batched depth-1 search
// compiled for the baseline (linked into the tests alone), so that its logic is checked on
// every CPU, also where the vector builds that use it cannot run.
#pragma once

#include "search_variants.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace batchedPortableSearch {
void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);
}

// ZARP2_TEST_CPU_LACKS=avx512,avx2 has the tests take this CPU for one without those builds'
// instructions, as a CI machine may be: their tests skip, and the rest must still catch a fault
// in the logic the skipped builds share.
inline bool pretendedMissing(const char* name) {
    const char* lacks = std::getenv("ZARP2_TEST_CPU_LACKS");
    if (!lacks) return false;
    std::string list = std::string(",") + lacks + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
}

inline const std::vector<SearchVariant>& buildsUnderTest() {
    static const std::vector<SearchVariant> builds = [] {
        std::vector<SearchVariant> all;
        for (int i = 0; i < searchVariantCount(); i++) all.push_back(searchVariant(i));
        all.push_back({"batched_portable", batchedPortableSearch::chooseMove, true});
        for (SearchVariant& build : all)
            build.runsHere = build.runsHere && !pretendedMissing(build.name);
        return all;
    }();
    return builds;
}
