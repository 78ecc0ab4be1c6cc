// A seeded random user of the whole game on the headless back end: clicks anywhere, keys,
// dialog moves, resizes and focus changes, with the game's invariants checked after each action.
#pragma once

#include "testing/headless_driver.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// What the random user did and saw, summed over programs and seeds.
struct MonkeyFigures {
    long events = 0;       // actions taken
    long programRuns = 0;  // starts of the program (it may quit and be started again)
    long boardChanges = 0; // actions after which the board was different
    long resultDialogs =
        0;                 // result dialogs opened (one again at each later paint of an ended game)
    long notices = 0;      // computer-passes notices opened
    long otherDialogs = 0; // options, instructions, about, splash and warning dialogs opened
    long resizes = 0;
    long invariantChecks = 0;

    void add(const MonkeyFigures& other);
};

// An invariant that does not hold; the message names the seed and the event.
struct MonkeyFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class MonkeyPlayer {
public:
    // Plays `events` actions from `seed` on the whole program; `trace` prints each action.
    MonkeyPlayer(uint64_t seed, long events, bool trace);

    // Runs the program with the random user until the actions are used up, restarting it
    // whenever it quits. Answers an empty string, or what went wrong.
    std::string play(MonkeyFigures& figures);

private:
    void step();  // the driver's step: check, act, and queue the next step
    void check(); // throws MonkeyFault
    void act();
    void checkScreen(); // throws MonkeyFault
    void noteDialogs();
    [[noreturn]] void fail(const std::string& what);
    static std::string describeGame();

    // Actions
    void clickBoard();
    void clickAnywhere();
    void clickDialogControl(HWND dialog);
    void pressKey(bool dialogOpen);
    void moveDialog(HWND dialog);
    void resizeFrame();
    void changeFocus();
    void passTime();
    void closeSomething();

    HWND frame() const;
    HWND client() const;
    std::vector<HWND> shownTopLevels() const;
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    void log(const std::string& action);

    std::unique_ptr<pm::HeadlessDriver> driver_; // one per start of the program
    uint64_t seed_;
    long budget_;
    long done_ = 0;
    bool trace_;
    std::mt19937_64 random_;
    bool playing_ = false; // playing in earnest rather than doing anything at all
    int moodLeft_ = 0;     // actions until the mood is chosen again
    MonkeyFigures* figures_ = nullptr;
    std::deque<std::string> recent_; // the last actions, for the report of a fault
    std::set<HWND> seenDialogs_;
    int16_t lastBoard_[7][7] = {};
    // Windows and graphics objects alive when only the main window is up, once measured in a run.
    long baselineWindows_ = -1;
    size_t baselineBitmaps_ = 0;
    size_t baselineRegions_ = 0;
};
