"""The emoticon palette end to end: the real Vestrel.exe with the pictures beside it, the registered Kestrow.dll
and the demo messenger, with real mouse clicks sent to the X server.

Each test class launches Vestrel once and walks through its numbered steps in order. Run by CTest
(vestrel_add_e2e_test) with --dist, --bin, --probe and --build.
"""

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import CONFIG, Messenger, accessible, close_boxes, probe, xdo  # noqa: E402
from harness.vestrel import CMD_SET, FORM_CLASS, TXT_HIDDEN, TXT_NICKNAME  # noqa: E402

IDOK = 1
WS_DISABLED = 0x08000000

SHORTCUTS = [
    ":)", ":D", ":O", ":P", ";)", ":-#", "(H)", "8-|", "<:o)", "(brb)", "^o)", ":-S", "*-)", ":-|", "8-)",
    ":^)", ":-(", ":'(", "|-)", ":-*", ":-$", ":@", "+o(", "8o|", "(a)", "(6)", "(co)", ":-[", "(^)", "(pi)",
    "(pl)", "(||)", "(b)", "(d)", "(c)", "(l)", "(u)", "(k)", "(g)", "(e)", "(f)", "(w)", "(y)", "(n)", "(t)",
    "(i)", "(yn)", "(z)", "(x)", "({)", "(})", "(m)", "(h5)", "(mp)", "(&)", "(@)", "(tu)", "(p)", "(~)", "(8)",
    "(o)", "(ci)", "(ip)", "(#)", "(r)", "(s)", "(*)", "(st)", "(li)", "(um)", "(sn)", "(bah)", "(%)", "(?)",
    "(xx)", "(au)", "(ap)", "(mo)", "(so)",
]


class Vestrel(harness.Vestrel):
    """Vestrel with what its images show, as assistive technology reads them: the first 79 children of the
    client object of fIcons."""

    def __init__(self, exe=None):
        super().__init__(exe, wait=False)

    def images(self):
        """Image1(0..78) by index: visible flag, whether its picture is there to use, and screen rectangle."""
        found = {}
        for k, item in enumerate(accessible.children(self.icons)[:79]):
            found[k] = {"visible": not item.invisible, "picture": not item.unavailable,
                        "rect": {"left": item.rect.left, "top": item.rect.top, "right": item.rect.right,
                                 "bottom": item.rect.bottom}}
        return found

    def visible(self):
        return sorted(k for k, w in self.images().items() if w["visible"])


class PaletteCase(unittest.TestCase):
    """One Vestrel with all its pictures and one demo messenger for all numbered steps of a class."""

    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()
        cls.messenger = Messenger().start()
        cls.app = Vestrel().wait_shown()

    @classmethod
    def tearDownClass(cls):
        close_boxes()
        cls.app.stop()
        cls.messenger.stop()

    def empty_name(self):
        """Clicks into the name field (the placeholder goes), empties it and leaves the caret there."""
        xdo.click_rect(probe().rect(self.app.name), 0.95, 0.5)
        harness.wait_until(lambda: self.app.focus_id() == TXT_NICKNAME, timeout=5)
        xdo.key("End", "shift+Home", "BackSpace")
        harness.wait_until(lambda: self.app.text() == "", timeout=5)

    def wait_text(self, expected, timeout=5):
        harness.assert_eventually(self, self.app.text, expected, timeout)

    def wait_visible(self, expected, timeout=5):
        harness.assert_eventually(self, self.app.visible, expected, timeout)

    def set_and_expect_nick(self, name):
        """Set types the name into the messenger's conversation window: what it logs is what the palette made."""
        xdo.click_rect(probe().rect(probe().child(self.app.hwnd, CMD_SET)))
        self.messenger.wait_line(f"NICK {name}", timeout=20)
        # Back to the composer for the next step.
        xdo.click_rect(probe().rect(self.app.name), 0.95, 0.5)


class ClickingAtStart(PaletteCase):
    def test_1_first_three_rows_are_shown(self):
        self.wait_visible(list(range(9)))
        self.assertTrue(all(image["picture"] for image in self.app.images().values()))
        self.assertTrue(probe().info(self.app.scroll)["enabled"])

    def test_2_each_visible_cell_inserts_its_shortcut(self):
        for k in range(9):
            self.empty_name()
            self.app.click_cell(k // 3, k % 3)
            self.wait_text(SHORTCUTS[k])
            # The picture does not take the focus: the caret stays in the name field.
            self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        self.assertEqual(self.app.text(), "<:o)")

    def test_3_clicks_add_up_at_the_caret_and_set_sends_them(self):
        self.empty_name()
        for k in (0, 4, 8):
            self.app.click_cell(k // 3, k % 3)
        self.wait_text(":);)<:o)")
        self.set_and_expect_nick(":);)<:o)")

    def test_3b_a_tooltip_names_the_picture_and_its_shortcut_and_lets_a_click_through(self):
        self.empty_name()
        cell = self.app.cell(0, 0)
        xdo.move(*cell.center)
        tip = harness.wait_until(lambda: next((w for w in probe().list("tooltips_class32") if w.get("visible")
                                               and w.get("text") == "Smile  :)"), None), timeout=5)
        self.assertIsNotNone(tip)
        # The tip shows below the pointer, over the next row; a click there still reaches that picture.
        self.app.click_cell(1, 0)
        self.wait_text(":P")

    def test_4_one_down_arrow_click_then_the_top_left_cell_gives_tongue_out(self):
        self.empty_name()
        self.app.click_down_arrow()
        self.wait_visible(list(range(3, 12)))
        # After a scroll-bar event the focus is parked in the hidden field.
        harness.wait_until(lambda: self.app.focus_id() == TXT_HIDDEN, timeout=5)
        self.app.click_cell(0, 0)
        self.wait_text(":P")

    def test_5_the_bottom_of_the_grid_shows_the_last_picture_alone(self):
        for _ in range(26):  # two more than the grid moves: the bar's last two values leave it at row 25
            self.app.click_down_arrow()
        self.wait_visible(list(range(72, 79)))
        images = self.app.images()
        bottom_left = self.app.cell(2, 0)
        rect = images[78]["rect"]
        self.assertEqual((rect["left"], rect["top"]), (bottom_left.left, bottom_left.top))
        self.empty_name()
        self.app.click_cell(2, 1)  # nothing beside the last picture
        self.app.click_cell(2, 2)
        self.app.click_cell(2, 0)
        self.wait_text("(so)")
        self.set_and_expect_nick("(so)")

    def test_6_the_way_back_up_starts_moving_after_two_clicks(self):
        self.app.click_up_arrow()
        self.app.click_up_arrow()
        # A key typed into the name field after the clicks shows once the window has handled both clicks: only
        # then is "nothing moved" a fact.
        xdo.click_rect(probe().rect(self.app.name), 0.95, 0.5)
        xdo.key("End", "x")
        harness.wait_until(lambda: self.app.text().endswith("x"), timeout=5)
        self.assertEqual(self.app.visible(), list(range(72, 79)))
        self.app.click_up_arrow()
        self.wait_visible(list(range(69, 78)))


class MissingPictures(unittest.TestCase):
    """Vestrel copied to a folder without the emoticons folder."""

    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()
        cls.folder = Path(tempfile.mkdtemp(prefix="vestrel-nopictures-"))
        # The program and the sender it carries beside it, without the pictures.
        for name in ("Vestrel.exe", "Kestrow.dll"):
            shutil.copy2(CONFIG.dist / name, cls.folder / name)
        cls.app = Vestrel(cls.folder / "Vestrel.exe")

    @classmethod
    def tearDownClass(cls):
        close_boxes()
        cls.app.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_1_the_message_comes_before_the_window(self):
        box = probe().wait_msgbox(20000)
        self.assertIsNotNone(box, "no message about the missing pictures")
        self.assertEqual(box["title"], "Error:")
        expected_folder = harness.winpath(self.folder)
        self.assertEqual(box["text"].lower(),
                         f"Emoticons were not found.\r\nLocation should be: {expected_folder}\\Emoticons".lower())
        self.assertTrue(box["text"].startswith("Emoticons were not found.\r\nLocation should be: "))
        self.assertTrue(box["text"].endswith("\\Emoticons"))
        self.assertFalse(box["has_icon"])
        self.assertEqual([b["id"] for b in box["buttons"]], [IDOK])
        forms = [harness.hwnd_of(w["hwnd"]) for w in probe().list(FORM_CLASS)]
        self.assertFalse(any(probe().info(hwnd)["visible"] for hwnd in forms), "the window showed first")
        probe().press(box["hwnd"], IDOK)

    def test_2_the_window_opens_with_the_grid_disabled(self):
        self.app.wait_shown()
        self.assertFalse(probe().info(self.app.scroll)["enabled"])
        # Nothing moved the images: all keep their design places, and nothing is inserted by a click.
        images = self.app.images()
        self.assertEqual(self.app.visible(), list(range(79)))
        self.assertFalse(any(image["picture"] for image in images.values()))
        first = self.app.cell(0, 0)
        self.assertEqual((images[0]["rect"]["left"], images[0]["rect"]["top"]), (first.left, first.top))
        xdo.click_rect(probe().rect(self.app.name), 0.95, 0.5)
        harness.wait_until(lambda: self.app.focus_id() == TXT_NICKNAME, timeout=5)
        self.app.click_cell(0, 0)
        self.app.click_cell(2, 2)
        # A key typed after the clicks reaches the field once the window has handled them: nothing came before.
        xdo.key("x")
        harness.wait_until(lambda: self.app.text() != "", timeout=5)
        self.assertEqual(self.app.text(), "x")

    def test_3_the_frames_border_is_whole_under_the_empty_images(self):
        self.app.wait_shown()
        frame = probe().client(self.app.icons)
        # The fourth row of images reaches over the frame's bottom edge; empty, they leave the border be.
        fourth_row = self.app.cell(3, 0)
        self.assertLess(fourth_row.top, frame.bottom - 1)
        self.assertGreater(fourth_row.bottom, frame.bottom - 1)
        # The left edge halfway down, where no image lies, shows the border's colour.
        border = probe().pixel(frame.left, (frame.top + frame.bottom) // 2)
        bottom = [probe().pixel(x, frame.bottom - 1) for x in range(frame.left, frame.right)]
        gaps = [frame.left + i for i, colour in enumerate(bottom) if colour != border]
        self.assertEqual(gaps, [], f"the bottom border, {border}, has gaps")
        for y in range(fourth_row.top, frame.bottom):
            self.assertEqual(probe().pixel(frame.left, y), border, y)
            self.assertEqual(probe().pixel(frame.right - 1, y), border, y)


if __name__ == "__main__":
    harness.main()
