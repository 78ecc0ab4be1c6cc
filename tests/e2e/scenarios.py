#!/usr/bin/env python3
# The real zarp2 in real windows on Xvfb, played with xdotool and checked by pixel probes; one scenario a run.
"""Usage: scenarios.py --exe PATH --scenario NAME [--artifacts DIR] [--screenshots DIR]
       scenarios.py --list

Each scenario starts its own X server and works in a fresh, empty working directory. It plays
the game only from outside, with the mouse and the keyboard, and checks what the screen shows:
cells of the board, the colour of the turn line, the marks of check boxes and radio buttons, the
faces of buttons, which windows are open, and the settings file the game writes.
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xharness import Failure, Session, check, close_to, wait_until  # noqa: E402
from zarp2_screen import (START, Dialog, MainWindow, count_pieces, is_crisp,  # noqa: E402
                          visible_windows)
import desktop_scenarios  # noqa: E402
import game_tables  # noqa: E402
from desktop_scenarios import DESKTOP_SCENARIOS  # noqa: E402

# Dialog layouts in dialog units: (x, y, width, height) from the dialog's lower-left corner, as
# the templates give them; use_layout fills them in from the build's game_tables.json.
def use_layout(tables):
    warning, options = tables.dialog("IDD_WARNING"), tables.dialog("IDD_OPTIONS")
    about, instructions = tables.dialog("IDD_ABOUT"), tables.dialog("IDD_INSTRUCTIONS")
    winner, splash = tables.dialog("IDD_BLUE_WINS"), tables.dialog("IDD_SPLASH")
    levels = tables.strength_rects()
    globals().update(
        WARNING_WIDTH=warning.width,
        WARNING_CHECK=warning.rect("IDC_DISABLE_WARNING"),
        WARNING_OK=warning.rect("DID_OK"),
        OPTIONS_WIDTH=options.width,
        RED_FIRST=options.rect("IDC_RED_FIRST"),
        OPTIONS_OK=options.rect("DID_OK"),
        OPTIONS_CANCEL=options.rect("DID_CANCEL"),
        TWO_PLAYERS=options.rect("IDC_TWO_PLAYERS"),
        ONE_PLAYER=options.rect("IDC_ONE_PLAYER"),
        LEVELS=levels,
        BEGINNER=levels[0],
        INTERMEDIATE=levels[1],
        EXPERT=levels[2],
        IMPOSSIBLE=levels[-1],
        ABOUT_WIDTH=about.width,
        ABOUT_OK=about.rect("DID_OK"),
        INSTRUCTIONS_WIDTH=instructions.width,
        INSTRUCTIONS_OK=instructions.rect("DID_OK"),
        WINNER_WIDTH=winner.width,
        WINNER_NEW_GAME=winner.rect("IDC_NEW_GAME"),
        WINNER_QUIT=winner.rect("IDC_QUIT"),
        WINNER_PICTURE=winner.rect_of_class("#5"),
        SPLASH_WIDTH=splash.width,
        SPLASH_PICTURE=splash.rect_of_class("#5"),
        STRENGTH_NAMES=[s["name"] for s in tables.strengths],
    )
    desktop_scenarios.use_layout(tables)


NO_WARNING = {"Preferences": {"Disable warning": "1"}}

SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


# ---------------------------------------------------------------------------------------------
# Steps shared by the scenarios


def quit_with_alt_f4(game):
    game.server.key("alt+F4")
    status = game.wait_exit()
    check(status == 0, "Alt+F4 ended the game with status %r, not 0:\n%s" % (status, game.output()))
    check(not game.server.windows("Zarp/2"), "the main window is still on the screen after the game ended")


def dismiss_warning(game):
    warning = Dialog(game, "Warning", WARNING_WIDTH)
    warning.click(WARNING_OK)
    warning.wait_closed()


def options_profile(game):
    return game.profile().get("Options", {})


def marks_of(dialog, controls):
    shot = dialog.server.screenshot()
    return [dialog.mark(c, shot) for c in controls]


def checked_one(dialog, controls, what):
    """The index of the one control of the set whose mark is clearly the darkest."""
    def single():
        marks = marks_of(dialog, controls)
        best = max(marks)
        darkest = [i for i, m in enumerate(marks) if m == best]
        if len(darkest) == 1 and all(m < best - 4 for i, m in enumerate(marks) if i != darkest[0]):
            return (darkest[0],)
        return None
    return wait_until(what, single)[0]


def press_and_hold(dialog, control, what):
    """Holds the mouse button down on a push button until its face shows it pressed. The pressed
    face proves the dialog is still there and handled everything typed before the press."""
    before = dialog.face(control)
    x, y, width, height = control
    dialog.server.press(*dialog.point(x + width / 2, y + height / 2))
    wait_until(what, lambda: dialog.face(control) != before)


def wait_for_dark(server, rect, step, least, what):
    """Waits until at least `least` pixels of rect (one probe per logical pixel) are dark, as
    text is; answers that screenshot."""
    def dark_pixels():
        shot = server.screenshot()
        n = sum(1 for y in range(rect.y, rect.y + rect.height, step)
                for x in range(rect.x, rect.x + rect.width, step) if sum(shot.at(x, y)) < 180)
        return shot if n >= least else None
    return wait_until(what, dark_pixels)


def wait_for_text(dialog, area, what, least=100):
    """Waits until the dialog shows dark text in the area (dialog units): it has been drawn."""
    return wait_for_dark(dialog.server, dialog.rect(*area), dialog.s, least, what)


def save_window(server, rect, directory, name):
    if directory:
        os.makedirs(directory, exist_ok=True)
        server.screenshot().crop(rect).save_png(os.path.join(directory, name))


def splash_window(game):
    """The untitled window that opens first: the splash picture."""
    def find():
        check(game.running(), "the game ended before its splash showed:\n" + game.output())
        found = [g for name, g in visible_windows(game) if name == ""]
        return found[0] if len(found) == 1 else None
    return wait_until("the splash picture", find)


# ---------------------------------------------------------------------------------------------
# Start-up


@scenario
def startup_splash_then_warning(session, options):
    game = session.start()
    splash = splash_window(game)
    # The picture fills the splash: light grey face inside a raised white edge, a red hand and
    # a blue piece.
    picture = Dialog(game, "", SPLASH_WIDTH, geometry=splash)
    area = picture.rect(*SPLASH_PICTURE)
    seen = {}

    def splash_drawn():
        shot = session.server.screenshot()
        seen.update(grey=shot.count(area, (192, 192, 192), 8) > area.width * area.height // 4,
                    edge=shot.count(area, (255, 255, 255), 8) > area.width,
                    hand=shot.count(area, (255, 0, 0), 40) > 500,
                    piece=shot.count(area, (0, 0, 255), 60) > 200)
        return all(seen.values())
    try:
        wait_until("the splash picture", splash_drawn)
    except Failure:
        raise Failure("the splash picture is not complete: %r" % seen)
    # One look at all the game's windows: while the splash is up, nothing else is.
    titles = [name for name, g in visible_windows(game)]
    if "" in titles:
        check(titles == [""], "other windows are open together with the splash: %r" % titles)

    warning = Dialog(game, "Warning", WARNING_WIDTH)
    shown_after = time.monotonic() - game.started
    # Two ticks of its 2000 ms timer: never sooner than 4 s after the program started.
    check(shown_after >= 3.9, "the splash closed %.1f s after the start, before its second tick" % shown_after)
    titles = [name for name, g in visible_windows(game)]
    if "Warning" in titles:
        check(titles == ["Warning"], "other windows are open together with the warning: %r" % titles)
    wait_for_text(warning, (21, 63, 251, 32), "the warning's text", least=300)
    save_window(session.server, warning.geometry, options.artifacts, "warning.png")

    # The focus is on OK: Enter takes the warning away and the game starts.
    session.server.key("Return")
    warning.wait_closed()
    main = MainWindow(game)
    main.wait_for(START, "B", "at the start")
    check(game.profile().get("Preferences", {}).get("Disable warning") == "0",
          "OK with the box clear stores \"Disable warning\" = 0: %r" % game.profile())
    quit_with_alt_f4(game)


def warning_box(session, toggles, stored, shown_next_time):
    game = session.start()
    warning = Dialog(game, "Warning", WARNING_WIDTH)
    clear = warning.mark(WARNING_CHECK)
    for i in range(toggles):
        warning.click(WARNING_CHECK)
        if i % 2 == 0:
            warning.wait_mark(WARNING_CHECK, clear + 4, "the check mark after click %d" % (i + 1))
        else:
            warning.wait_unmarked(WARNING_CHECK, clear, "the box to clear after click %d" % (i + 1))
    check(not game.profile(), "the warning wrote the settings before OK: %r" % game.profile())
    warning.click(WARNING_OK)
    warning.wait_closed()
    main = MainWindow(game)
    main.wait_for(START, "B", "after the warning")
    value = game.profile().get("Preferences", {}).get("Disable warning")
    check(value == stored, "\"Disable warning\" is %r after %d clicks on the box, not %r" % (value, toggles, stored))
    quit_with_alt_f4(game)

    # The next start in the same directory.
    again = session.start()
    if shown_next_time:
        Dialog(again, "Warning", WARNING_WIDTH)
        dismiss_warning(again)
    else:
        def main_without_warning():
            check(not session.server.windows("Warning"), "the warning opened although it was disabled")
            return session.server.windows("Zarp/2")
        wait_until("the main window", main_without_warning)
    MainWindow(again).wait_for(START, "B", "at the second start")
    quit_with_alt_f4(again)


@scenario
def warning_disabled_by_its_box(session, options):
    warning_box(session, toggles=1, stored="1", shown_next_time=False)


@scenario
def warning_box_checked_twice_stays_on(session, options):
    warning_box(session, toggles=2, stored="0", shown_next_time=True)


# ---------------------------------------------------------------------------------------------
# Playing


@scenario
def two_player_game_by_clicks(session, options):
    game = session.start(profile=NO_WARNING)
    main = MainWindow(game)
    main.wait_for(START, "B", "at the start")

    main.click_cell(0, 0)
    main.wait_for(["b.....R"] + START[1:], "B", "with Blue's corner selected")
    main.click_cell(1, 1)  # clone
    after_clone = ["B.....R", ".B.....", ".......", ".......", ".......", ".......", "R.....B"]
    main.wait_for(after_clone, "R", "after Blue's clone")

    main.click_cell(6, 0)
    main.wait_for(["B.....r"] + after_clone[1:], "R", "with Red's corner selected")
    main.click_cell(6, 0)  # the same piece again lets go of it
    main.wait_for(after_clone, "R", "after Red let go")

    main.click_cell(6, 0)
    main.click_cell(4, 2)  # jump
    after_jump = ["B......", ".B.....", "....R..", ".......", ".......", ".......", "R.....B"]
    main.wait_for(after_jump, "B", "after Red's jump")

    # A selected piece stays selected through clicks that do nothing: out of reach, on the panel,
    # below the board.
    main.click_cell(1, 1)
    selected = ["B......", ".b.....", "....R..", ".......", ".......", ".......", "R.....B"]
    main.wait_for(selected, "B", "with Blue's clone selected")
    main.click_cell(5, 5)
    main.click_client(420, 200)
    main.click_client(100, 341)
    main.click_cell(0, 0)  # another own piece does not take over the selection
    main.wait_for(selected, "B", "after clicks that do nothing")
    save_window(session.server, main.geometry, options.screenshots, "board.png")

    # F9 passes, and the selection goes with the turn.
    session.server.key("F9")
    main.wait_for(after_jump, "R", "after Blue passed")
    session.server.key("F9")
    main.wait_for(after_jump, "B", "after Red passed")

    # A jump next to a Red piece turns it Blue.
    main.click_cell(1, 1)
    main.click_cell(3, 1)
    converted = ["B......", "...B...", "....B..", ".......", ".......", ".......", "R.....B"]
    main.wait_for(converted, "R", "after Blue's jump took a Red piece")
    quit_with_alt_f4(game)


@scenario
def one_player_game_computer_answers(session, options):
    game = session.start(profile={"Options": {"Number": "1", "Level": "0", "Who's first": "0"},
                                  "Preferences": {"Disable warning": "1"}})
    main = MainWindow(game)
    main.wait_for(START, "B", "at the start")
    main.click_cell(0, 0)
    main.click_cell(1, 0)

    # Red answers by itself: far from Blue, the best it can do is a clone beside one of its pieces.
    def red_answered():
        shot = session.server.screenshot()
        board = main.read_board(shot)
        if main.read_turn(shot) == "B" and count_pieces(board, "R") == 3:
            return board
        return None
    board = wait_until("the computer's answer", red_answered)
    check(board[0][:2] == "BB" and board[6][6] == "B" and count_pieces(board, "B") == 3,
          "the computer's answer changed Blue's pieces:\n  " + "\n  ".join(board))
    new = [(x, y) for y in range(7) for x in range(7)
           if board[y][x] == "R" and (x, y) not in ((6, 0), (0, 6))]
    check(len(new) == 1 and any(max(abs(new[0][0] - cx), abs(new[0][1] - cy)) == 1
                                for cx, cy in ((6, 0), (0, 6))) and board[0][6] == "R" and board[6][0] == "R",
          "the computer did not clone beside one of its corners:\n  " + "\n  ".join(board))

    # When Blue passes, the computer moves again.
    session.server.key("F9")
    def answered_again():
        shot = session.server.screenshot()
        b = main.read_board(shot)
        return b if main.read_turn(shot) == "B" and count_pieces(b, "R") == 4 else None
    board = wait_until("the computer's answer to the pass", answered_again)
    check(count_pieces(board, "B") == 3, "the computer's second answer took Blue pieces")
    quit_with_alt_f4(game)


@scenario
def full_game_then_new_game(session, options):
    finish_game(session, options, WINNER_NEW_GAME)


@scenario
def full_game_then_quit(session, options):
    finish_game(session, options, WINNER_QUIT)


def finish_game(session, options, button):
    game = session.start(profile=NO_WARNING)
    main = MainWindow(game)
    main.wait_for(START, "B", "at the start")
    start_panel = main.panel(session.server.screenshot())
    board = [list(row) for row in START]

    def blue_moves(source, target, taken=()):
        main.click_cell(*source)
        main.click_cell(*target)
        clone = max(abs(source[0] - target[0]), abs(source[1] - target[1])) == 1
        if not clone:
            board[source[1]][source[0]] = "."
        board[target[1]][target[0]] = "B"
        for x, y in taken:
            board[y][x] = "B"
        return ["".join(row) for row in board]

    # Blue walks down both edges onto Red's corners while Red passes.
    moves = [((0, 0), (0, 2), ()), ((0, 2), (0, 4), ()), ((0, 4), (0, 5), ((0, 6),)),
             ((6, 6), (6, 4), ()), ((6, 4), (6, 2), ())]
    for source, target, taken in moves:
        expected = blue_moves(source, target, taken)
        main.wait_for(expected, "R", "after Blue's move to %r" % (target,))
        session.server.key("F9")
        main.wait_for(expected, "B", "after Red passed")
    blue_moves((6, 2), (6, 1), ((6, 0),))

    winner = Dialog(game, "Blue Wins!!!!!!", WINNER_WIDTH)
    shot = session.server.screenshot()
    picture = winner.rect(*WINNER_PICTURE)
    check(shot.count(picture, (0, 0, 255), 60) > 200, "the winner dialog shows no blue picture")
    check(not session.server.windows("Red Wins!!!!!!") and not session.server.windows("Nobody Wins :("),
          "another winner dialog is open as well")
    save_window(session.server, winner.geometry, options.artifacts, "blue-wins.png")

    winner.click(button)
    if button == WINNER_QUIT:
        status = game.wait_exit()
        check(status == 0, "Quit in the winner dialog ended the game with status %r" % status)
        return
    winner.wait_closed()
    main.wait_for(START, "B", "after New Game")
    wait_until("the panel of a new game (turn, 02 and 02)",
               lambda: main.panel(session.server.screenshot()) == start_panel)
    check(not session.server.windows("Blue Wins!!!!!!"), "a second winner dialog opened")
    quit_with_alt_f4(game)


@scenario
def one_player_games_at_each_strength(session, options):
    """Blue plays greedily against the computer at each strength until a winner dialog opens,
    whose title must match the pieces on the board; New Game then shows the start board."""
    notice_title = "No More Moves"
    titles = {"B": "Blue Wins!!!!!!", "R": "Red Wins!!!!!!", "=": "Nobody Wins :("}
    for level in (str(i) for i in range(len(LEVELS))):
        game = session.start(profile={"Options": {"Number": "1", "Level": level, "Who's first": "0"},
                                      "Preferences": {"Disable warning": "1"}})
        main = MainWindow(game)
        main.wait_for(START, "B", "at the start")
        winner_title = None
        for _ in range(80):
            # Blue to move with a whole board on the screen, or the game is over.
            def settled():
                open_winners = [t for t in titles.values() if session.server.windows(t)]
                if open_winners:
                    return ("over", open_winners)
                if session.server.windows(notice_title):
                    session.server.key("Return")
                    return None
                shot = session.server.screenshot()
                board = main.read_board(shot)
                if main.read_turn(shot) == "B" and "?" not in "".join(board):
                    return ("move", board)
                return None
            state, value = wait_until("Blue's turn or a winner at level %s" % level, settled)
            if state == "over":
                check(len(value) == 1, "more than one winner dialog is open: %r" % value)
                winner_title = value[0]
                break
            board = value
            move = greedy_blue_move(board)
            if move is None:
                session.server.key("F9")
                wait_until("the computer's answer to Blue's pass",
                           lambda: main.read_turn(session.server.screenshot()) != "B"
                           or any(session.server.windows(t) for t in titles.values())
                           or main.read_board(session.server.screenshot()) != board)
                continue
            (sx, sy), (tx, ty) = move
            main.click_cell(sx, sy)
            main.click_cell(tx, ty)
            # The computer may answer before the screen is read, so any new board without a
            # selection mark shows that the move was played.
            def moved():
                seen = "".join(main.read_board(session.server.screenshot()))
                return (seen != "".join(board) and "b" not in seen and "?" not in seen) or \
                    any(session.server.windows(t) for t in titles.values())
            wait_until("Blue's move to (%d, %d) at level %s" % (tx, ty, level), moved)
        check(winner_title is not None, "no winner dialog after 80 Blue moves at level %s" % level)
        # The dialog covers part of the board: move it aside (the board then redraws in full)
        # and read the final position.
        dialog_window = session.server.windows(winner_title)[0]
        session.server.xdotool("windowmove", dialog_window, 1300, 600)

        def final_board():
            seen = main.read_board(session.server.screenshot())
            return seen if "?" not in "".join(seen) else None
        final = wait_until("the final board beside the winner dialog", final_board)
        blue, red = count_pieces(final, "Bb"), count_pieces(final, "Rr")
        expected = titles["B" if blue > red else "R" if red > blue else "="]
        check(winner_title == expected, "level %s: %r opened for Blue %d, Red %d" %
              (level, winner_title, blue, red))
        check(blue + red == 49 or blue == 0 or red == 0,
              "level %s: a winner dialog on a board that is not over (Blue %d, Red %d)" % (level, blue, red))
        winner = Dialog(game, winner_title, WINNER_WIDTH)
        winner.click(WINNER_NEW_GAME)
        winner.wait_closed()
        main.wait_for(START, "B", "after New Game at level %s" % level)
        quit_with_alt_f4(game)


def greedy_blue_move(board):
    """The Blue move that leaves Blue the most pieces at once (clones first), or None."""
    best, best_gain = None, -1
    for y in range(7):
        for x in range(7):
            if board[y][x] not in "Bb":
                continue
            for ty in range(max(0, y - 2), min(7, y + 3)):
                for tx in range(max(0, x - 2), min(7, x + 3)):
                    if board[ty][tx] != ".":
                        continue
                    clone = max(abs(tx - x), abs(ty - y)) == 1
                    taken = sum(1 for ny in range(max(0, ty - 1), min(7, ty + 2))
                                for nx in range(max(0, tx - 1), min(7, tx + 2))
                                if board[ny][nx] in "Rr")
                    gain = taken + (1 if clone else 0)
                    if gain > best_gain:
                        best, best_gain = ((x, y), (tx, ty)), gain
    return best


# ---------------------------------------------------------------------------------------------
# Dialogs


@scenario
def player_options_saved(session, options):
    game = session.start(profile=NO_WARNING)
    main = MainWindow(game)
    main.wait_for(START, "B", "at the start")
    session.server.key("alt+o")
    dialog = Dialog(game, "Player Options", OPTIONS_WIDTH)
    check(checked_one(dialog, [ONE_PLAYER, TWO_PLAYERS], "the player count") == 1,
          "a new profile is not a two-player game")
    check(checked_one(dialog, LEVELS, "the level") == 0, "a new profile's level is not Beginner")
    red_clear = dialog.mark(RED_FIRST)

    dialog.click(ONE_PLAYER)
    wait_until("One Player to take the mark",
               lambda: checked_one(dialog, [ONE_PLAYER, TWO_PLAYERS], "the player count") == 0)
    dialog.click(EXPERT)
    wait_until("Expert to take the mark", lambda: checked_one(dialog, LEVELS, "the level") == 2)
    dialog.click(RED_FIRST)
    dialog.wait_mark(RED_FIRST, red_clear + 4, "the mark of \"Red makes first move\"")
    save_window(session.server, dialog.geometry, options.screenshots, "player-options.png")
    check(not options_profile(game), "the options were saved before OK: %r" % game.profile())

    dialog.click(OPTIONS_OK)
    dialog.wait_closed()
    wait_until("the options in zarp2.ini",
               lambda: options_profile(game) == {"Who's first": "1", "Level": "2", "Number": "1"})
    check(game.profile().get("Preferences", {}).get("Disable warning") == "1",
          "saving the options lost the warning preference: %r" % game.profile())

    # They apply: a new game starts with Red, and the computer moves for it at once.
    session.server.key("F2")
    def computer_moved_first():
        shot = session.server.screenshot()
        board = main.read_board(shot)
        return main.read_turn(shot) == "B" and count_pieces(board, "R") == 3 and count_pieces(board, "B") == 2
    wait_until("the computer's first move in the new game", computer_moved_first)

    # Cancel keeps everything as it was.
    saved = open(os.path.join(session.workdir, "zarp2.ini"), "rb").read()
    session.server.key("alt+o")
    dialog = Dialog(game, "Player Options", OPTIONS_WIDTH)
    check(checked_one(dialog, [ONE_PLAYER, TWO_PLAYERS], "the player count") == 0,
          "the dialog does not show the one-player game just chosen")
    check(checked_one(dialog, LEVELS, "the level") == 2, "the dialog does not show Expert")
    dialog.click(TWO_PLAYERS)
    wait_until("Two Players to take the mark",
               lambda: checked_one(dialog, [ONE_PLAYER, TWO_PLAYERS], "the player count") == 1)
    dialog.click(OPTIONS_CANCEL)
    dialog.wait_closed()
    session.server.key("alt+o")
    dialog = Dialog(game, "Player Options", OPTIONS_WIDTH)
    check(checked_one(dialog, [ONE_PLAYER, TWO_PLAYERS], "the player count") == 0,
          "Cancel kept the change to two players")
    check(open(os.path.join(session.workdir, "zarp2.ini"), "rb").read() == saved, "Cancel changed zarp2.ini")
    session.server.key("Escape")
    dialog.wait_closed()
    quit_with_alt_f4(game)


def message_dialog_stays_on_escape(session, dialog, ok):
    """Esc leaves the dialog open; its OK button closes it."""
    session.server.key("Escape")
    press_and_hold(dialog, ok, "the OK button of %r to show pressed" % dialog.title)
    check(session.server.windows(dialog.title), "Esc closed %r" % dialog.title)
    session.server.release()
    dialog.wait_closed()


@scenario
def about_and_instructions(session, options):
    game = session.start(profile=NO_WARNING)
    main = MainWindow(game)
    main.wait_for(START, "B", "at the start")

    session.server.key("F1")
    about = Dialog(game, "About...", ABOUT_WIDTH)
    shot = session.server.screenshot()
    check(shot.count(about.rect(50, 184, 164, 16), (0, 0, 0), 60) > 40, "the About box shows no title line")
    message_dialog_stays_on_escape(session, about, ABOUT_OK)
    main.wait_for(START, "B", "after About closed")

    # Help > Instructions..., by the mouse.
    pull_down = main.open_menu(2, "Help")
    session.server.click(pull_down.x + pull_down.width // 3, pull_down.y + pull_down.height // 4)
    instructions = Dialog(game, "Instructions", INSTRUCTIONS_WIDTH)
    check(not session.server.windows("Help"), "the Help menu stayed open under the dialog")
    shot = session.server.screenshot()
    check(shot.count(instructions.rect(24, 169, 244, 19), (0, 0, 0), 60) > 100,
          "the Instructions show no first line")
    save_window(session.server, instructions.geometry, options.artifacts, "instructions.png")
    message_dialog_stays_on_escape(session, instructions, INSTRUCTIONS_OK)

    # Enter presses OK as well.
    session.server.key("F1")
    about = Dialog(game, "About...", ABOUT_WIDTH)
    session.server.key("Return")
    about.wait_closed()
    main.wait_for(START, "B", "after the dialogs")
    quit_with_alt_f4(game)


@scenario
def quit_from_the_file_menu(session, options):
    game = session.start(profile=NO_WARNING)
    main = MainWindow(game)
    main.wait_for(START, "B", "at the start")
    pull_down = main.open_menu(0, "File")
    # Its rows: New Game, a separator, Quit; the last row is Quit.
    session.server.click(pull_down.x + pull_down.width // 3, pull_down.y + pull_down.height * 5 // 6)
    status = game.wait_exit()
    check(status == 0, "File > Quit ended the game with status %r" % status)


# ---------------------------------------------------------------------------------------------
# A 4K screen at 192 dpi


@scenario
def high_dpi_screen(session, options):
    game = session.start()
    splash = splash_window(game)
    picture = Dialog(game, "", SPLASH_WIDTH, geometry=splash)
    check(picture.s == 2, "the splash is drawn at %dx on a 192 dpi 3840 x 2160 screen, not 2x" % picture.s)
    shot = wait_for_text(picture, SPLASH_PICTURE, "the splash picture at 2x", least=2000)
    check(picture.crisp(shot), "the splash is not drawn pixel for pixel at 2x")
    warning = Dialog(game, "Warning", WARNING_WIDTH)
    check(warning.s == 2, "the warning is drawn at %dx on a 192 dpi 3840 x 2160 screen, not 2x" % warning.s)
    shot = wait_for_text(warning, (21, 63, 251, 32), "the warning's text at 2x")
    check(warning.crisp(shot), "the warning is not drawn pixel for pixel at 2x")
    clear = warning.mark(WARNING_CHECK)
    warning.click(WARNING_CHECK)
    warning.wait_mark(WARNING_CHECK, clear + 4, "the check mark at 2x")
    warning.click(WARNING_OK)
    warning.wait_closed()
    check(game.profile().get("Preferences", {}).get("Disable warning") == "1",
          "the click on the box at 2x did not reach it: %r" % game.profile())

    main = MainWindow(game)
    check(main.s == 2, "the main window is drawn at %dx, not 2x" % main.s)
    main.wait_for(START, "B", "at the start, at 2x")
    shot = session.server.screenshot()
    check(is_crisp(shot, main.geometry, 2), "the main window is not drawn pixel for pixel at 2x")
    g = main.geometry
    check(g.x + g.width <= 3840 and g.y + g.height <= 2160 and g.x >= 0 and g.y >= 0,
          "the main window %r is not wholly on the screen" % g)

    # Clicks on the outermost screen pixels of a cell land in that cell.
    session.server.click(*main.client_pixel(47, 47, last=True))
    main.wait_for(["b.....R"] + START[1:], "B", "after a click on the last pixel of the corner cell")
    session.server.click(*main.client_pixel(48, 48))
    cloned = ["B.....R", ".B.....", ".......", ".......", ".......", ".......", "R.....B"]
    main.wait_for(cloned, "R", "after a click on the first pixel of cell (1, 1)")
    main.click_cell(6, 0)
    main.wait_for(["B.....r"] + cloned[1:], "R", "with Red's corner selected at 2x")

    session.server.key("alt+o")
    dialog = Dialog(game, "Player Options", OPTIONS_WIDTH)
    check(dialog.s == 2, "Player Options is drawn at %dx, not 2x" % dialog.s)
    shot = wait_for_text(dialog, ONE_PLAYER, "the text of One Player at 2x", least=30)
    check(dialog.crisp(shot), "Player Options is not drawn pixel for pixel at 2x")
    dialog.click(ONE_PLAYER)
    wait_until("One Player to take the mark at 2x",
               lambda: checked_one(dialog, [ONE_PLAYER, TWO_PLAYERS], "the player count") == 0)
    dialog.click(IMPOSSIBLE)
    wait_until("Impossible to take the mark at 2x", lambda: checked_one(dialog, LEVELS, "the level") == 3)
    save_window(session.server, dialog.geometry, options.artifacts, "player-options-2x.png")
    dialog.click(OPTIONS_OK)
    dialog.wait_closed()
    wait_until("the options chosen at 2x in zarp2.ini",
               lambda: options_profile(game) == {"Who's first": "0", "Level": "3", "Number": "1"})

    # The menu and a dialog opened from it, at 2x.
    pull_down = main.open_menu(2, "Help")
    shot = wait_for_dark(session.server, pull_down, 2, 100, "the Help menu's items at 2x")
    check(is_crisp(shot, pull_down, 2), "the Help menu is not drawn pixel for pixel at 2x")
    session.server.click(pull_down.x + pull_down.width // 3, pull_down.y + pull_down.height // 4)
    instructions = Dialog(game, "Instructions", INSTRUCTIONS_WIDTH)
    check(instructions.s == 2, "the Instructions are drawn at %dx, not 2x" % instructions.s)
    shot = wait_for_text(instructions, (24, 169, 244, 19), "the first line of the Instructions at 2x")
    check(instructions.crisp(shot), "the Instructions are not drawn pixel for pixel at 2x")
    message_dialog_stays_on_escape(session, instructions, INSTRUCTIONS_OK)
    quit_with_alt_f4(game)


# Sessions other than a 1920 x 1080 screen at 96 dpi without a window manager.
SESSIONS = {"high_dpi_screen": dict(width=3840, height=2160, dpi=192)}
for _name, (_function, _settings) in DESKTOP_SCENARIOS.items():
    SCENARIOS[_name] = _function
    SESSIONS[_name] = _settings


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", help="the zarp2 executable")
    parser.add_argument("--scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--artifacts", help="where to leave screenshots of the windows and of a failure")
    parser.add_argument("--screenshots", help="where to write the README's screenshots")
    parser.add_argument("--list", action="store_true", help="name the scenarios")
    parser.add_argument("--tables", help="the build's game_tables.json (by default beside the build's ui/)")
    options = parser.parse_args()
    if options.list:
        print("\n".join(sorted(SCENARIOS)))
        return 0
    if not options.exe or not options.scenario:
        parser.error("--exe and --scenario are needed")
    executable = os.path.abspath(options.exe)
    if not os.access(executable, os.X_OK):
        parser.error("not an executable: " + executable)
    use_layout(game_tables.load(options.tables or game_tables.default_path(executable)))
    settings = dict(width=1920, height=1080, dpi=96)
    settings.update(SESSIONS.get(options.scenario, {}))
    try:
        with Session(executable, keep=options.artifacts, **settings) as session:
            SCENARIOS[options.scenario](session, options)
    except Failure as failure:
        print("FAILED %s: %s" % (options.scenario, failure), file=sys.stderr)
        return 1
    print("passed " + options.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
