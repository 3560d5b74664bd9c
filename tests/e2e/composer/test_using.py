"""Vestrel as its users meet it: text typed where the window sent the focus, a picture clicked before the
field, the wheel over the grid, Enter in the field, About in the system menu, the live preview as a screen
reader reads it, Set with text already waiting in the conversation's input line, and the preview under a dark
colour scheme. The real Vestrel.exe, the demo messenger, real input through the X server.

Each class launches Vestrel once and walks through its steps in order. Run by CTest (vestrel_add_e2e_test)
with --dist, --bin, --probe and --build.
"""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import accessible, probe, xdo  # noqa: E402
from harness.vestrel import CMD_BOLD, CMD_SET, PLACEHOLDER, TXT_HIDDEN, TXT_NICKNAME  # noqa: E402

IDOK = 1
DOT = "\u00b7"
PREVIEW = 120
ROLE_STATICTEXT = 41
RED = 4  # Label5, the fifth swatch, inserts ·$4


class UsingCase(harness.VestrelSession):
    """One Vestrel (and, when asked, one demo messenger) for all numbered steps of a class."""

    def wait_text(self, expected):
        harness.assert_eventually(self, self.app.text, expected, 5)

    def top_row(self):
        """The grid row at the top of the band, as assistive technology reads the pictures."""
        pictures = accessible.children(self.app.icons)[:79]
        first = next(k for k, picture in enumerate(pictures) if not picture.invisible)
        return first // 3 + 1

    def wait_row(self, row):
        harness.assert_eventually(self, self.top_row, row, 5)


class TypingWhereTheFocusWent(UsingCase):
    """Keys typed into the unseen fields reach the name field: right after start and after a scroll."""

    def test_1_typing_right_after_start_fills_the_name_field_and_the_placeholder_goes(self):
        self.wait_focus(TXT_HIDDEN)
        xdo.type("Sam")
        self.wait_text("Sam")
        self.assertEqual(self.app.text(TXT_HIDDEN), "")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)

    def test_2_after_a_scroll_bar_click_typing_appends_to_the_name(self):
        self.app.click_down_arrow()
        self.wait_focus(TXT_HIDDEN)
        self.wait_row(2)
        xdo.type("x")
        self.wait_text("Samx")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        self.assertEqual(self.app.sel(), (4, 4))

    def test_3_a_paste_after_a_scroll_goes_to_the_name_too(self):
        # Copy what the name holds, scroll, paste: the paste lands at the name's caret.
        xdo.key("ctrl+a", "ctrl+c", "End")
        self.app.click_up_arrow()
        self.wait_focus(TXT_HIDDEN)
        xdo.key("ctrl+v")
        self.wait_text("SamxSamx")


class PictureBeforeTheField(UsingCase):
    """A palette click while the field still shows the placeholder gives just the code."""

    def test_1_a_picture_clicked_before_the_field_had_the_focus_gives_just_its_shortcut(self):
        self.assertEqual(self.app.text(), PLACEHOLDER)
        self.app.click_cell(0, 0)
        self.wait_text(":)")
        self.assertEqual(self.app.sel(), (2, 2))


class WheelOverTheGrid(UsingCase):
    """The wheel over the Emoticons frame moves the grid a row a notch, as the scroll bar's arrows do."""

    def wheel(self, button, notches=1):
        """Turns the wheel over the middle of the grid: X button 4 is a notch away from the user, 5 towards."""
        x, y = self.app.cell(1, 1).point(0.5, 0.5)
        for _ in range(notches):
            xdo.click(x, y, button=button)

    def test_1_a_notch_down_moves_the_grid_a_row_and_the_focus_goes_as_for_an_arrow(self):
        self.app.click(TXT_NICKNAME)
        self.wait_focus(TXT_NICKNAME)
        self.wheel(5)
        self.wait_row(2)
        self.wait_focus(TXT_HIDDEN)

    def test_2_three_notches_down_and_one_up(self):
        self.wheel(5, 3)
        self.wait_row(5)
        self.wheel(4)
        self.wait_row(4)

    def test_3_up_at_the_first_row_changes_nothing(self):
        self.wheel(4, 3)
        self.wait_row(1)
        self.wheel(4)
        self.assertEqual(self.top_row(), 1)


class EnterAndTheSystemMenu(UsingCase):
    """Enter in the name field presses Set; About in the system menu opens the about box; the preview."""

    with_messenger = True

    def compose(self):
        """(!FB)Sam·$4 :) with real input: typed, bold in front, red and a space and a smile at the end."""
        self.app.click(TXT_NICKNAME)
        self.wait_focus(TXT_NICKNAME)
        xdo.type("Sam")
        self.wait_text("Sam")
        xdo.key("Home")
        self.app.click(CMD_BOLD)
        self.wait_text("(!FB)Sam")
        xdo.key("End")
        # The red swatch, where assistive technology says it lies.
        xdo.click_rect(accessible.children(self.app.frames[1])[RED].rect)
        self.wait_text(f"(!FB)Sam{DOT}$4")
        xdo.type(" :)")
        name = f"(!FB)Sam{DOT}$4 :)"
        self.wait_text(name)
        return name

    def test_1_the_preview_reads_the_plain_name_as_static_text(self):
        self.compose()
        preview = harness.wait_until(lambda: probe().child(self.app.hwnd, PREVIEW), timeout=5)
        harness.assert_eventually(self, lambda: accessible.client(preview).name, "Sam :)", 5)
        item = accessible.client(preview)
        self.assertEqual(item.role, ROLE_STATICTEXT)
        # Where it shows: below Set, right of the Emoticons frame, inside the window.
        place = probe().rect(preview)
        self.assertGreaterEqual(place.top, self.app.rect(CMD_SET).bottom)
        self.assertGreaterEqual(place.left, probe().rect(self.app.icons).right)
        self.assertTrue(probe().client(self.app.hwnd).contains(place), place)

    def test_2_enter_in_the_name_field_sets_the_name(self):
        name = self.app.text()
        self.app.click(TXT_NICKNAME, fx=0.95)
        self.wait_focus(TXT_NICKNAME)
        xdo.key("Return")
        self.messenger.wait_line("NICK " + name)
        self.assertEqual(self.messenger.nicks(), [name])
        self.assertEqual(self.app.text(), name)

    def test_3_about_in_the_system_menu_opens_the_about_box(self):
        self.app.click_empty_spot()
        harness.wait_until(lambda: probe().foreground()["hwnd"] == self.app.hwnd, timeout=5)
        # Alt+Space opens the system menu; its last item is "About Vestrel…".
        xdo.key("alt+space")
        xdo.key("Up", "Return")
        box = probe().wait_msgbox(10000)
        self.assertIsNotNone(box, "no about box")
        self.assertEqual(box["title"], "About:")
        self.assertEqual(box["icon"], "information")
        self.assertEqual(box["text"].split("\r\n")[0], "*" * 37)
        probe().press(box["hwnd"], IDOK)
        harness.wait_until(lambda: probe().msgbox() is None, timeout=5)


class TextWaitingInTheInputLine(UsingCase):
    """What the read-mes say of Set: the sender cannot read the conversation's input line and types after what
    waits there, so that text goes out with the command as a chat message and the name stays."""

    with_messenger = True

    def test_1_text_waiting_in_the_input_line_goes_out_with_the_command(self):
        self.messenger.click_pane()
        xdo.type("hello there")
        self.messenger.settle()
        self.app.click(TXT_NICKNAME)
        self.wait_focus(TXT_NICKNAME)
        xdo.type("Sam")
        self.wait_text("Sam")
        self.app.click(CMD_SET)
        self.messenger.wait_line("MSG hello there/nick Sam")
        self.assertEqual(self.messenger.nicks(), [])


class UnderADarkScheme(unittest.TestCase):
    """A dark colour scheme, as a user sets one: the system colours Window black, WindowText white and ButtonFace
    black in HKCU\\Control Panel\\Colors, in a prefix of its own (its programs read the colours when they
    start). The preview shows the name as the client will, in the client's black on white; the palette keeps
    the system's colours."""

    DARK = (("Window", "0 0 0"), ("WindowText", "255 255 255"), ("ButtonFace", "0 0 0"))

    @classmethod
    def setUpClass(cls):
        cls.prefix = harness.FreshPrefix().__enter__()
        try:
            for name, rgb in cls.DARK:
                done = harness.run("reg", "add", r"HKCU\Control Panel\Colors", "/v", name, "/t", "REG_SZ", "/d",
                                   rgb, "/f")
                assert done.returncode == 0, done
            # Nothing registered in this prefix: Vestrel finds its sender beside itself.
            cls.app = harness.Vestrel()
        except BaseException:
            cls.prefix.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        harness.close_boxes()
        cls.app.stop()
        cls.prefix.__exit__(None, None, None)

    def test_1_the_preview_draws_the_names_default_colour_in_black_on_white(self):
        # The scheme holds: the swatch of ·$0 shows the system's window colour, black here.
        white_swatch = accessible.children(self.app.frames[1])[0]
        self.assertEqual(probe().pixel(*white_swatch.rect.center), (0, 0, 0))
        self.app.click(TXT_NICKNAME)
        harness.assert_eventually(self, self.app.focus_id, TXT_NICKNAME, 5)
        xdo.type("Sam")
        harness.assert_eventually(self, self.app.text, "Sam", 5)
        preview = harness.wait_until(lambda: probe().child(self.app.hwnd, PREVIEW), timeout=5)
        harness.assert_eventually(self, lambda: accessible.client(preview).name, "Sam", 5)
        place = probe().rect(preview)
        self.assertEqual(probe().pixel(place.left, place.top), (255, 255, 255), "the preview's background")
        # The letters' ink, unlike the background: the client's black among it, not the scheme's white text
        # with only its shadow showing.
        ink = harness.wait_until(lambda: {c for column in probe().colours(place) for c in column} or None,
                                 timeout=5, message="the preview shows no ink")
        self.assertIn(0x000000, ink, sorted(hex(c) for c in ink))


if __name__ == "__main__":
    harness.main()
