// zarp2_bench: the step-by-step search and the bitboard search side by side on mid-game positions.
#include "literal_search.h"
#include "search_variants.h"
#include "tests/bench/bench_positions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifndef ZARP2_BENCH_CORPUS
#define ZARP2_BENCH_CORPUS "midgame_positions.txt"
#endif

namespace {

struct Position : BenchPosition {
    int candidates;
};

bool loadCorpus(const std::string& path, std::vector<Position>& out) {
    std::vector<BenchPosition> read;
    if (!readBenchPositions("zarp2_bench", path, read)) return false;
    for (const BenchPosition& p : read) {
        MoveList all;
        literalCandidates(p.board, p.side, all);
        out.push_back({p, all.count});
    }
    return true;
}

void runSearch(benchmark::State& state, const Position* p, int32_t depth,
               ChooseMoveFunction choose) {
    Move m;
    for (auto _ : state) {
        randomState = RANDOM_START_STATE;
        choose(p->board, p->side, depth, m);
        benchmark::DoNotOptimize(m);
    }
}

// Keeps the time per search of every run, by name, besides the usual console table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string runName(const char* kind, int depth, size_t index) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/depth%d/pos%02zu", kind, depth, index);
    return name;
}

// The builds of the fast search that run here, the portable one first. The last of them is the
// one chooseMove uses.
std::vector<SearchVariant> buildsHere() {
    std::vector<SearchVariant> builds;
    for (int i = 0; i < searchVariantCount(); i++)
        if (searchVariant(i).runsHere) builds.push_back(searchVariant(i));
    return builds;
}

// Every search must give the same move and the same generator state on every position as the
// reference (the literal search, or with --builds-only the portable build).
int countDifferences(const std::vector<Position>& corpus, const std::vector<int>& depths,
                     const std::vector<SearchVariant>& others, ChooseMoveFunction reference) {
    std::vector<ChooseMoveFunction> fast = {chooseMove};
    for (const SearchVariant& build : others) fast.push_back(build.choose);
    int differences = 0;
    for (size_t i = 0; i < corpus.size(); i++) {
        for (int depth : depths) {
            Move a;
            randomState = RANDOM_START_STATE;
            reference(corpus[i].board, corpus[i].side, depth, a);
            uint32_t stateA = randomState;
            for (ChooseMoveFunction choose : fast) {
                Move b;
                randomState = RANDOM_START_STATE;
                choose(corpus[i].board, corpus[i].side, depth, b);
                if (std::memcmp(&a, &b, sizeof a) != 0 || stateA != randomState) {
                    std::fprintf(stderr, "DIFFERENCE at position %zu depth %d\n", i, depth);
                    differences++;
                }
            }
        }
    }
    return differences;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each build's median and slowest time per search at each depth, and the median over the
// positions of its speed against the POPCNT build (the portable one where that does not run).
void printBuildTimes(const std::map<std::string, double>& seconds, size_t positions,
                     const std::vector<int>& depths, const std::vector<SearchVariant>& others,
                     const SearchVariant& chosen) {
    std::vector<std::pair<std::string, std::string>> builds; // shown name, run name
    for (const SearchVariant& build : others) builds.push_back({build.name, build.name});
    builds.push_back({chosen.name, "fast"});
    std::string base = builds[0].second;
    for (const auto& [shown, run] : builds)
        if (shown == "popcnt") base = run;
    std::printf("\n%-10s %5s %14s %14s %16s\n", "build", "depth", "median ms", "slowest ms",
                "speed vs base");
    for (int depth : depths) {
        for (const auto& [shown, run] : builds) {
            std::vector<double> times, speedups;
            for (size_t i = 0; i < positions; i++) {
                auto t = seconds.find(runName(run.c_str(), depth, i));
                auto b = seconds.find(runName(base.c_str(), depth, i));
                if (t == seconds.end()) continue;
                times.push_back(t->second);
                if (b != seconds.end()) speedups.push_back(b->second / t->second);
            }
            if (times.empty()) continue;
            double slowest = *std::max_element(times.begin(), times.end());
            std::printf("%-10s %5d %14.4g %14.4g %15.2fx\n", shown.c_str(), depth,
                        median(times) * 1000, slowest * 1000,
                        speedups.empty() ? 0.0 : median(speedups));
        }
    }
    for (const auto& [shown, run] : builds)
        if (run == base) std::printf("base: the %s build\n", shown.c_str());
}

} // namespace

// Runs both on every corpus position at depths 1, 2 and 3, checks that they agree, then prints
// the ratio literal/fast per position and the median per depth, and each build's median and
// slowest time. --builds-only leaves the literal search out (minutes at depth 3): the builds are
// then checked against the portable one alone, and timed against each other.
//   zarp2_bench [--corpus=FILE] [--depths=123] [--builds-only] [google benchmark flags]
int main(int argc, char** argv) {
    std::string corpusPath = ZARP2_BENCH_CORPUS;
    std::vector<int> depths = {1, 2, 3};
    std::vector<char*> rest;
    bool buildsOnly = false;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--builds-only") == 0) {
            buildsOnly = true;
        } else if (std::strncmp(argv[i], "--corpus=", 9) == 0) {
            corpusPath = argv[i] + 9;
        } else if (std::strncmp(argv[i], "--depths=", 9) == 0) {
            depths.clear();
            for (const char* d = argv[i] + 9; *d; d++)
                if (*d >= '0' && *d <= '3') depths.push_back(*d - '0');
        } else {
            rest.push_back(argv[i]);
        }
    }
    std::vector<Position> corpus;
    if (!loadCorpus(corpusPath, corpus) || corpus.empty()) return 2;

    std::vector<SearchVariant> others = buildsHere();
    const SearchVariant chosen = others.back();
    others.pop_back(); // timed as "fast"
    int differences = countDifferences(corpus, depths, others,
                                       buildsOnly ? searchVariant(0).choose : literalChooseMove);

    for (int depth : depths) {
        for (size_t i = 0; i < corpus.size(); i++) {
            benchmark::TimeUnit unit =
                depth == 3 ? benchmark::kMillisecond : benchmark::kMicrosecond;
            if (!buildsOnly)
                benchmark::RegisterBenchmark(runName("literal", depth, i).c_str(), runSearch,
                                             &corpus[i], depth, literalChooseMove)
                    ->Unit(unit);
            benchmark::RegisterBenchmark(runName("fast", depth, i).c_str(), runSearch, &corpus[i],
                                         depth, chooseMove)
                ->Unit(unit);
            for (const SearchVariant& build : others)
                benchmark::RegisterBenchmark(runName(build.name, depth, i).c_str(), runSearch,
                                             &corpus[i], depth, build.choose)
                    ->Unit(unit);
        }
    }
    int restCount = (int)rest.size();
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-6s %-10s", "pos", "candidates");
    for (int depth : depths) std::printf("   d%d literal/fast", depth);
    std::printf("\n");
    std::map<int, std::vector<double>> ratios, fastTimes;
    std::map<std::string, std::map<int, std::vector<double>>> buildRatios;
    double slowest = 0;
    size_t slowestIndex = 0;
    for (size_t i = 0; i < corpus.size(); i++) {
        std::printf("%-6zu %-10d", i, corpus[i].candidates);
        for (int depth : depths) {
            auto lit = reporter.seconds.find(runName("literal", depth, i));
            auto fast = reporter.seconds.find(runName("fast", depth, i));
            if (lit == reporter.seconds.end() || fast == reporter.seconds.end()) {
                std::printf("   %15s", "-");
                continue;
            }
            double ratio = lit->second / fast->second;
            ratios[depth].push_back(ratio);
            fastTimes[depth].push_back(fast->second);
            for (const SearchVariant& build : others) {
                auto other = reporter.seconds.find(runName(build.name, depth, i));
                if (other != reporter.seconds.end())
                    buildRatios[build.name][depth].push_back(lit->second / other->second);
            }
            std::printf("   %15.1f", ratio);
            if (depth == depths.back() && fast->second > slowest) {
                slowest = fast->second;
                slowestIndex = i;
            }
        }
        std::printf("\n");
    }
    std::printf("fast: the %s build, which chooseMove uses on this CPU\n", chosen.name);
    for (auto& [depth, values] : ratios) {
        std::printf("median ratio at depth %d: %.1f (%zu positions), median fast search %.4g ms\n",
                    depth, median(values), values.size(), median(fastTimes[depth]) * 1000);
        for (const SearchVariant& build : others)
            if (!buildRatios[build.name][depth].empty())
                std::printf("  the %s build: median ratio %.1f\n", build.name,
                            median(buildRatios[build.name][depth]));
    }
    if (slowest > 0)
        std::printf("slowest fast search at depth %d: %.4g ms (position %zu)\n", depths.back(),
                    slowest * 1000, slowestIndex);
    printBuildTimes(reporter.seconds, corpus.size(), depths, others, chosen);
    std::printf("differences between the searches: %d\n", differences);
    return differences == 0 ? 0 : 1;
}
