"""Vestrel as a screen reader finds it: the real Vestrel.exe read from another process through Microsoft Active
Accessibility (the probe's acc commands), beside real mouse clicks and key strokes.

The swatches, the emoticon pictures and Label18 have no windows of their own; each is a simple child of its
container's client object, with a name, a role, a state, a place on the screen and a default action. Run by
CTest (vestrel_add_e2e_test) with --dist, --bin, --probe and --build.
"""

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import CONFIG, accessible, close_boxes, probe, xdo  # noqa: E402
from harness.geometry import hwnd_of  # noqa: E402
from harness.vestrel import (CMD_BOLD, CMD_ITALIC, CMD_SET, CMD_STRIKE, CMD_UNDERLINE, TXT_HIDDEN2,  # noqa: E402
                             TXT_NICKNAME)

IDOK = 1
DOT = "\u00b7"
MENU_CLASS = "#32768"
# Label1 ... Label16: the colour's name and the code the swatch inserts.
SWATCHES = [("White", 0), ("Black", 1), ("Blue", 12), ("Yellow", 8), ("Red", 4), ("Brown", 5), ("Navy", 2),
            ("Dark green", 3), ("Bright green", 9), ("Orange", 7), ("Purple", 6), ("Magenta", 13),
            ("Light pink", 20), ("Light rose", 19), ("Cyan", 11), ("Teal", 10)]
# The pictures of the first three rows: what each shows and the shortcut it inserts.
FIRST_PICTURES = [("Smile", ":)"), ("Big smile", ":D"), ("Surprised", ":O"), ("Tongue out", ":P"),
                  ("Wink", ";)"), ("Don't tell anyone", ":-#"), ("Sunglasses", "(H)"), ("Nerd", "8-|"),
                  ("Party", "<:o)")]


class ReaderCase(unittest.TestCase):
    """One Vestrel for all numbered steps of a class, and the reader's view of it."""

    exe = None

    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()
        cls.app = harness.Vestrel(cls.exe, wait=cls.exe is None)

    @classmethod
    def tearDownClass(cls):
        close_boxes()
        cls.app.stop()

    def swatches(self):
        return accessible.children(self.app.frames[1])[:16]

    def pictures(self):
        return accessible.children(self.app.icons)[:79]

    def wait_text(self, expected):
        harness.assert_eventually(self, self.app.text, expected, 5)

    def reset_name(self, text):
        """Clicks into the name field, replaces its text by typing, and leaves the caret at the end."""
        # The pointer moves a little between clicks: a move to where it already is never completes.
        ReaderCase._resets = getattr(ReaderCase, "_resets", 0) + 1
        self.app.click(TXT_NICKNAME, fx=0.95 if ReaderCase._resets % 2 else 0.9)
        harness.wait_until(lambda: self.app.focus_id() == TXT_NICKNAME, timeout=5)
        xdo.key("End", "shift+Home", "BackSpace")
        if text:
            xdo.type(text)
        harness.wait_until(lambda: self.app.text() == text, timeout=5)


class ScreenReaderWalk(ReaderCase):
    def test_1_from_the_window_every_swatch_and_visible_picture_has_a_name_and_a_place_in_its_frame(self):
        items, windows = accessible.walk(self.app.hwnd)
        colours, icons = self.app.frames[1], self.app.icons
        self.assertIn(colours, windows)
        self.assertIn(icons, windows)

        swatches = [item for item in items if item.container == colours]
        self.assertEqual([(s.name, s.description) for s in swatches],
                         [(name, f"{DOT}${number}") for name, number in SWATCHES])
        frame = probe().client(colours)
        for swatch in swatches:
            with self.subTest(swatch=swatch.name):
                self.assertEqual(swatch.role, accessible.ROLE_PUSHBUTTON)
                self.assertEqual(swatch.action, "Insert")
                self.assertFalse(swatch.invisible)
                self.assertTrue(frame.contains(swatch.rect), swatch.rect)

        pictures = [item for item in items if item.container == icons]
        self.assertEqual(len(pictures), 79)
        visible = [p for p in pictures if not p.invisible]
        self.assertEqual([(p.name, p.description) for p in visible], FIRST_PICTURES)
        frame = probe().client(icons)
        for picture in visible:
            with self.subTest(picture=picture.name):
                self.assertEqual(picture.role, accessible.ROLE_PUSHBUTTON)
                self.assertFalse(picture.unavailable)
                self.assertTrue(frame.contains(picture.rect), picture.rect)
        self.assertTrue(all(p.name for p in pictures), "every picture has a name")

        credit = [item for item in items if item.container == self.app.hwnd]
        self.assertEqual(len(credit), 1)
        self.assertEqual(credit[0].role, accessible.ROLE_LINK)
        self.assertEqual(credit[0].action, "About")
        self.assertTrue(credit[0].name)
        self.assertTrue(probe().client(self.app.hwnd).contains(credit[0].rect))

    def test_2_pictures_outside_the_band_report_invisible(self):
        pictures = self.pictures()
        self.assertEqual([k for k, p in enumerate(pictures) if p.invisible], list(range(9, 79)))

    def test_3_the_default_action_of_a_swatch_inserts_what_a_click_inserts(self):
        red = 4
        self.reset_name("Sam")
        xdo.click_rect(self.swatches()[red].rect)
        self.wait_text("Sam" + DOT + "$4")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        self.reset_name("Sam")
        self.assertTrue(accessible.do_default_action(self.app.frames[1], red + 1))
        self.wait_text("Sam" + DOT + "$4")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        # From another control the focus stays there, as after a click.
        xdo.key("Tab")
        harness.wait_until(lambda: self.app.focus_id() == TXT_HIDDEN2, timeout=5)
        self.assertTrue(accessible.do_default_action(self.app.frames[1], 2))
        self.wait_text("Sam" + DOT + "$4" + DOT + "$1")
        self.assertEqual(self.app.focus_id(), TXT_HIDDEN2)

    def test_4_the_default_action_of_a_picture_inserts_what_a_click_inserts(self):
        wink = 4
        self.reset_name("Sam")
        xdo.click_rect(self.pictures()[wink].rect)
        self.wait_text("Sam;)")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        self.reset_name("Sam")
        self.assertTrue(accessible.do_default_action(self.app.icons, wink + 1))
        self.wait_text("Sam;)")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)

    def test_5_the_object_at_a_point_over_a_picture_or_a_swatch_is_that_item(self):
        pictures = self.pictures()
        for k in (0, 4, 8):
            with self.subTest(picture=k):
                window, item = accessible.at_point(*pictures[k].rect.center)
                self.assertEqual(window, self.app.icons)
                self.assertEqual((item.id, item.name), (k + 1, FIRST_PICTURES[k][0]))
        window, item = accessible.at_point(*self.swatches()[14].rect.center)
        self.assertEqual((window, item.name), (self.app.frames[1], "Cyan"))

    def test_6_navigation_moves_between_neighbours(self):
        colours, icons = self.app.frames[1], self.app.icons
        self.assertEqual(accessible.navigate(colours, 1, "next"), 2)
        self.assertEqual(accessible.navigate(colours, 1, "right"), 2)
        self.assertEqual(accessible.navigate(colours, 1, "down"), 15)  # Label15, Cyan, below White
        self.assertEqual(accessible.navigate(colours, 16, "down"), 14)  # Label14 below Label16
        self.assertEqual(accessible.navigate(icons, 1, "down"), 4)
        self.assertEqual(accessible.navigate(icons, 7, "down"), 0, "no visible picture below the band")

    def test_7_label18_is_a_link_whose_default_action_opens_the_about_box(self):
        credit = accessible.children(self.app.hwnd)[0]
        self.assertTrue(accessible.do_default_action(self.app.hwnd, 1))
        box = probe().wait_msgbox(10000)
        self.assertIsNotNone(box, "no about box")
        self.assertEqual(box["title"], "About:")
        self.assertIn(credit.name, box["text"])
        probe().press(box["hwnd"], IDOK)
        harness.wait_until(lambda: probe().msgbox() is None, timeout=5)

    def test_8_after_a_step_down_the_band_holds_rows_two_to_four(self):
        self.app.click_down_arrow()
        harness.assert_eventually(self, lambda: [k for k, p in enumerate(self.pictures()) if not p.invisible],
                                  list(range(3, 12)), 5)
        pictures = self.pictures()
        self.assertEqual(pictures[9].rect.top, self.app.cell(2, 0).top)

    def top_row(self):
        """The grid row at the top of the band, as the pictures read it."""
        first = next(k for k, picture in enumerate(self.pictures()) if not picture.invisible)
        return first // 3 + 1

    def test_9_set_the_style_buttons_and_the_scroll_bar_read_as_what_they_are(self):
        button = accessible.client(self.app.control(CMD_SET))
        self.assertEqual((button.name, button.role), ("Set", accessible.ROLE_PUSHBUTTON))
        # Each style button carries the code it inserts as its description, as the swatches and pictures do.
        for control, style, code in ((CMD_BOLD, "Bold", "(!FB)"), (CMD_ITALIC, "Italic", "(!FI)"),
                                     (CMD_UNDERLINE, "Underline", "(!FU)"), (CMD_STRIKE, "Strike-through", "(!FS)")):
            with self.subTest(style=style):
                button = accessible.client(self.app.control(control))
                self.assertEqual((button.name, button.role, button.description),
                                 (style, accessible.ROLE_PUSHBUTTON, code))
        # The scroll bar is named by what it moves; its value is the grid's top row, as it moves.
        bar = accessible.client(self.app.scroll)
        self.assertEqual((bar.name, bar.role), ("Emoticon rows", accessible.ROLE_SCROLLBAR))
        row = self.top_row()
        self.assertEqual(bar.value, str(row))
        self.app.click_down_arrow()
        harness.assert_eventually(self, self.top_row, row + 1, 5)
        self.assertEqual(accessible.client(self.app.scroll).value, str(row + 1))


class MissingPicturesReadUnavailable(ReaderCase):
    """Vestrel copied to a folder without the emoticons folder: its pictures are there but unavailable."""

    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="vestrel-reader-"))
        # The program and the sender it carries beside it, without the pictures.
        for name in ("Vestrel.exe", "Kestrow.dll"):
            shutil.copy2(CONFIG.dist / name, cls.folder / name)
        cls.exe = cls.folder / "Vestrel.exe"
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_1_the_pictures_report_unavailable_and_the_swatches_do_not(self):
        box = probe().wait_msgbox(20000)
        self.assertIsNotNone(box, "no message about the missing pictures")
        probe().press(box["hwnd"], IDOK)
        self.app.wait_shown()
        pictures = self.pictures()
        self.assertEqual(len(pictures), 79)
        self.assertTrue(all(p.unavailable for p in pictures))
        self.assertEqual(pictures[6].name, "Sunglasses")
        self.assertFalse(any(s.unavailable for s in self.swatches()))


class MenuItemsActForAReader(ReaderCase):
    """The name field's menu from another process: a submenu's item gives the submenu's object, and each item's
    default action does what choosing it does, closing the menu as choosing does."""

    STYLES = ["Bold  (!FB)", "Italic  (!FI)", "Underline  (!FU)", "Strike-through  (!FS)"]
    # The places of the Insert submenus' items among the menu's children (ids from 1).
    INSERT_STYLE = 11
    INSERT_COLOUR = 12

    def open_menus(self):
        return [hwnd_of(window["hwnd"]) for window in probe().list(MENU_CLASS) if window["visible"]]

    def wait_menus(self, count):
        return harness.wait_until(lambda: (lambda m: m if len(m) == count else None)(self.open_menus()),
                                  timeout=5, message=f"{count} menus did not open")

    def open_menu_at(self, text, caret):
        self.reset_name(text)
        xdo.key("Home", *(["Right"] * caret))
        harness.wait_until(lambda: self.app.sel() == (caret, caret), timeout=5)
        xdo.key("shift+F10")
        return self.wait_menus(1)[0]

    def test_1_a_submenus_item_gives_the_submenus_object_listing_its_items(self):
        menu = self.open_menu_at("Sam", 1)
        found = accessible.child_object(menu, self.INSERT_STYLE)
        self.assertIsNotNone(found, "the item of Insert style has no object of its own")
        submenu, items = found
        self.assertEqual(submenu.role, accessible.ROLE_MENUPOPUP)
        self.assertEqual([item.name for item in items], self.STYLES)
        self.assertTrue(all(item.action == "Execute" for item in items), [item.action for item in items])
        # A command's item has no object of its own.
        self.assertIsNone(accessible.child_object(menu, 1))

    def test_2_a_submenus_item_opens_its_submenu(self):
        menu = self.wait_menus(1)[0]
        self.assertEqual(accessible.children(menu)[self.INSERT_COLOUR - 1].action, "Open")
        self.assertTrue(accessible.do_default_action(menu, self.INSERT_COLOUR))
        submenu = next(m for m in self.wait_menus(2) if m != menu)
        self.assertEqual(accessible.children(submenu)[4].name, f"Red  {DOT}$4")

    def test_3_an_items_default_action_inserts_its_code_and_closes_the_menu(self):
        menu = self.wait_menus(2)
        submenu = next(m for m in menu if accessible.children(m)[0].name.startswith("White"))
        self.assertTrue(accessible.do_default_action(submenu, 5))
        harness.wait_until(lambda: not self.open_menus(), timeout=5, message="the menu stayed open")
        self.wait_text(f"S{DOT}$4am")
        self.assertEqual(self.app.sel(), (4, 4))
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)

    def test_4_an_item_of_insert_style_inserts_its_code_from_its_submenus_object(self):
        menu = self.open_menu_at("Sam", 3)
        xdo.key("y")
        submenu = next(m for m in self.wait_menus(2) if m != menu)
        self.assertEqual([item.name for item in accessible.children(submenu)], self.STYLES)
        self.assertTrue(accessible.do_default_action(submenu, 1))
        harness.wait_until(lambda: not self.open_menus(), timeout=5, message="the menu stayed open")
        self.wait_text("Sam(!FB)")


if __name__ == "__main__":
    harness.main()
