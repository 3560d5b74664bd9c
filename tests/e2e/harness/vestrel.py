"""One running Vestrel.exe and its controls, found through the probe, for the composer's end-to-end tests."""

from .config import CONFIG
from .geometry import Rect, hwnd_of
from .probe import probe
from .waiting import wait_until
from .wine import start, stop
from .xinput import xdo

FORM_CLASS = "VestrelForm1"
PLACEHOLDER = "Enter your Nick Name here."

# Control identifiers (composer/resource.h). LABEL18 and LABEL1 (+ 0 ... 15) have none there: they name the
# windowless Label18 and swatches, which the tests find through accessibility.
TXT_NICKNAME, F_FS, CMD_BOLD, CMD_ITALIC, CMD_UNDERLINE, CMD_STRIKE, F_COLOUR, CMD_SET, F_ICONS, VSCROLL1, \
    TXT_HIDDEN, TXT_HIDDEN2, LABEL18 = range(100, 113)
LABEL1 = 200

# The Emoticons frame in twips: its width, and where the grid's cells lie in it.
ICONS_FRAME_WIDTH = 2055


def shown_forms():
    """The visible Vestrel windows on the desktop."""
    found = []
    for window in probe().list(FORM_CLASS):
        hwnd = hwnd_of(window["hwnd"])
        if probe().info(hwnd)["visible"]:
            found.append(hwnd)
    return found


class Vestrel:
    """One running Vestrel.exe. Start it, then wait_shown() before touching its controls (a message box of the
    start-up may come first)."""

    def __init__(self, exe=None, wait=True):
        self.proc = start(exe or CONFIG.dist / "Vestrel.exe")
        self.hwnd = None
        self._arrow_clicks = 0
        if wait:
            self.wait_shown()

    def wait_shown(self, timeout=20):
        self.hwnd = wait_until(lambda: next(iter(shown_forms()), None), timeout=timeout,
                               message="Vestrel did not show its window")
        self.frames = [probe().child(self.hwnd, F_FS), probe().child(self.hwnd, F_COLOUR),
                       probe().child(self.hwnd, F_ICONS)]
        self.icons = self.frames[2]
        self.scroll = probe().child(self.icons, VSCROLL1)
        self.name = probe().child(self.hwnd, TXT_NICKNAME)
        return self

    def control(self, control_id):
        """The window of a control that has one, in the form or in one of its frames."""
        for parent in [self.hwnd, *self.frames]:
            found = probe().child(parent, control_id)
            if found:
                return found
        raise AssertionError(f"no control {control_id}")

    def rect(self, control_id):
        return probe().rect(self.control(control_id))

    def click(self, control_id, fx=0.5, fy=0.5):
        xdo.click_rect(self.rect(control_id), fx, fy)

    def click_empty_spot(self):
        """A click on the form's client area where nothing is: it brings the window to the front."""
        client = self.rect(CMD_SET)
        xdo.click(client.left - 20, client.bottom + 12)

    def focus_id(self):
        return probe().focus(self.hwnd)["focus_id"]

    def text(self, control_id=TXT_NICKNAME):
        return probe().text(self.control(control_id))

    def sel(self):
        return probe().sel(self.name)

    # The emoticon grid.
    def cell(self, row, column):
        """The screen rectangle of a cell of the band (row and column from 0), from the frame's client area."""
        frame = probe().client(self.icons)
        # Twips of the frame at whatever DPI the prefix has: columns at 240 + 480 c, band rows at 240 + 360 r,
        # cells of 375.
        scale = frame.width / ICONS_FRAME_WIDTH

        def pixels(twips):
            return int(twips * scale + 0.5)

        left = frame.left + pixels(240 + 480 * column)
        top = frame.top + pixels(240 + 360 * row)
        return Rect(left, top, left + pixels(375), top + pixels(375))

    def click_cell(self, row, column):
        # The middle of the cell, clear of the one-pixel overlap with the neighbouring rows.
        xdo.click_rect(self.cell(row, column), 0.5, 0.5)

    def click_down_arrow(self):
        self._click_arrow(0.85)

    def click_up_arrow(self):
        self._click_arrow(0.15)

    def _click_arrow(self, fy):
        # The pointer moves a little between clicks: a move to where it already is never completes.
        self._arrow_clicks += 1
        fx = 0.35 if self._arrow_clicks % 2 else 0.65
        xdo.click_rect(probe().rect(self.scroll), fx, fy)

    def stop(self):
        stop(self.proc)


def vestrel_with_name(name):
    """A Vestrel with a name typed into its name field, once the placeholder has gone: real keys, so the name
    is in the field as a user's would be."""
    app = Vestrel()
    app.click(TXT_NICKNAME, fx=0.95)
    wait_until(lambda: app.text() == "", timeout=5)
    xdo.type(name)
    wait_until(lambda: app.text() == name, timeout=5)
    return app
