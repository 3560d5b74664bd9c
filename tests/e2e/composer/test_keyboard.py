"""Vestrel without a mouse: the name field's context menu from Shift+F10 and the Menu key with its Insert
submenus, Ctrl+B between two letters, Ctrl+Z after a palette click, Shift+Insert, undo and redo over several
steps, and the caret keys at an unseen Tab stop. The real Vestrel.exe, real key presses
through the X server; the menus found and read through the probe.

Each class launches Vestrel once and walks through its steps in order. Run by CTest (vestrel_add_e2e_test)
with --dist, --bin, --probe and --build.
"""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import accessible, probe, xdo  # noqa: E402
from harness.geometry import Rect, hwnd_of  # noqa: E402
from harness.vestrel import CMD_BOLD, CMD_ITALIC, CMD_STRIKE, CMD_UNDERLINE, TXT_HIDDEN, TXT_HIDDEN2, \
    TXT_NICKNAME  # noqa: E402

DOT = "\u00b7"
MENU_CLASS = "#32768"
PREVIEW = 120
# The name field's menu as a screen reader names its items ("" for a separator).
MENU_ITEMS = ["Undo", "Redo", "", "Cut", "Copy", "Paste", "Delete", "", "Select All", "", "Insert style",
              "Insert colour", "Insert emoticon", "", "Rainbow letters", "Colour gradient", "Frame", "Letters",
              "Remove codes"]
RAINBOW_LETTERS = MENU_ITEMS.index("Rainbow letters")
REMOVE_CODES = MENU_ITEMS.index("Remove codes")
# Label1 ... Label16: the colour's name and its number.
COLOURS = [("White", 0), ("Black", 1), ("Blue", 12), ("Yellow", 8), ("Red", 4), ("Brown", 5), ("Navy", 2),
           ("Dark green", 3), ("Bright green", 9), ("Orange", 7), ("Purple", 6), ("Magenta", 13),
           ("Light pink", 20), ("Light rose", 19), ("Cyan", 11), ("Teal", 10)]


def open_menus():
    """The menu windows on the screen, in the order the probe lists them."""
    # The list tells each window's visibility itself: a menu that closes between two questions is no error.
    return [hwnd_of(window["hwnd"]) for window in probe().list(MENU_CLASS) if window["visible"]]


class KeyboardCase(harness.VestrelSession):
    """One Vestrel for all numbered steps of a class."""

    def wait_text(self, expected):
        harness.assert_eventually(self, self.app.text, expected, 5)

    def wait_menus(self, count):
        return harness.wait_until(lambda: (lambda m: m if len(m) == count else None)(open_menus()), timeout=5,
                                  message=f"{count} menus did not open")

    def wait_no_menu(self):
        harness.wait_until(lambda: not open_menus(), timeout=5, message="the menu stayed open")

    def reset_name(self, text, caret=None):
        """Clicks into the name field, replaces its text by typing, and puts the caret at caret (the end)."""
        KeyboardCase._resets = getattr(KeyboardCase, "_resets", 0) + 1
        self.app.click(TXT_NICKNAME, fx=0.95 if KeyboardCase._resets % 2 else 0.9)
        self.wait_focus(TXT_NICKNAME)
        xdo.key("End", "shift+Home", "BackSpace")
        if text:
            xdo.type(text)
        self.wait_text(text)
        if caret is not None:
            xdo.key("Home", *(["Right"] * caret))
            harness.wait_until(lambda: self.app.sel() == (caret, caret), timeout=5)


class InsertMenuFromTheKeyboard(KeyboardCase):
    def test_1_shift_f10_y_enter_puts_the_bold_code_at_the_caret(self):
        # Right after start the focus is in the unseen field; typing goes to the name field.
        self.wait_focus(TXT_HIDDEN)
        xdo.type("Sam")
        self.wait_text("Sam")
        xdo.key("Left", "Left")
        harness.wait_until(lambda: self.app.sel() == (1, 1), timeout=5)
        xdo.key("shift+F10")
        menus = self.wait_menus(1)
        # Opened from the keyboard, the menu stands at the caret, below its line.
        caret = probe().focus(self.app.hwnd)["caret_screen"]
        place = probe().rect(menus[0])
        self.assertLessEqual(abs(place.left - caret["left"]), 4, (place, caret))
        self.assertGreaterEqual(place.top, caret["top"])
        self.assertLessEqual(place.top, probe().rect(self.app.name).bottom + 2)
        xdo.key("y")
        self.wait_menus(2)
        xdo.key("Return")
        self.wait_no_menu()
        self.wait_text("S(!FB)am")
        self.assertEqual(self.app.sel(), (6, 6))
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)

    def test_2_shift_f10_o_four_downs_enter_puts_the_fifth_colour_in(self):
        xdo.key("shift+F10")
        self.wait_menus(1)
        xdo.key("o")
        self.wait_menus(2)
        xdo.key("Down", "Down", "Down", "Down", "Return")
        self.wait_no_menu()
        self.wait_text("S(!FB)" + DOT + "$4am")
        self.assertEqual(self.app.sel(), (9, 9))

    def test_3_shift_f10_e_enter_puts_the_first_shortcut_in(self):
        xdo.key("shift+F10")
        self.wait_menus(1)
        xdo.key("e")
        menus = self.wait_menus(2)
        # The 79 pictures stand in columns that keep the submenu on the screen.
        screen = probe().call("screen")
        for menu in menus:
            place = probe().rect(menu)
            self.assertTrue(Rect(0, 0, screen["width"], screen["height"]).contains(place), place)
        xdo.key("Return")
        self.wait_no_menu()
        self.wait_text("S(!FB)" + DOT + "$4:)am")
        self.assertEqual(self.app.sel(), (11, 11))

    def test_4_shift_f10_a_selects_all(self):
        xdo.key("shift+F10")
        self.wait_menus(1)
        xdo.key("a")
        self.wait_no_menu()
        harness.wait_until(lambda: self.app.sel() == (0, 13), timeout=5)
        self.assertEqual(self.app.text(), "S(!FB)" + DOT + "$4:)am")

    def test_5_escape_backs_out_of_the_submenu_then_the_menu(self):
        xdo.key("End", "shift+F10")
        self.wait_menus(1)
        xdo.key("o")
        self.wait_menus(2)
        xdo.key("Escape")
        self.wait_menus(1)
        xdo.key("Escape")
        self.wait_no_menu()
        self.assertEqual(self.app.text(), "S(!FB)" + DOT + "$4:)am")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)

    def test_6_the_menu_key_in_the_unseen_field_after_a_scroll_opens_the_name_fields_menu(self):
        self.reset_name("Sam", caret=1)
        self.app.click_down_arrow()
        self.wait_focus(TXT_HIDDEN)
        xdo.key("Menu")
        self.wait_menus(1)
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        xdo.key("y", "Down", "Return")
        self.wait_no_menu()
        self.wait_text("S(!FI)am")
        self.assertEqual(self.app.sel(), (6, 6))


def colour_index(number):
    """The swatch (from 0 for Label1) of a colour number."""
    return [n for _, n in COLOURS].index(number)


class NameEntry(KeyboardCase):
    """Names with colour codes entered as a user enters them: the text typed, each colour code put in with a
    click on its swatch."""

    def enter_name(self, text, selection=None):
        """Replaces the name field's text with text, then selects selection (start, length) of it; None leaves
        the caret at the end."""
        self.reset_name("")
        entered = ""
        for part in re.split(f"({DOT}\\$\\d+)", text):
            if not part:
                continue
            if part.startswith(DOT):
                swatch = accessible.children(self.app.frames[1])[colour_index(int(part[2:]))]
                xdo.click_rect(swatch.rect)
            else:
                xdo.type(part)
            entered += part
            self.wait_text(entered)
        if selection:
            start, length = selection
            xdo.key("Home", *(["Right"] * start), *(["shift+Right"] * length))
            harness.wait_until(lambda: self.app.sel() == (start, start + length), timeout=5)

    def choose_and_take_back(self, key, name, changed):
        """Chooses the open menu's item of key, then waits for the name it makes, the focus in the name field,
        and for name again after one Ctrl+Z."""
        xdo.key(key)
        self.wait_no_menu()
        self.wait_text(changed)
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        xdo.key("ctrl+z")
        self.wait_text(name)


class TheStretchItems(NameEntry):
    """Rainbow letters and Remove codes from the menu, by their access keys: each change is one step that Ctrl+Z
    takes back; an item with nothing to change is unavailable."""

    # What, the name, the selection (start, length; None for none), the item's access key, the name it makes.
    CHANGES = [
        ("a selection inside a name coloured before and after it, with a space", f"{DOT}$3Sam Sky{DOT}$12x", (4, 5),
         "w", f"{DOT}$3S{DOT}$4a{DOT}$7m {DOT}$8S{DOT}$9k{DOT}$3y{DOT}$12x"),
        ("nothing selected: the whole name, a shortcut inside staying whole", "a:)b", None, "w",
         f"{DOT}$4a:){DOT}$7b"),
        ("codes inside the range: the colour goes, the style stays", f"(!FB)a{DOT}$12b", (0, 11), "w",
         f"(!FB){DOT}$4a{DOT}$7b"),
        ("nothing selected: every code of the name goes", f"(!FB)a{DOT}$4b:)", None, "m", "ab:)"),
        ("the codes inside a selection go", f"(!FB)a(!FI)b{DOT}$4c", (6, 6), "m", f"(!FB)ab{DOT}$4c"),
    ]
    # What, the name, the item that has nothing to change there.
    NOTHING_TO_CHANGE = [
        ("already in the rainbow", f"{DOT}$4a{DOT}$7b", RAINBOW_LETTERS),
        ("no codes", "a:)b", REMOVE_CODES),
        ("only spaces selected", "a  b", RAINBOW_LETTERS),
    ]

    def test_1_each_change_is_one_step_that_ctrl_z_takes_back(self):
        for what, name, selection, key, changed in self.CHANGES:
            with self.subTest(what):
                self.enter_name(name, selection)
                xdo.key("shift+F10")
                menu = self.wait_menus(1)[0]
                items = accessible.children(menu)
                self.assertFalse(items[RAINBOW_LETTERS if key == "w" else REMOVE_CODES].unavailable)
                self.choose_and_take_back(key, name, changed)

    def test_2_an_item_with_nothing_to_change_is_unavailable(self):
        for what, name, item in self.NOTHING_TO_CHANGE:
            with self.subTest(what):
                self.enter_name(name, (1, 2) if what == "only spaces selected" else None)
                xdo.key("shift+F10")
                menu = self.wait_menus(1)[0]
                self.assertTrue(accessible.children(menu)[item].unavailable, what)
                xdo.key("Escape")
                self.wait_no_menu()
                self.assertEqual(self.app.text(), name)


# The rainbow's colours as the screen shows them, in their order.
RAINBOW = [0xFF0000, 0xFF8000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0x800080]


def colour_sequence(columns):
    """The rainbow colours a stretch of the screen shows from the left, each run of columns once."""
    sequence = []
    for column in columns:
        shown = [c for c in column if c in RAINBOW]
        if len(shown) == 1 and (not sequence or sequence[-1] != shown[0]):
            sequence.append(shown[0])
    return sequence


class ARainbowNameInThePreviewAndTheMessenger(NameEntry):
    """What the preview draws for a rainbow name is what the messenger's history shows once it is set."""

    with_messenger = True

    def test_1_the_preview_and_the_history_show_the_same_colours_in_turn(self):
        self.enter_name("Sam Sky")
        xdo.key("shift+F10")
        self.wait_menus(1)
        xdo.key("w")
        self.wait_no_menu()
        name = f"{DOT}$4S{DOT}$7a{DOT}$8m {DOT}$9S{DOT}$11k{DOT}$12y"
        self.wait_text(name)
        preview = harness.wait_until(lambda: probe().child(self.app.hwnd, PREVIEW), timeout=5)
        expected = RAINBOW[:6]
        harness.wait_until(lambda: colour_sequence(probe().colours(probe().rect(preview))) == expected, timeout=5,
                           message=f"the preview shows {colour_sequence(probe().colours(probe().rect(preview)))}")
        xdo.key("Return")
        self.messenger.wait_line("NICK " + name)
        window = self.messenger.window(1)
        client = probe().client(window.hwnd)
        pane = probe().rect(window.pane)
        header = round(70 * probe().call("screen")["dpi"] / 96)
        history = Rect(client.left + 1, client.top + header + 2, client.right - 1, pane.top - 2)
        harness.wait_until(lambda: colour_sequence(probe().colours(history)) == expected, timeout=5,
                           message=f"the history shows {colour_sequence(probe().colours(history))}")


class ShortcutsAndUndo(KeyboardCase):
    def test_1_ctrl_b_between_two_letters(self):
        self.reset_name("ab", caret=1)
        xdo.key("ctrl+b")
        self.wait_text("a(!FB)b")
        self.assertEqual(self.app.sel(), (6, 6))

    def test_2_ctrl_i_and_ctrl_u_after_a_scroll_go_to_the_name_field(self):
        self.app.click_down_arrow()
        self.wait_focus(TXT_HIDDEN)
        xdo.key("ctrl+i", "ctrl+u")
        self.wait_text("a(!FB)(!FI)(!FU)b")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)

    def test_3_ctrl_z_after_a_swatch_click_gives_the_text_back(self):
        self.reset_name("Sam", caret=1)
        red = accessible.children(self.app.frames[1])[4]
        xdo.click_rect(red.rect)
        self.wait_text("S" + DOT + "$4am")
        xdo.key("ctrl+z")
        self.wait_text("Sam")
        self.assertEqual(self.app.sel(), (1, 1))
        # The next insertion lands where the caret was left.
        xdo.key("ctrl+b")
        self.wait_text("S(!FB)am")

    def test_4_typing_still_undoes_as_before(self):
        xdo.key("End")
        xdo.type("my")
        self.wait_text("S(!FB)ammy")
        xdo.key("ctrl+z")
        self.wait_text("S(!FB)am")


class PasteAndHistory(KeyboardCase):
    """Shift+Insert takes the clipboard's text without its control characters; Ctrl+Z takes back one step at a
    time and Ctrl+Y and Ctrl+Shift+Z put them back; the keys at an unseen Tab stop act in the name field."""

    def test_1_shift_insert_keeps_no_control_character(self):
        self.reset_name("Sam")
        probe().set_clipboard("Sam\b\b\bEve\tX")
        xdo.key("shift+Insert")
        self.wait_text("SamSamEveX")
        self.assertEqual(self.app.sel(), (10, 10))
        # Undo and redo bring none back either.
        xdo.key("ctrl+z")
        self.wait_text("Sam")
        xdo.key("ctrl+y")
        self.wait_text("SamSamEveX")

    def test_2_undo_goes_back_step_by_step_and_redo_forward(self):
        self.reset_name("Hello")
        xdo.key("ctrl+b", "ctrl+i")
        self.wait_text("Hello(!FB)(!FI)")
        xdo.key("ctrl+z")
        self.wait_text("Hello(!FB)")
        xdo.key("ctrl+z")
        self.wait_text("Hello")
        self.assertEqual(self.app.sel(), (5, 5))
        xdo.key("ctrl+y")
        self.wait_text("Hello(!FB)")
        xdo.key("ctrl+shift+z")
        self.wait_text("Hello(!FB)(!FI)")
        self.assertEqual(self.app.sel(), (15, 15))

    def test_3_undo_after_an_insertion_never_brings_back_what_was_taken_back(self):
        self.reset_name("")
        xdo.type("Sam")
        self.wait_text("Sam")
        xdo.key("ctrl+z")
        self.wait_text("")
        xdo.key("ctrl+b")
        self.wait_text("(!FB)")
        xdo.key("ctrl+z")
        self.wait_text("")
        # The typing undone before the insertion cannot be redone any more: the insertion can.
        xdo.key("ctrl+y")
        self.wait_text("(!FB)")

    def test_4_home_end_arrows_and_delete_at_the_unseen_tab_stop_act_in_the_name_field(self):
        self.reset_name("Sam", caret=1)
        xdo.key("shift+Tab")
        self.wait_focus(TXT_HIDDEN)
        xdo.key("Home")
        self.wait_focus(TXT_NICKNAME)
        harness.wait_until(lambda: self.app.sel() == (0, 0), timeout=5)
        xdo.key("shift+Tab")
        self.wait_focus(TXT_HIDDEN)
        xdo.key("End")
        harness.wait_until(lambda: self.app.sel() == (3, 3), timeout=5)
        xdo.key("shift+Tab")
        self.wait_focus(TXT_HIDDEN)
        xdo.key("Left")
        harness.wait_until(lambda: self.app.sel() == (2, 2), timeout=5)
        xdo.key("shift+Tab")
        self.wait_focus(TXT_HIDDEN)
        xdo.key("Delete")
        self.wait_text("Sa")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        self.assertEqual(self.app.text(TXT_HIDDEN), "")


class WhatAScreenReaderReads(KeyboardCase):
    """The window's controls and the open menus as assistive technology reads them from another process."""

    def test_1_the_name_field_the_unseen_fields_the_style_buttons_and_the_frames(self):
        name = accessible.client(self.app.name)
        self.assertEqual((name.name, name.role), ("Nickname", accessible.ROLE_TEXT))
        self.assertFalse(name.state & accessible.STATE_OFFSCREEN)
        for unseen in (TXT_HIDDEN, TXT_HIDDEN2):
            with self.subTest(unseen=unseen):
                field = accessible.client(self.app.control(unseen))
                self.assertEqual((field.name, field.role), ("Nickname", accessible.ROLE_TEXT))
                self.assertTrue(field.state & accessible.STATE_OFFSCREEN, hex(field.state))
        for control, style, caption in ((CMD_BOLD, "Bold", "B"), (CMD_ITALIC, "Italic", "I"),
                                        (CMD_UNDERLINE, "Underline", "U"), (CMD_STRIKE, "Strike-through", "S")):
            with self.subTest(style=style):
                button = accessible.client(self.app.control(control))
                self.assertEqual((button.name, button.role), (style, accessible.ROLE_PUSHBUTTON))
                self.assertEqual(self.app.text(control), caption)
        for frame, caption in zip(self.app.frames, ("Font Styles", "Colours", "Emoticons")):
            with self.subTest(frame=caption):
                group = accessible.client(frame)
                self.assertEqual((group.name, group.role), (caption, accessible.ROLE_GROUPING))
        # The frames' items are still theirs.
        self.assertEqual([s.name for s in accessible.children(self.app.frames[1])[:16]],
                         [name for name, _ in COLOURS])

    def test_2_the_menu_and_the_colour_submenu_name_every_item(self):
        self.reset_name("Sam")
        xdo.key("shift+F10")
        menu = self.wait_menus(1)[0]
        items = accessible.children(menu)
        self.assertEqual([item.name or "" for item in items], MENU_ITEMS)
        self.assertEqual([item.role for item in items],
                         [accessible.ROLE_SEPARATOR if not text else accessible.ROLE_MENUITEM for text in MENU_ITEMS])
        self.assertTrue(items[11].state & accessible.STATE_HASPOPUP)
        self.assertFalse(items[0].state & accessible.STATE_UNAVAILABLE, "the typing can be undone")
        self.assertTrue(items[1].state & accessible.STATE_UNAVAILABLE, "nothing is undone to redo")
        self.assertTrue(items[3].state & accessible.STATE_UNAVAILABLE, "nothing is selected to cut")
        xdo.key("o")
        submenu = next(m for m in self.wait_menus(2) if m != menu)
        colours = accessible.children(submenu)
        # In the palette's order: its swatches row by row, left to right, where the screen shows them.
        swatches = sorted(accessible.children(self.app.frames[1])[:16], key=lambda s: (s.rect.top, s.rect.left))
        self.assertEqual([c.name for c in colours], [f"{s.name}  {s.description}" for s in swatches])
        self.assertEqual(colours[7].name, f"Teal  {DOT}$10")
        self.assertTrue(all(c.role == accessible.ROLE_MENUITEM for c in colours))
        self.assertEqual(accessible.client(submenu).role, accessible.ROLE_MENUPOPUP)
        # The highlighted item is the focused one, where the item's place on the screen is.
        xdo.key("Down", "Down", "Down", "Down")
        harness.wait_until(lambda: accessible.children(submenu)[4].state & accessible.STATE_FOCUSED, timeout=5)
        red = accessible.children(submenu)[4]
        self.assertTrue(probe().rect(submenu).contains(red.rect), red.rect)
        xdo.key("Escape", "Escape")
        self.wait_no_menu()

    def test_3_the_emoticon_submenu_names_every_picture(self):
        xdo.key("shift+F10")
        menu = self.wait_menus(1)[0]
        xdo.key("e")
        submenu = next(m for m in self.wait_menus(2) if m != menu)
        pictures = accessible.children(submenu)
        self.assertEqual(len(pictures), 79)
        self.assertEqual(pictures[0].name, "Smile  :)")
        self.assertEqual(pictures[54].name, "Dog face  (&)")
        self.assertEqual(pictures[78].name, "Soccer ball  (so)")
        xdo.key("Escape", "Escape")
        self.wait_no_menu()


if __name__ == "__main__":
    harness.main()
