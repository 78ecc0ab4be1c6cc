// The whole game on the headless back end: a fresh working directory per test, the program's
// state back at zero, and helpers to look at the main window and its board.
#pragma once

#include "testing/headless_driver.h"
#include "win/window_manager.h"
#include "core/board.h"
#include "pm.h"
#include "resources/ids.h"
#include "tests/support/message_sequence.h"
#include "ui/mainwnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Colours of the board pictures at the probe points the tests use.
#define TILE_FACE 0xA0A0A4u        // middle of an empty tile
#define TILE_LIGHT_EDGE 0xC0C0C0u  // top-left corner of a tile
#define TILE_DARK_EDGE 0x808080u   // bottom-right corner of a tile
#define BLUE_BALL 0x0000FFu        // middle of a Blue piece
#define BLUE_GROUND 0xD5DBFFu      // corner of a Blue piece
#define RED_DISC 0xFF4900u         // middle of a Red piece
#define RED_GROUND 0xFFDBFFu       // corner of a Red piece
#define BLUE_MARK_GROUND 0xFF0000u // corner of the selection mark while Blue is to move
#define RED_MARK_GROUND 0x0000FFu  // corner of the selection mark while Red is to move
#define PANEL_GREY 0xCCCCCCu

// What a cell shows, judged from its middle and a corner of its piece area.
enum class CellLook { Empty, Blue, Red, BlueMark, RedMark, Other };
const char* lookName(CellLook look);

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The profile in the test's working directory, before or after a run.
    void setProfile(const char* application, const char* key, const char* value);
    // The stored value, or "<missing>".
    std::string profileValue(const char* application, const char* key);
    // Starts without the warning dialog; one or two players; Red first or not.
    void presetSettings(int players, bool redFirst = false, int level = 0);

    // The first step of every run: the splash's two ticks pass.
    void passSplash();
    // Adds a step to the script.
    void then(pm::HeadlessDriver::Step step) { driver().then(std::move(step)); }
    // Runs the program with the script; the run must end cleanly with 0.
    void runGame();
    // A new start of the program in the same working directory: a new script, and the
    // program's variables back at zero as in a new process.
    void restartProgram();
    pm::HeadlessDriver& driver() const { return *driver_; }

    // ---- Inside steps ----
    HWND frame() const;
    HWND client() const;
    // Client pixel counted from the client's top-left corner, x to the right, y down.
    uint32_t clientPixel(int x, int yDown) const;
    // The pixel at (dx, dy) from the top-left corner of board cell (column, row).
    uint32_t cellPixel(int column, int row, int dx, int dy) const {
        return clientPixel(48 * column + dx, 48 * row + dy);
    }
    CellLook cellLook(int column, int row) const;
    // Clicks client pixel (x, yDown) counted from the top-left corner.
    void clickClient(int x, int yDown);
    void clickCell(int column, int row) { clickClient(48 * column + 24, 48 * row + 24); }
    // Paints a colour over the whole client picture, so that a later paint shows what it drew.
    void paintOverClient(uint32_t colour);
    // The title of the topmost dialog, or "<none>".
    std::string topDialogTitle() const;
    // Sets up a position: seven rows of seven characters, 'B' Blue, 'R' Red, '.' empty; the
    // counts follow the board, every cell is dirty and a repaint is asked for.
    void setPosition(const char* const rows[7]);
    // Expects the panel line drawn at H - factor * M to be exactly this text in this colour,
    // pixel for pixel, as the platform draws it (opaque on pale grey).
    void expectPanelText(double factor, const char* text, LONG colour) const;
    // Records every message a window procedure receives from now on.
    void spyOnMessages(pm::MessageSpy spy);
    // Logs every message from now on into recorded(), in the form that spy::sequenceIs and
    // spy::containsInOrder compare against a table (the platform tests' matcher).
    void recordMessages();
    const std::vector<spy::Entry>& recorded() const { return recorded_; }

private:
    std::unique_ptr<pm::HeadlessDriver> driver_;
    std::vector<spy::Entry> recorded_;
    std::string oldDirectory_;
    std::string directory_;
};
