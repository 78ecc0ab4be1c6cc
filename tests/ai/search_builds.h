// The builds of the search under test: each one the program has, and the batched depth-1 search
// compiled for the baseline (linked into the tests alone), so that its logic is checked on
// every CPU, also where the vector builds that use it cannot run.
#pragma once

#include "search_variants.h"

#include <vector>

namespace batchedPortableSearch {
void chooseMove(const SearchBoard& given, int32_t side, int32_t depth, Move& result);
}

inline const std::vector<SearchVariant>& buildsUnderTest()
{
    static const std::vector<SearchVariant> builds = [] {
        std::vector<SearchVariant> all;
        for (int i = 0; i < searchVariantCount(); i++)
            all.push_back(searchVariant(i));
        all.push_back({"batched_portable", batchedPortableSearch::chooseMove, true});
        return all;
    }();
    return builds;
}
