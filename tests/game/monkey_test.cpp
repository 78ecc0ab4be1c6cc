// The whole game played by a seeded random user: every seed is a reproducible run of clicks,
// keys, dialog moves, resizes and focus changes, with the game's invariants checked after each.
//
// ZARP2_MONKEY_EVENTS      actions in all (default 6000), spread over seeds of
// ZARP2_MONKEY_PER_SEED    actions each (default 1500), starting at
// ZARP2_MONKEY_FIRST_SEED  (default 1);
// ZARP2_MONKEY_SEED=S      replays seed S alone; ZARP2_MONKEY_TRACE=1 prints every action.
#include "monkey_player.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (end && *end == '\0' && value >= 0) ? value : fallback;
}

// The seed being played, for a process that dies of a sanitizer report or a signal.
// Room for the sentence with two 20-digit seeds.
char dyingNote[160] = "monkey: no seed was being played\n";

void noteSeed(unsigned long long seed) {
    std::snprintf(dyingNote, sizeof dyingNote,
                  "monkey: the process died while playing seed %llu (ZARP2_MONKEY_SEED=%llu)\n",
                  seed, seed);
}

void tellDyingSeed() {
    const ssize_t ignored = ::write(2, dyingNote, std::strlen(dyingNote));
    (void)ignored;
}

void onFatalSignal(int signal) {
    tellDyingSeed();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void reportSeedOnDeath() {
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(tellDyingSeed);
    } else {
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, onFatalSignal);
    }
}

// Each seed plays in a fresh working directory, so that its profile starts missing.
class WorkingDirectory {
public:
    WorkingDirectory() {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) old_ = buffer;
        char pattern[] = "/tmp/zarp2-monkey-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
        ok_ = !path_.empty() && chdir(path_.c_str()) == 0;
    }
    ~WorkingDirectory() {
        if (!old_.empty()) (void)!chdir(old_.c_str());
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    bool ok() const { return ok_; }

private:
    std::string old_, path_;
    bool ok_ = false;
};

TEST(Monkey, RandomPlayKeepsTheGameWhole) {
    const long perSeed = std::max(1L, setting("ZARP2_MONKEY_PER_SEED", 1500));
    const bool trace = setting("ZARP2_MONKEY_TRACE", 0) != 0;
    long firstSeed = setting("ZARP2_MONKEY_FIRST_SEED", 1);
    long seeds = (setting("ZARP2_MONKEY_EVENTS", 6000) + perSeed - 1) / perSeed;
    if (const char* replay = std::getenv("ZARP2_MONKEY_SEED"); replay && *replay) {
        firstSeed = setting("ZARP2_MONKEY_SEED", 1);
        seeds = 1;
    }
    reportSeedOnDeath();

    MonkeyFigures total;
    for (long seed = firstSeed; seed < firstSeed + seeds; seed++) {
        noteSeed((unsigned long long)seed);
        WorkingDirectory directory;
        ASSERT_TRUE(directory.ok());
        MonkeyPlayer player((uint64_t)seed, perSeed, trace);
        MonkeyFigures figures;
        const std::string fault = player.play(figures);
        total.add(figures);
        ASSERT_TRUE(fault.empty()) << fault;
    }
    std::printf("monkey: seeds %ld..%ld, %ld events, %ld program starts, %ld board changes, "
                "%ld result dialogs, %ld computer-passes notices, %ld other dialogs, %ld resizes, "
                "%ld invariant checks\n",
                firstSeed, firstSeed + seeds - 1, total.events, total.programRuns,
                total.boardChanges, total.resultDialogs, total.notices, total.otherDialogs,
                total.resizes, total.invariantChecks);
    // The run did what it was asked: every action taken and checked, and the board played on.
    EXPECT_EQ(total.events, seeds * perSeed);
    EXPECT_GE(total.invariantChecks, total.events);
    if (seeds * perSeed >= 1000) {
        EXPECT_GT(total.boardChanges, 0);
    }
}

} // namespace
