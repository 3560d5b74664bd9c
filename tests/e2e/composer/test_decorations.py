"""The name field's gradients, frames and letter styles without a mouse: each submenu opened with its access key,
its items read by a screen reader from another process (the caption as the name, the result as the
description), each choice one step that Ctrl+Z takes back; the dialog of one's own colours driven by keys alone
and read from another process. The real Vestrel.exe, real key presses through the X server.

Run by CTest (vestrel_add_e2e_test) with --dist, --bin, --probe and --build.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402
from harness import accessible, probe, xdo  # noqa: E402
from harness.geometry import hwnd_of  # noqa: E402
from harness.vestrel import TXT_NICKNAME  # noqa: E402
from test_keyboard import DOT, MENU_ITEMS, NameEntry, open_menus  # noqa: E402

DIALOG_CLASS = "#32770"
DIALOG_TITLE = "Colour gradient"
GRADIENT = MENU_ITEMS.index("Colour gradient")
FRAME = MENU_ITEMS.index("Frame")
LETTERS = MENU_ITEMS.index("Letters")
GRADIENTS = ["Sunset", "Ocean", "Forest", "Berry", "Fire", "Night", "", "Choose colours\u2026"]
LETTER_STYLES = ["UPPER CASE", "lower case", "aLtErNaTiNg", "S p a c e d"]
# The colours in the palette's reading order, two rows of eight.
READING_ORDER = ["White", "Black", "Blue", "Yellow", "Red", "Brown", "Navy", "Teal",
                 "Cyan", "Dark green", "Bright green", "Orange", "Purple", "Magenta", "Light pink", "Light rose"]
IDOK = 1
IDCANCEL = 2


class TheDecorationSubmenus(NameEntry):
    """Each submenu by its access key, each item by its own; one Ctrl+Z gives the name back."""

    # What, the name, the selection, the submenu's key and its place, the item's key and its place, the result
    # (which the item's description reads as plain text), the name it makes.
    CASES = [
        ("Sunset over the whole name", "Sammy", None, "g", GRADIENT, "s", 0, "Sammy",
         f"{DOT}$4Sa{DOT}$7mm{DOT}$8y"),
        ("Fire over a selection, the colour after it back", f"{DOT}$3ab cd", (3, 2), "g", GRADIENT, "i", 4, "ab",
         f"{DOT}$3{DOT}$5a{DOT}$4b{DOT}$3 cd"),
        ("the seventh frame", "Sam", None, "f", FRAME, "7", 6, "-=[ Sam ]=-", "-=[ Sam ]=-"),
        ("the first frame around a selection", "Sam Sky", (4, 3), "f", FRAME, "1", 0,
         "(\u00af`\u00b7._.\u00b7[ Sky ]\u00b7._.\u00b7\u00b4\u00af)",
         "Sam (\u00af`\u00b7._.\u00b7[ Sky ]\u00b7._.\u00b7\u00b4\u00af)"),
        ("upper case, a code staying as written", "(!FB)sam", None, "l", LETTERS, "u", 0, "SAM", "(!FB)SAM"),
        ("lower case", "SAM", None, "l", LETTERS, "l", 1, "sam", "sam"),
        ("alternating", "Sammy", None, "l", LETTERS, "a", 2, "sAmMy", "sAmMy"),
        ("spaced, a shortcut kept whole", "Sam:)", None, "l", LETTERS, "s", 3, "S a m :)", "S a m :)"),
    ]

    def test_1_each_submenu_reads_and_chooses_its_items_and_ctrl_z_takes_each_back(self):
        for what, name, selection, submenu_key, submenu_at, key, at, shown, changed in self.CASES:
            with self.subTest(what):
                self.enter_name(name, selection)
                xdo.key("shift+F10")
                menu = self.wait_menus(1)[0]
                item = accessible.children(menu)[submenu_at]
                self.assertTrue(item.state & accessible.STATE_HASPOPUP)
                self.assertFalse(item.unavailable)
                xdo.key(submenu_key)
                submenu = next(m for m in self.wait_menus(2) if m != menu)
                items = accessible.children(submenu)
                if submenu_at == GRADIENT:
                    self.assertEqual([i.name for i in items], GRADIENTS)
                elif submenu_at == LETTERS:
                    self.assertEqual([i.name for i in items], LETTER_STYLES)
                else:
                    self.assertEqual(len(items), 8)
                    self.assertTrue(items[at].name.startswith(f"{at + 1}  "), items[at].name)
                self.assertEqual(items[at].description, shown)
                self.assertFalse(items[at].unavailable)
                self.choose_and_take_back(key, name, changed)
                xdo.key("ctrl+y")
                self.wait_text(changed)

    def test_2_an_item_that_changes_nothing_is_unavailable(self):
        self.enter_name("SAM")
        xdo.key("shift+F10")
        menu = self.wait_menus(1)[0]
        xdo.key("l")
        submenu = next(m for m in self.wait_menus(2) if m != menu)
        items = accessible.children(submenu)
        self.assertTrue(items[0].unavailable, "SAM is in upper case already")
        self.assertFalse(items[1].unavailable)
        xdo.key("Escape", "Escape")
        self.wait_no_menu()
        self.enter_name("")
        xdo.key("shift+F10")
        menu = self.wait_menus(1)[0]
        items = accessible.children(menu)
        self.assertTrue(items[GRADIENT].unavailable, "an empty name has no letters")
        self.assertTrue(items[LETTERS].unavailable)
        xdo.key("Escape")
        self.wait_no_menu()


class TheGradientDialog(NameEntry):
    """"Choose colours…" by keys alone: the colours walked with the arrows, added with Space, the last taken off
    with Backspace, applied with Enter; Escape changes nothing. A screen reader in another process reads every
    control and colour, and the run as a list."""

    def open_dialog(self):
        xdo.key("shift+F10")
        menu = self.wait_menus(1)[0]
        xdo.key("g")
        next(m for m in self.wait_menus(2) if m != menu)
        xdo.key("c")
        dialog = hwnd_of(probe().wait(DIALOG_CLASS, 10000, DIALOG_TITLE))
        self.assertIsNotNone(dialog, "the dialog did not open")
        harness.wait_until(lambda: not open_menus(), timeout=5, message="the menu stayed open")
        return dialog

    def close_with_escape(self):
        """Escape, and the dialog gone."""
        xdo.key("Escape")
        harness.wait_until(lambda: not probe().find(DIALOG_CLASS, DIALOG_TITLE), timeout=5,
                           message="the dialog stayed open")

    def control(self, dialog, cls=None, control_id=None):
        for window in probe().children(dialog, cls):
            if control_id is None or window["id"] == control_id:
                return hwnd_of(window["hwnd"])
        self.fail(f"no {cls or control_id} in the dialog")

    def run_read(self, dialog):
        return accessible.client(self.control(dialog, "VestrelRunSwatches")).name

    def test_1_the_dialog_belongs_to_the_window_and_reads_every_control_and_colour(self):
        self.enter_name("Sammy")
        dialog = self.open_dialog()
        self.__class__.dialog = dialog
        self.assertEqual(hwnd_of(probe().info(dialog)["owner"]), self.app.hwnd)
        grid = self.control(dialog, "VestrelColourGrid")
        colours = accessible.children(grid)
        self.assertEqual(sorted(c.name for c in colours), sorted(READING_ORDER))
        # The focus starts on the first colour.
        harness.wait_until(lambda: accessible.children(grid)[0].state & accessible.STATE_FOCUSED, timeout=5,
                           message="the first colour has no focus")
        self.assertEqual(accessible.children(grid)[0].name, "White")
        names = [accessible.client(self.control(dialog, control_id=i)).name for i in (IDOK, IDCANCEL)]
        self.assertEqual(names, ["OK", "Cancel"])
        reverse = accessible.client(self.control(dialog, control_id=204))
        self.assertEqual(reverse.name, "Reverse")
        self.assertTrue(accessible.client(self.control(dialog, control_id=IDOK)).unavailable,
                        "OK waits for two colours")
        self.assertEqual(self.run_read(dialog), "No colours yet")

    def test_2_arrows_and_space_build_the_run_and_backspace_takes_the_last_off(self):
        dialog = self.dialog
        ok = self.control(dialog, control_id=IDOK)
        # White, four to the right: Red; down a row and one left: Orange; one more left: Bright green; up a row
        # and one right: Yellow.
        xdo.key("Right", "Right", "Right", "Right", "space")
        harness.assert_eventually(self, lambda: self.run_read(dialog), "Red", 5)
        self.assertTrue(accessible.client(ok).unavailable)
        xdo.key("Down", "Left", "space")
        harness.assert_eventually(self, lambda: self.run_read(dialog), "Red, Orange", 5)
        self.assertFalse(accessible.client(ok).unavailable)
        xdo.key("Left", "space")
        harness.assert_eventually(self, lambda: self.run_read(dialog), "Red, Orange, Bright green", 5)
        xdo.key("BackSpace")
        harness.assert_eventually(self, lambda: self.run_read(dialog), "Red, Orange", 5)
        xdo.key("Up", "Right", "space")
        harness.assert_eventually(self, lambda: self.run_read(dialog), "Red, Orange, Yellow", 5)
        run = accessible.children(self.control(dialog, "VestrelRunSwatches"))
        self.assertEqual([c.name for c in run], ["Red", "Orange", "Yellow"])

    def test_3_enter_applies_the_run_as_one_step(self):
        xdo.key("Return")
        harness.wait_until(lambda: not probe().find(DIALOG_CLASS, DIALOG_TITLE), timeout=5,
                           message="the dialog stayed open")
        self.wait_text(f"{DOT}$4Sa{DOT}$7mm{DOT}$8y")
        self.wait_focus(TXT_NICKNAME)
        xdo.key("ctrl+z")
        self.wait_text("Sammy")

    def test_4_the_dialog_opens_again_with_the_run_last_applied_and_escape_changes_nothing(self):
        dialog = self.open_dialog()
        self.assertEqual(self.run_read(dialog), "Red, Orange, Yellow")
        xdo.key("alt+r")
        harness.assert_eventually(self, lambda: self.run_read(dialog), "Yellow, Orange, Red", 5)
        self.close_with_escape()
        self.wait_focus(TXT_NICKNAME)
        self.assertEqual(self.app.text(), "Sammy")
        # Escape kept nothing: the next opening shows the run last applied.
        dialog = self.open_dialog()
        self.assertEqual(self.run_read(dialog), "Red, Orange, Yellow")
        self.close_with_escape()

    def test_5_a_click_on_a_colour_adds_it_to_the_run(self):
        dialog = self.open_dialog()
        self.assertEqual(self.run_read(dialog), "Red, Orange, Yellow")
        grid = self.control(dialog, "VestrelColourGrid")
        blue = next(c for c in accessible.children(grid) if c.name == "Blue")
        xdo.click_rect(blue.rect)
        harness.assert_eventually(self, lambda: self.run_read(dialog), "Red, Orange, Yellow, Blue", 5)
        self.close_with_escape()
        self.wait_focus(TXT_NICKNAME)
        self.assertEqual(self.app.text(), "Sammy")


if __name__ == "__main__":
    harness.main()
