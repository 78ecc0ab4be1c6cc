# The game's own tables as the build wrote them (game_tables.json): strengths and dialog layouts.
"""The strengths and every dialog template's geometry, read from the build folder's
game_tables.json (written by tools/game_tables.cpp), so that the harnesses never keep copies of
the templates' numbers. Rectangles are (x, y, width, height) in dialog units from the dialog's
lower-left corner, as in the templates."""

import json
import os


class DialogLayout:
    def __init__(self, data, ids):
        self.id, self.title, self.width, self.height = data["id"], data["title"], data["cx"], data["cy"]
        self.controls, self._ids = data["controls"], ids

    def _control(self, key):
        wanted = self._ids[key] if isinstance(key, str) else key
        found = [c for c in self.controls if c["id"] == wanted]
        if len(found) != 1:
            raise KeyError("%r has %d controls with id %r" % (self.title, len(found), key))
        return found[0]

    def rect(self, key):
        """The control's rectangle, by id or by the id's name (\"DID_OK\", \"IDC_RED_FIRST\")."""
        c = self._control(key)
        return (c["x"], c["y"], c["cx"], c["cy"])

    def rect_of_class(self, class_name):
        """The rectangle of the one control of this class (a picture's static, say)."""
        found = [c for c in self.controls if c["class"] == class_name]
        if len(found) != 1:
            raise KeyError("%r has %d controls of class %r" % (self.title, len(found), class_name))
        c = found[0]
        return (c["x"], c["y"], c["cx"], c["cy"])


class GameTables:
    def __init__(self, data):
        self.strengths = data["strengths"]
        self.ids = data["ids"]
        self._dialogs = {d["id"]: DialogLayout(d, self.ids) for d in data["dialogs"]}

    def dialog(self, name):
        """The dialog by its resource id's name (\"IDD_OPTIONS\")."""
        return self._dialogs[self.ids[name]]

    def strength_rects(self):
        """The strength buttons' rectangles in Player Options, weakest first."""
        options = self.dialog("IDD_OPTIONS")
        return [options.rect(s["controlId"]) for s in self.strengths]


def default_path(executable):
    """ZARP2_GAME_TABLES, or game_tables.json in the build folder of a built ui/zarp2."""
    given = os.environ.get("ZARP2_GAME_TABLES")
    if given:
        return given
    return os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(executable))), "game_tables.json")


def load(path):
    with open(path, encoding="utf-8") as f:
        return GameTables(json.load(f))
