// zarp2_profile_bench: the profile service on the largest profile it reads, as the game uses it
// (the start-up read, the Player Options OK), and reading profiles of growing size.
#include "pmshl.h"
#include "prf/ini_format.h"
#include "prf/profile_file.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A key of three letters or digits for each number below 62^3.
std::string shortKey(int number) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string key(3, '0');
    for (int i = 2; i >= 0; i--, number /= 62) key[static_cast<size_t>(i)] = digits[number % 62];
    return key;
}

// As many distinct short keys with empty values as asked, all in [Options]: with 200,000 of
// them the file comes close to the size bound.
std::string manyKeys(int keys) {
    std::string text = "[Options]\n";
    for (int i = 0; i < keys; i++) text += shortKey(i) + "=\n";
    return text;
}

// The same number of applications, one key each.
std::string manyApplications(int applications) {
    std::string text;
    for (int i = 0; i < applications; i++) text += "[" + shortKey(i) + "]\nk=\n";
    return text;
}

// A private folder holding one profile, removed at the end.
class ProfileFolder {
public:
    explicit ProfileFolder(const std::string& text) {
        std::string pattern = (fs::temp_directory_path() / "zarp2-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        file_ = (folder_ / "zarp2.ini").string();
        std::ofstream(file_, std::ios::binary) << text;
    }
    ~ProfileFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    const char* file() const { return file_.c_str(); }

private:
    fs::path folder_;
    std::string file_;
};

constexpr int kCraftedKeys = 200000;

// What the game does at start-up: one opening, four reads into 2-byte buffers, the closing.
void craftedProfileStartUp(benchmark::State& state) {
    const std::string text = manyKeys(kCraftedKeys);
    if (text.size() > pm::prf::kMaxProfileBytes)
        state.SkipWithError("the crafted file is over the bound");
    ProfileFolder folder(text);
    for (auto _ : state) {
        HINI profile = PrfOpenProfile(NULLHANDLE, folder.file());
        char value[2];
        PrfQueryProfileString(profile, "Options", "Who's first", "0", value, sizeof value);
        PrfQueryProfileString(profile, "Preferences", "Disable warning", "0", value, sizeof value);
        PrfQueryProfileString(profile, "Options", "Level", "0", value, sizeof value);
        PrfQueryProfileString(profile, "Options", "Number", "2", value, sizeof value);
        PrfCloseProfile(profile);
        benchmark::DoNotOptimize(value);
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(craftedProfileStartUp)->Unit(benchmark::kMillisecond);

// The Player Options OK: three writes and the atomic replacement of the file, flushed to the
// disk. The level alternates, so that every OK really rewrites the file.
void craftedProfileOptionsOk(benchmark::State& state) {
    ProfileFolder folder(manyKeys(kCraftedKeys));
    char level[2] = {'0', 0};
    bool saved = true;
    for (auto _ : state) {
        level[0] = level[0] == '0' ? '3' : '0';
        HINI profile = PrfOpenProfile(NULLHANDLE, folder.file());
        PrfWriteProfileString(profile, "Options", "Who's first", "0");
        PrfWriteProfileString(profile, "Options", "Level", level);
        PrfWriteProfileString(profile, "Options", "Number", "1");
        saved = PrfCloseProfile(profile) == TRUE && saved;
    }
    if (!saved) state.SkipWithError("a save failed");
}
BENCHMARK(craftedProfileOptionsOk)->Unit(benchmark::kMillisecond);

// Reading grows with the size of the text, not with its square.
void parseManyKeys(benchmark::State& state) {
    const std::string text = manyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pm::prf::ProfileText profile = pm::prf::ProfileText::parse(text);
        benchmark::DoNotOptimize(profile.value("Options", "Level"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(parseManyKeys)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void parseManyApplications(benchmark::State& state) {
    const std::string text = manyApplications(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pm::prf::ProfileText profile = pm::prf::ProfileText::parse(text);
        benchmark::DoNotOptimize(profile.value("Options", "Level"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(parseManyApplications)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 17)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
