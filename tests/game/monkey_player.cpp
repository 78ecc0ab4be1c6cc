// The seeded random user: its choice of actions, and the invariants it checks after each one.
#include "monkey_player.h"

#include "game_harness.h"

#include "core/board.h"
#include "gpi/graphics.h"
#include "ui/mainwnd.h"
#include "win/window_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <cstring>
#include <memory>

namespace {

const char* const kResultTitles[] = {"Blue Wins!!!!!!", "Red Wins!!!!!!", "Nobody Wins :("};
const char* const kNoticeTitle = "No More Moves";

std::string windowText(pm::Window* w) { return w ? w->text : std::string(); }

long countTree(pm::WindowManager& wm, HWND hwnd) {
    pm::Window* w = wm.find(hwnd);
    if (!w) return 0;
    long n = 1;
    for (HWND child : w->children) n += countTree(wm, child);
    return n;
}

} // namespace

void MonkeyFigures::add(const MonkeyFigures& o) {
    events += o.events;
    programRuns += o.programRuns;
    boardChanges += o.boardChanges;
    resultDialogs += o.resultDialogs;
    notices += o.notices;
    otherDialogs += o.otherDialogs;
    resizes += o.resizes;
    invariantChecks += o.invariantChecks;
}

MonkeyPlayer::MonkeyPlayer(uint64_t seed, long events, bool trace)
    : seed_(seed), budget_(events), trace_(trace), random_(seed) {}

std::string MonkeyPlayer::play(MonkeyFigures& figures) {
    figures_ = &figures;
    while (done_ < budget_) {
        // A new start of the program on a new platform: program entry puts its variables and
        // the generator back at their start values, as in a new process; the profile stays
        // from the run before.
        driver_.reset();
        driver_ = std::make_unique<pm::HeadlessDriver>();
        std::memset(lastBoard_, 0, sizeof lastBoard_);
        seenDialogs_.clear();
        baselineWindows_ = -1;
        figures.programRuns++;
        log("program starts");
        driver_->then([this] { step(); });
        const long before = done_;
        const int result = driver_->run(programEntry);
        if (!driver_->error().empty()) return driver_->error();
        if (result != 0) return "the program answered " + std::to_string(result);
        if (done_ == before) return "the program ended before it took any input";
    }
    driver_.reset();
    return "";
}

void MonkeyPlayer::step() {
    check();
    if (done_ >= budget_) return; // no step follows: the driver asks the program to quit
    act();
    done_++;
    figures_->events++;
    driver_->then([this] { step(); });
}

HWND MonkeyPlayer::frame() const {
    pm::WindowManager* wm = pm::windowManager();
    if (!wm) return NULLHANDLE;
    for (HWND top : wm->topLevelWindows()) {
        pm::Window* w = wm->find(top);
        if (w && w->frame && w->frame->standard && w->text == "Zarp/2") return top;
    }
    return NULLHANDLE;
}

HWND MonkeyPlayer::client() const {
    HWND f = frame();
    return f ? WinWindowFromID(f, FID_CLIENT) : NULLHANDLE;
}

std::vector<HWND> MonkeyPlayer::shownTopLevels() const {
    std::vector<HWND> shown;
    pm::WindowManager* wm = pm::windowManager();
    if (!wm) return shown;
    for (HWND top : wm->topLevelWindows())
        if (wm->isVisible(top)) shown.push_back(top);
    return shown;
}

void MonkeyPlayer::log(const std::string& action) {
    std::string line = "event " + std::to_string(done_) + ": " + action;
    if (trace_)
        std::fprintf(stderr, "monkey seed %llu %s\n", (unsigned long long)seed_, line.c_str());
    recent_.push_back(std::move(line));
    if (recent_.size() > 25) recent_.pop_front();
}

std::string MonkeyPlayer::describeGame() {
    std::string text =
        "turn " + std::to_string(game.turn) + ", players " + std::to_string(game.playerCount) +
        ", level " + std::to_string(game.level) + ", counts " + std::to_string(game.blueCount) +
        "/" + std::to_string(game.redCount) + ", selection active " +
        std::to_string(game.selectionActive) + " shown " + std::to_string(game.selectionShown) +
        " at " + std::to_string(game.selX) + "," + std::to_string(game.selY) + "\nboard:\n";
    for (int y = 0; y < 7; y++) {
        text += "  ";
        for (int x = 0; x < 7; x++) text += ".BR?"[board[x][y].owner & 3];
        text += "\n";
    }
    return text;
}

void MonkeyPlayer::fail(const std::string& what) {
    std::string message = "monkey seed " + std::to_string(seed_) + " after event " +
                          std::to_string(done_) + ": " + what + "\n" + describeGame() +
                          "last actions:\n";
    for (const std::string& line : recent_) message += "  " + line + "\n";
    message += "replay: ZARP2_MONKEY_SEED=" + std::to_string(seed_) +
               " ZARP2_MONKEY_TRACE=1 game_tests --gtest_filter='Monkey*'";
    throw MonkeyFault(message);
}

// ---- Invariants ----

void MonkeyPlayer::check() {
    figures_->invariantChecks++;
    int blue = 0, red = 0;
    bool changed = false;
    for (int x = 0; x < 7; x++) {
        for (int y = 0; y < 7; y++) {
            const int16_t owner = board[x][y].owner;
            if (owner != SIDE_NONE && owner != SIDE_BLUE && owner != SIDE_RED)
                fail("cell " + std::to_string(x) + "," + std::to_string(y) + " holds owner " +
                     std::to_string(owner));
            blue += owner == SIDE_BLUE;
            red += owner == SIDE_RED;
            changed |= owner != lastBoard_[x][y];
            lastBoard_[x][y] = owner;
        }
    }
    if (changed) figures_->boardChanges++;
    if (blue != game.blueCount || red != game.redCount)
        fail("the counts say Blue " + std::to_string(game.blueCount) + ", Red " +
             std::to_string(game.redCount) + " but the board holds " + std::to_string(blue) +
             " and " + std::to_string(red));
    if (game.selectionShown && !game.selectionActive)
        fail("the selection picture is shown without a selection");
    if (game.selectionActive) {
        if (game.selX < 0 || game.selX > 6 || game.selY < 0 || game.selY > 6)
            fail("the selection is off the board");
        if (board[game.selX][game.selY].owner != game.turn)
            fail("the selected cell " + std::to_string(game.selX) + "," +
                 std::to_string(game.selY) + " does not hold a piece of the side to move " +
                 std::to_string(game.turn));
    }

    pm::WindowManager* wm = pm::windowManager();
    if (!wm) return;
    checkScreen();
    int results = 0, notices = 0;
    const std::vector<HWND> shown = shownTopLevels();
    for (HWND top : shown) {
        const std::string title = windowText(wm->find(top));
        for (const char* t : kResultTitles) results += title == t;
        notices += title == kNoticeTitle;
    }
    if (results > 1) fail(std::to_string(results) + " result dialogs are open");
    if (notices > 1) fail(std::to_string(notices) + " computer-passes notices are open");
    noteDialogs();

    pm::Graphics& graphics = pm::Graphics::instance();
    if (graphics.spaces.size() != 0)
        fail(std::to_string(graphics.spaces.size()) +
             " presentation spaces are held while the program waits for input");

    // With only the main window up, the windows and pictures alive are always the same ones.
    const HWND main = frame();
    if (main == NULLHANDLE || shown.size() != 1 || shown[0] != main) return;
    long windows = 0;
    for (HWND top : wm->topLevelWindows()) windows += countTree(*wm, top);
    if (baselineWindows_ < 0) {
        baselineWindows_ = windows;
        baselineBitmaps_ = graphics.bitmaps.size();
        baselineRegions_ = graphics.regions.size();
        return;
    }
    if (windows != baselineWindows_)
        fail(std::to_string(windows) + " windows exist instead of " +
             std::to_string(baselineWindows_) + " with only the main window up");
    if (graphics.bitmaps.size() != baselineBitmaps_)
        fail(std::to_string(graphics.bitmaps.size()) + " bitmaps exist instead of " +
             std::to_string(baselineBitmaps_));
    if (graphics.regions.size() != baselineRegions_)
        fail(std::to_string(graphics.regions.size()) + " regions exist instead of " +
             std::to_string(baselineRegions_));
}

// The picture of every cell that lies wholly inside the client shows that cell: its piece, or
// the selection mark over the selected cell (drawn in the colours of the side to move).
void MonkeyPlayer::checkScreen() {
    const HWND c = client();
    if (c == NULLHANDLE || !pm::windowManager()->isVisible(c)) return;
    if (game.turn != SIDE_BLUE && game.turn != SIDE_RED) return; // still starting
    auto pixel = [&](int x, int yDown) {
        return driver_->pixel(c, x, game.clientHeight - 1 - yDown);
    };
    for (int x = 0; x < 7; x++) {
        for (int y = 0; y < 7; y++) {
            if (48 * x + 48 > game.clientWidth || 48 * y + 48 > game.clientHeight) continue;
            const uint32_t middle = pixel(48 * x + 24, 48 * y + 24);
            const uint32_t corner = pixel(48 * x + 5, 48 * y + 5);
            uint32_t wantMiddle, wantCorner;
            const char* what;
            if (game.selectionShown == 1 && x == game.selX && y == game.selY) {
                const bool blue = game.turn == SIDE_BLUE;
                wantMiddle = blue ? BLUE_BALL : 0xFF0000u;
                wantCorner = blue ? BLUE_MARK_GROUND : RED_MARK_GROUND;
                what = "the selection mark";
            } else if (board[x][y].owner == SIDE_BLUE) {
                wantMiddle = BLUE_BALL, wantCorner = BLUE_GROUND, what = "a Blue piece";
            } else if (board[x][y].owner == SIDE_RED) {
                wantMiddle = RED_DISC, wantCorner = RED_GROUND, what = "a Red piece";
            } else {
                wantMiddle = TILE_FACE, wantCorner = TILE_FACE, what = "an empty cell";
            }
            if (middle != wantMiddle || corner != wantCorner) {
                char colours[64];
                std::snprintf(colours, sizeof colours, "%06X/%06X", (unsigned)middle,
                              (unsigned)corner);
                fail("cell " + std::to_string(x) + "," + std::to_string(y) + " should show " +
                     what + " but shows " + colours + " (middle/corner) on the screen");
            }
        }
    }
}

void MonkeyPlayer::noteDialogs() {
    pm::WindowManager* wm = pm::windowManager();
    HWND top = driver_->topDialog();
    if (top == NULLHANDLE || seenDialogs_.count(top)) return;
    seenDialogs_.insert(top);
    const std::string title = windowText(wm->find(top));
    bool result = false;
    for (const char* t : kResultTitles) result |= title == t;
    if (result)
        figures_->resultDialogs++;
    else if (title == kNoticeTitle)
        figures_->notices++;
    else
        figures_->otherDialogs++;
}

// ---- Actions ----

void MonkeyPlayer::act() {
    // The user is in one of two moods for a stretch of actions: playing the game in earnest
    // (so that games reach their end), or doing anything at all.
    if (moodLeft_-- <= 0) {
        playing_ = chance(0.5);
        moodLeft_ = 100 + pick(500);
    }
    HWND dialog = driver_->topDialog();
    const double r = std::uniform_real_distribution<double>(0, 1)(random_);
    if (playing_) {
        if (dialog) {
            if (r < 0.55)
                clickDialogControl(dialog);
            else if (r < 0.80)
                pressKey(true);
            else if (r < 0.95)
                passTime();
            else
                moveDialog(dialog);
        } else if (game.clientWidth < 336 || game.clientHeight < 336) {
            // A player in earnest first makes the window big enough for the whole board.
            figures_->resizes++;
            log("resize frame to 548x394");
            driver_->resize(frame(), 548, 394);
        } else {
            if (r < 0.90)
                clickBoard();
            else if (r < 0.94) {
                log("F9");
                driver_->key(VK_F9);
            } else if (r < 0.97)
                passTime();
            else
                pressKey(false);
        }
        return;
    }
    if (dialog) {
        if (r < 0.30)
            clickDialogControl(dialog);
        else if (r < 0.50)
            pressKey(true);
        else if (r < 0.60)
            clickAnywhere();
        else if (r < 0.70)
            moveDialog(dialog);
        else if (r < 0.80)
            passTime();
        else if (r < 0.85)
            clickBoard();
        else if (r < 0.90)
            resizeFrame();
        else if (r < 0.95)
            changeFocus();
        else if (r < 0.97)
            closeSomething();
        else
            pressKey(true);
    } else {
        if (r < 0.35)
            clickBoard();
        else if (r < 0.55)
            clickAnywhere();
        else if (r < 0.80)
            pressKey(false);
        else if (r < 0.85)
            passTime();
        else if (r < 0.90)
            resizeFrame();
        else if (r < 0.95)
            changeFocus();
        else if (r < 0.96)
            closeSomething();
        else
            pressKey(false);
    }
}

void MonkeyPlayer::clickBoard() {
    HWND c = client();
    if (c == NULLHANDLE) return passTime();
    int column = pick(7), row = pick(7);
    // Mostly cells that make a move: a piece of the side to move, then a cell within reach.
    if (chance(0.8) && (game.turn == SIDE_BLUE || game.turn == SIDE_RED)) {
        std::vector<std::pair<int, int>> wanted;
        for (int x = 0; x < 7; x++) {
            for (int y = 0; y < 7; y++) {
                if (!game.selectionActive) {
                    if (board[x][y].owner == game.turn) wanted.push_back({x, y});
                } else if (board[x][y].owner == SIDE_NONE && std::abs(x - game.selX) <= 2 &&
                           std::abs(y - game.selY) <= 2) {
                    wanted.push_back({x, y});
                }
            }
        }
        if (!wanted.empty()) std::tie(column, row) = wanted[pick((int)wanted.size())];
    }
    const int x = 48 * column + pick(48);
    const int yUp = game.clientHeight - 1 - (48 * row + pick(48));
    log("click cell " + std::to_string(column) + "," + std::to_string(row));
    driver_->click(c, x, yUp);
}

void MonkeyPlayer::clickAnywhere() {
    const std::vector<HWND> shown = shownTopLevels();
    if (shown.empty()) return passTime();
    HWND target = shown[pick((int)shown.size())];
    pm::Window* w = pm::windowManager()->find(target);
    const int x = pick((int)w->cx + 10) - 5, y = pick((int)w->cy + 10) - 5;
    log("click " + std::to_string(x) + "," + std::to_string(y) + " in \"" + w->text + "\" of " +
        std::to_string(w->cx) + "x" + std::to_string(w->cy));
    driver_->click(target, x, y);
}

void MonkeyPlayer::clickDialogControl(HWND dialog) {
    pm::WindowManager* wm = pm::windowManager();
    std::vector<HWND> controls;
    std::vector<HWND> pending = {dialog};
    while (!pending.empty()) {
        pm::Window* w = wm->find(pending.back());
        pending.pop_back();
        if (!w) continue;
        for (HWND child : w->children) {
            if (wm->isVisible(child)) controls.push_back(child);
            pending.push_back(child);
        }
    }
    if (controls.empty()) return clickAnywhere();
    HWND control = controls[pick((int)controls.size())];
    pm::Window* c = wm->find(control);
    log("click control " + std::to_string(c->id) + " \"" + c->text + "\" of \"" +
        windowText(wm->find(dialog)) + "\"");
    driver_->click(control, pick(std::max<int>(1, c->cx)), pick(std::max<int>(1, c->cy)));
}

void MonkeyPlayer::pressKey(bool dialogOpen) {
    struct Key {
        ULONG vk;
        char character; // a character key when vk is 0
        ULONG modifiers;
        const char* name;
        int weight;
    };
    static const Key keys[] = {
        {VK_F1, 0, 0, "F1", 3},
        {VK_F2, 0, 0, "F2", 1},
        {VK_F9, 0, 0, "F9", 4},
        {0, 'o', KC_ALT, "Alt+O", 3},
        {VK_F10, 0, 0, "F10", 2},
        {VK_ALT, 0, 0, "Alt", 2},
        {0, 'f', KC_ALT, "Alt+F", 2},
        {0, 'g', KC_ALT, "Alt+G", 2},
        {0, 'h', KC_ALT, "Alt+H", 2},
        {VK_TAB, 0, 0, "Tab", 5},
        {VK_TAB, 0, KC_SHIFT, "Shift+Tab", 3},
        {VK_BACKTAB, 0, KC_SHIFT, "Backtab", 1},
        {VK_ENTER, 0, 0, "Enter", 5},
        {VK_NEWLINE, 0, 0, "Return", 2},
        {VK_ESC, 0, 0, "Esc", 4},
        {VK_SPACE, 0, 0, "Space", 5},
        {VK_UP, 0, 0, "Up", 2},
        {VK_DOWN, 0, 0, "Down", 2},
        {VK_LEFT, 0, 0, "Left", 2},
        {VK_RIGHT, 0, 0, "Right", 2},
        {0, 'n', 0, "n", 1},
        {0, 'p', 0, "p", 1},
        {0, 'q', 0, "q", 1},
        {0, 'i', 0, "i", 1},
        {0, 'a', 0, "a", 1},
        {0, 'o', 0, "o", 1},
        {VK_F3, 0, 0, "F3", 1},
        {VK_F12, 0, 0, "F12", 1},
        {VK_F4, 0, KC_ALT, "Alt+F4", 1},
        {VK_F4, 0, 0, "F4", 1},
    };
    int total = 0;
    for (const Key& k : keys) total += (k.vk == VK_F4 && k.modifiers) ? 0 : k.weight;
    // Alt+F4 ends the program: kept rare, so that games run long enough to end.
    if (chance(dialogOpen ? 0.002 : 0.004)) {
        log("Alt+F4");
        driver_->key(VK_F4, KC_ALT);
        return;
    }
    int at = pick(total);
    for (const Key& k : keys) {
        if (k.vk == VK_F4 && k.modifiers) continue;
        if (at < k.weight) {
            log(std::string("key ") + k.name);
            if (k.vk)
                driver_->key(k.vk, k.modifiers);
            else
                driver_->typeChar(k.character, k.modifiers);
            return;
        }
        at -= k.weight;
    }
}

void MonkeyPlayer::moveDialog(HWND dialog) {
    const int dx = pick(1200) - 600, dy = pick(900) - 450;
    log("move dialog by " + std::to_string(dx) + "," + std::to_string(dy));
    driver_->moveWindow(dialog, dx, dy);
}

void MonkeyPlayer::resizeFrame() {
    HWND f = frame();
    if (f == NULLHANDLE) return passTime();
    int w, h;
    const int kind = pick(10);
    if (kind < 2) {
        w = pick(80);
        h = pick(80);
    } // tiny, to nothing
    else if (kind < 9) {
        w = 200 + pick(700);
        h = 150 + pick(550);
    } // ordinary
    else {
        w = 1200 + pick(1800);
        h = 900 + pick(1300);
    } // huge
    figures_->resizes++;
    log("resize frame to " + std::to_string(w) + "x" + std::to_string(h));
    driver_->resize(f, w, h);
}

void MonkeyPlayer::changeFocus() {
    pm::WindowManager* wm = pm::windowManager();
    std::vector<HWND> candidates;
    for (HWND top : shownTopLevels()) {
        candidates.push_back(top);
        if (pm::Window* w = wm->find(top))
            for (HWND child : w->children) candidates.push_back(child);
    }
    if (candidates.empty()) return passTime();
    HWND target = candidates[pick((int)candidates.size())];
    log("focus \"" + windowText(wm->find(target)) + "\"");
    driver_->focusWindow(target);
}

void MonkeyPlayer::passTime() {
    const uint32_t ms = (uint32_t)pick(2500);
    log("wait " + std::to_string(ms) + " ms");
    driver_->advance(ms);
}

void MonkeyPlayer::closeSomething() {
    const std::vector<HWND> shown = shownTopLevels();
    if (shown.empty()) return passTime();
    HWND target = shown[pick((int)shown.size())];
    // Closing the main window ends the program: kept rarer than closing a dialog.
    if (target == frame() && !chance(0.2)) return passTime();
    log("close \"" + windowText(pm::windowManager()->find(target)) + "\"");
    driver_->close(target);
}
