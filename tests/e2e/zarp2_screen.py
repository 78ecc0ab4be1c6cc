# What the game's windows look like on the screen: board cells, turn line, dialog controls and their marks.
"""Reading the game's windows the way a person reads them.

The main window's client shows the 7 x 7 board from its top-left corner, one 48 x 48 cell per
square, and the status panel from x = 336; the menu bar lies above the client. Dialogs are laid
out in dialog units of 2 x 2 pixels from their lower-left corner. On a high-DPI screen every
logical pixel takes s x s screen pixels; all helpers here take logical positions and give screen
positions at the centre of the logical pixel.
"""

from xharness import Failure, Rect, check, close_to, wait_until

CLIENT_WIDTH, CLIENT_HEIGHT = 540, 346
CELL = 48

# The corner of a cell's piece square (inside the tile's bevel) tells what stands there.
FACE = (160, 160, 164)           # empty tile
BLUE_GROUND = (213, 219, 255)    # behind a Blue piece
RED_GROUND = (255, 219, 255)     # behind a Red piece
BLUE_SELECTED = (255, 0, 0)      # a selected piece while Blue moves stands on red
RED_SELECTED = (0, 0, 255)       # ... while Red moves, on blue
BLUE_BALL = (0, 0, 255)
DIALOG_FACE = (192, 192, 192)
RED_DISC = (255, 73, 0)

START = ["B.....R",
         ".......",
         ".......",
         ".......",
         ".......",
         ".......",
         "R.....B"]


def scale_of(width, logical_width, slack=0):
    """The integer factor s at which a window of `width` screen pixels is logical_width wide
    (less at most `slack` logical pixels of hidden border)."""
    for s in range(1, 9):
        if width % s == 0 and 0 <= logical_width - width // s <= slack:
            return s
    raise Failure("a window %d pixels wide is no whole multiple of %d" % (width, logical_width))


class MainWindow:
    def __init__(self, game):
        self.game, self.server = game, game.server
        self.geometry = game.window("Zarp/2")
        g = self.geometry
        self.s = scale_of(g.width, CLIENT_WIDTH)
        check(g.height % self.s == 0, "main window height %d is not a multiple of %d" % (g.height, self.s))
        self.menu_height = g.height // self.s - CLIENT_HEIGHT
        check(self.menu_height > 0, "the main window %r has no room for a menu bar" % g)

    # -- positions --------------------------------------------------------------------------

    def client_point(self, x, y):
        """Screen position of logical client pixel (x, y), y counted down from the client's top."""
        g, s = self.geometry, self.s
        return g.x + x * s + s // 2, g.y + (self.menu_height + y) * s + s // 2

    def client_rect(self, x, y, width, height):
        g, s = self.geometry, self.s
        return Rect(g.x + x * s, g.y + (self.menu_height + y) * s, width * s, height * s)

    def client_pixel(self, x, y, last=False):
        """The first (or last) screen pixel of logical client pixel (x, y), across and down."""
        g, s = self.geometry, self.s
        extra = s - 1 if last else 0
        return g.x + x * s + extra, g.y + (self.menu_height + y) * s + extra

    def cell_point(self, column, row, dx=CELL // 2, dy=CELL // 2):
        return self.client_point(CELL * column + dx, CELL * row + dy)

    def menu_point(self, x, y):
        g, s = self.geometry, self.s
        return g.x + x * s + s // 2, g.y + y * s + s // 2

    # -- input ------------------------------------------------------------------------------

    def click_cell(self, column, row, dx=CELL // 2, dy=CELL // 2):
        self.server.click(*self.cell_point(column, row, dx, dy))

    def click_client(self, x, y):
        self.server.click(*self.client_point(x, y))

    def menu_items(self):
        """Screen x ranges of the menu bar's items, from the dark text in the bar, left to right."""
        shot = self.server.screenshot()
        columns = []
        for x in range(CLIENT_WIDTH):
            dark = any(sum(shot.at(*self.menu_point(x, y))) < 200 for y in range(3, self.menu_height - 3))
            columns.append(dark)
        items, start, gap = [], None, 0
        for x, dark in enumerate(columns + [False] * 12):
            if dark:
                if start is None:
                    start = x
                gap, end = 0, x
            elif start is not None:
                gap += 1
                if gap > 8:  # wider than any space inside a word
                    items.append((start, end))
                    start = None
        return items

    def open_menu(self, index, title):
        """Clicks the index-th menu bar item and answers the geometry of its pull-down."""
        items = self.menu_items()
        check(len(items) > index, "the menu bar shows %d items, not %d" % (len(items), index + 1))
        left, right = items[index]
        self.server.click(*self.menu_point((left + right) // 2, self.menu_height // 2))
        return self.game.window(title)

    # -- reading ----------------------------------------------------------------------------

    def read_cell(self, shot, column, row):
        ground = shot.at(*self.cell_point(column, row, 6, 6))
        middle = shot.at(*self.cell_point(column, row))
        for colour, letter in ((FACE, "."), (BLUE_GROUND, "B"), (RED_GROUND, "R"),
                               (BLUE_SELECTED, "b"), (RED_SELECTED, "r")):
            if close_to(ground, colour, 12):
                break
        else:
            return "?"
        if letter == ".":
            return "." if close_to(middle, FACE, 12) else "?"
        blue_middle = middle[2] > 150 and middle[0] < 100
        red_middle = middle[0] > 200 and middle[2] < 100
        if letter in "Bb" and not blue_middle:
            return "?"
        if letter in "Rr" and not red_middle:
            return "?"
        return letter

    def read_board(self, shot):
        return ["".join(self.read_cell(shot, x, y) for x in range(7)) for y in range(7)]

    def read_turn(self, shot):
        """'B' or 'R' by the colour of the turn line in the panel's top box, else None."""
        box = self.client_rect(345, 6, 175, 30)
        blue = self._count(shot, box, BLUE_BALL)
        red = self._count(shot, box, (255, 0, 0))
        if blue > 20 and red == 0:
            return "B"
        if red > 20 and blue == 0:
            return "R"
        return None

    def _count(self, shot, box, colour):
        # One probe per logical pixel is enough to tell the colour of a text.
        n = 0
        for y in range(box.y, box.y + box.height, self.s):
            for x in range(box.x, box.x + box.width, self.s):
                if close_to(shot.at(x, y), colour, 40):
                    n += 1
        return n

    def wait_for(self, board, turn=None, what=""):
        """Polls until the screen shows `board` (rows top to bottom) and `turn`; fails with the
        last board it saw."""
        seen = {}

        def shows():
            shot = self.server.screenshot()
            seen["board"], seen["turn"] = self.read_board(shot), self.read_turn(shot)
            return seen["board"] == list(board) and (turn is None or seen["turn"] == turn)

        try:
            wait_until("the board %s" % what, shows)
        except Failure:
            raise Failure("the board %s did not show.\nexpected (turn %s):\n  %s\nseen (turn %s):\n  %s" % (
                what, turn, "\n  ".join(board), seen.get("turn"), "\n  ".join(seen.get("board", []))))

    def panel(self, shot):
        return shot.crop(self.client_rect(336, 0, CLIENT_WIDTH - 336, 336)).rgb


def count_pieces(board, letters):
    return sum(row.count(letter) for row in board for letter in letters)


class Dialog:
    """A dialog window found by its title; positions come from its template in dialog units."""

    def __init__(self, game, title, template_width, geometry=None):
        self.game, self.server, self.title = game, game.server, title
        self.geometry = geometry or game.window(title)
        g = self.geometry
        # The window shows the dialog without its border, which is the same on all sides.
        self.s = scale_of(g.width, 2 * template_width, slack=16)
        self.inset = (2 * template_width - g.width // self.s) // 2
        self.height = g.height // self.s
        if geometry is None:
            # A person clicks once the dialog has been seen: wait for its face to be drawn.
            wait_until("the face of %r" % title, self._face_drawn)

    def _face_drawn(self):
        g = self.geometry
        shot = self.server.screenshot()
        samples = [shot.at(g.x + g.width * i // 16, g.y + g.height * j // 16)
                   for i in range(1, 16) for j in range(1, 16)]
        return sum(1 for p in samples if close_to(p, DIALOG_FACE, 4)) > len(samples) // 3

    def point(self, x, y):
        """Screen position of the dialog-unit point (x, y), origin at the lower left."""
        g, s = self.geometry, self.s
        wx = 2 * x - self.inset
        wy = self.height + self.inset - 1 - 2 * y
        return g.x + wx * s + s // 2, g.y + wy * s + s // 2

    def rect(self, x, y, width, height):
        """Screen rectangle of a control at (x, y) of width x height dialog units."""
        g, s = self.geometry, self.s
        left = 2 * x - self.inset
        top = self.height + self.inset - 2 * (y + height)
        return Rect(g.x + left * s, g.y + top * s, 2 * width * s, 2 * height * s)

    def click(self, control):
        x, y, width, height = control
        self.server.click(*self.point(x + width / 2, y + height / 2))

    def mark(self, control, shot=None):
        """How many dark pixels lie in the middle of the box or circle at the left end of a
        check box or radio button: none when it is clear, a tick or a dot when it is checked
        (grey while the control is disabled)."""
        x, y, width, height = control
        left = 2 * x - self.inset
        middle = self.height + self.inset - 2 * y - height  # the control's middle row
        g, s = self.geometry, self.s
        shot = shot or self.server.screenshot()
        n = 0
        for wy in range(middle - 3, middle + 4):
            for wx in range(left + 4, left + 11):
                pixel = shot.at(g.x + wx * s, g.y + wy * s)
                if pixel is not None and sum(pixel) < 3 * 160:
                    n += 1
        return n

    def face(self, control, shot=None):
        shot = shot or self.server.screenshot()
        return shot.crop(self.rect(*control)).rgb

    def wait_mark(self, control, more_than, what):
        return wait_until(what, lambda: self.mark(control) > more_than)

    def wait_unmarked(self, control, at_most, what):
        wait_until(what, lambda: self.mark(control) <= at_most)

    def wait_closed(self):
        self.game.gone(self.title)

    def crisp(self, shot):
        return is_crisp(shot, self.geometry, self.s)


def is_crisp(shot, rect, s):
    """True when every s x s block of the rectangle, counted from its corner, is one colour: the
    picture was enlarged by whole pixels, without smoothing or offset."""
    if s == 1:
        return True
    window = shot.crop(rect)
    row_bytes = window.width * 3
    for y in range(0, window.height, s):
        first = window.rgb[y * row_bytes:(y + 1) * row_bytes]
        for k in range(1, s):
            if window.rgb[(y + k) * row_bytes:(y + k + 1) * row_bytes] != first:
                return False
        # Within the row, each pixel equals the first of its block.
        pixels = [first[i:i + 3] for i in range(0, row_bytes, 3)]
        for x in range(0, window.width, s):
            for k in range(1, s):
                if pixels[x + k] != pixels[x]:
                    return False
    return True


def visible_windows(game):
    """(title, geometry) of every mapped window of the game's process."""
    server = game.server
    code, out = server.xdotool("search", "--onlyvisible", "--pid", game.process.pid)
    result = []
    if code != 0:
        return result
    for w in out.split():
        _, name = server.xdotool("getwindowname", w)
        geometry = server.geometry(w)
        if geometry is not None:
            result.append((name.rstrip("\n"), geometry))
    return result
