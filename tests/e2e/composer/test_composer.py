"""The composer window end to end: the real Vestrel.exe, the registered Kestrow.dll and the demo messenger,
with real mouse clicks and key strokes sent to the X server.

Each test class launches Vestrel once and walks through its steps in order (the tests are numbered), so the
whole file needs only a few launches. Run by CTest (vestrel_add_e2e_test) with --dist, --bin, --probe, --build.
"""

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import CONFIG, accessible, close_boxes, probe, xdo  # noqa: E402
from harness.vestrel import (CMD_BOLD, CMD_ITALIC, CMD_SET, CMD_STRIKE, CMD_UNDERLINE, F_FS,  # noqa: E402
                             FORM_CLASS, LABEL1, LABEL18, PLACEHOLDER, TXT_HIDDEN, TXT_HIDDEN2,
                             TXT_NICKNAME, VSCROLL1)

BLANK = "Your nickname cannot be blank."
NO_CONVERSATION = "A conversation window needs to be open before setting text."
IDOK = 1

STYLE_CODES = {CMD_BOLD: "(!FB)", CMD_ITALIC: "(!FI)", CMD_UNDERLINE: "(!FU)", CMD_STRIKE: "(!FS)"}
# Label1 ... Label16 and their colour numbers.
SWATCH_NUMBERS = [0, 1, 12, 8, 4, 5, 2, 3, 9, 7, 6, 13, 20, 19, 11, 10]
DOT = "\u00b7"

TAB_ORDER = [TXT_NICKNAME, TXT_HIDDEN2, CMD_STRIKE, CMD_UNDERLINE, CMD_ITALIC, CMD_BOLD, CMD_SET, VSCROLL1,
             TXT_HIDDEN]


def swatch_code(index):
    return f"{DOT}${SWATCH_NUMBERS[index]}"


class Vestrel(harness.Vestrel):
    """Vestrel with its windowless controls as assistive technology reads them: the swatches are the first
    children of fColour's client object, Label18 the first child of the form's."""

    def label(self, control_id):
        if control_id == LABEL18:
            return accessible.children(self.hwnd)[0]
        return accessible.children(self.frames[1])[control_id - LABEL1]

    def label_rect(self, control_id):
        """The screen rectangle of a swatch or of Label18."""
        return self.label(control_id).rect

    def rect(self, control_id):
        if LABEL1 <= control_id < LABEL1 + 16 or control_id == LABEL18:
            return self.label_rect(control_id)
        return super().rect(control_id)

    def label18_text(self):
        return self.label(LABEL18).name


class VestrelCase(harness.VestrelSession):
    """A class that keeps one Vestrel (and, when asked, one demo messenger) for all its numbered steps."""

    with_messenger = True
    vestrel_class = Vestrel

    def reset_name(self, text):
        """Clicks into the name field, replaces its text by typing, and leaves the caret at the end."""
        self.app.click(TXT_NICKNAME, fx=0.95)
        self.wait_focus(TXT_NICKNAME)
        xdo.key("End", "shift+Home", "BackSpace")
        if text:
            xdo.type(text)
        harness.wait_until(lambda: self.app.text() == text, timeout=5)

    def expect_box(self, title, text, icon):
        box = probe().wait_msgbox(10000)
        self.assertIsNotNone(box, f"no message box saying {text!r}")
        self.assertEqual(box["title"], title)
        self.assertEqual(box["text"], text)
        self.assertEqual(box["icon"], icon)
        self.assertEqual([b["id"] for b in box["buttons"]], [IDOK])
        probe().press(box["hwnd"], IDOK)
        harness.wait_until(lambda: probe().msgbox() is None, timeout=5)
        return box



class StartUpAndTabWalk(VestrelCase):
    """The state right after start, a key typed before any click, then Tab and Shift+Tab all the way round."""

    with_messenger = False

    def test_1_the_window_shows_its_title_fixed_outer_size_and_sits_centred(self):
        screen = probe().call("screen")
        rect = probe().rect(self.app.hwnd)
        width = int(4650 * screen["dpi"] / 1440 + 0.5)
        height = int(3255 * screen["dpi"] / 1440 + 0.5)
        self.assertEqual(probe().text(self.app.hwnd), "Vestrel")
        self.assertEqual((rect.width, rect.height), (width, height))
        if screen["dpi"] == 96:
            self.assertEqual((rect.width, rect.height), (310, 217))
        self.assertEqual(rect.left, (screen["width"] - width) // 2)
        self.assertEqual(rect.top, (screen["height"] - height) // 2)

    def test_2_the_focus_starts_in_the_unseen_field_and_the_placeholder_shows(self):
        self.wait_focus(TXT_HIDDEN)
        self.assertEqual(self.app.text(), PLACEHOLDER)
        client = probe().client(self.app.hwnd)
        hidden = probe().rect(self.app.control(TXT_HIDDEN))
        self.assertGreaterEqual(hidden.top, client.bottom)

    def test_3_a_key_typed_before_any_click_goes_to_the_name_field_without_the_placeholder(self):
        xdo.type("x")
        harness.wait_until(lambda: self.app.text() == "x", timeout=5)
        self.assertEqual(self.app.text(TXT_HIDDEN), "")
        self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
        # Back to the start state for the Tab walk: the placeholder typed in again, the focus in the unseen
        # field before the name field.
        xdo.key("BackSpace")
        xdo.type(PLACEHOLDER)
        harness.wait_until(lambda: self.app.text() == PLACEHOLDER, timeout=10)
        xdo.key("shift+Tab")
        self.wait_focus(TXT_HIDDEN)

    def test_4_tab_walks_the_focusable_controls_in_order_across_the_frames(self):
        for expected in TAB_ORDER:
            xdo.key("Tab")
            self.wait_focus(expected)
            if expected == TXT_NICKNAME:
                # Tabbing into the name field clears the placeholder.
                harness.wait_until(lambda: self.app.text() == "", timeout=5)

    def test_5_shift_tab_walks_back(self):
        self.assertEqual(self.app.focus_id(), TXT_HIDDEN)
        for expected in reversed(TAB_ORDER[:-1]):
            xdo.key("shift+Tab")
            self.wait_focus(expected)
        xdo.key("shift+Tab")
        self.wait_focus(TXT_HIDDEN)


class Palettes(VestrelCase):
    """Every style button and swatch inserts its code at the caret; the focus afterwards; the about box."""

    with_messenger = False

    def test_1_style_buttons_insert_at_the_caret_and_give_the_focus_back(self):
        # (keys that place the caret in "Sam", the button, the text and the caret afterwards)
        cases = [
            (["Home"], CMD_BOLD, "(!FB)Sam", 5),
            (["Home", "Right"], CMD_ITALIC, "S(!FI)am", 6),
            (["End"], CMD_UNDERLINE, "Sam(!FU)", 8),
            (["Home", "Right", "shift+Right", "shift+Right"], CMD_STRIKE, "S(!FS)am", 6),
        ]
        for keys, button, after, caret in cases:
            with self.subTest(button=STYLE_CODES[button]):
                self.reset_name("Sam")
                xdo.key(*keys)
                self.app.click(button)
                harness.wait_until(lambda: self.app.text() == after, timeout=5)
                self.wait_focus(TXT_NICKNAME)
                self.assertEqual(self.app.sel(), (caret, caret))

    def test_2_bold_twice_in_an_empty_field_inserts_twice(self):
        self.reset_name("")
        self.app.click(CMD_BOLD)
        harness.wait_until(lambda: self.app.text() == "(!FB)", timeout=5)
        self.app.click(CMD_BOLD)
        harness.wait_until(lambda: self.app.text() == "(!FB)(!FB)", timeout=5)
        self.assertEqual(self.app.sel(), (10, 10))

    def test_2b_a_style_button_shows_its_tip_when_the_pointer_rests_on_it_and_still_takes_its_click(self):
        # The button relays its mouse messages to the tooltip from its one subclass.
        self.reset_name("")
        xdo.move(*self.app.rect(CMD_ITALIC).center)
        tip = harness.wait_until(lambda: next((w for w in probe().list("tooltips_class32") if w.get("visible")
                                               and w.get("text") == "Italic  (!FI)"), None), timeout=5)
        self.assertIsNotNone(tip)
        self.app.click(CMD_ITALIC)
        harness.wait_until(lambda: self.app.text() == "(!FI)", timeout=5)

    def test_3_every_swatch_inserts_its_code_at_the_caret_and_leaves_the_focus(self):
        for index in range(16):
            code = swatch_code(index)
            with self.subTest(swatch=f"Label{index + 1}"):
                self.reset_name("Sam")
                xdo.key("Home", "Right")
                self.app.click(LABEL1 + index)
                harness.wait_until(lambda: self.app.text() == "S" + code + "am", timeout=5)
                self.assertEqual(self.app.focus_id(), TXT_NICKNAME)
                self.assertEqual(self.app.sel(), (1 + len(code), 1 + len(code)))

    def test_4_a_swatch_click_leaves_the_focus_on_another_control(self):
        self.reset_name("Sam")
        xdo.key("Tab")
        self.wait_focus(TXT_HIDDEN2)
        self.app.click(LABEL1 + 2)
        harness.wait_until(lambda: self.app.text() == "Sam" + swatch_code(2), timeout=5)
        self.assertEqual(self.app.focus_id(), TXT_HIDDEN2)

    def test_4b_the_swatches_show_their_colours_on_the_screen(self):
        for index, colour in ((1, (0, 0, 0)), (2, (0, 0, 255)), (4, (255, 0, 0)), (15, (0, 128, 128))):
            with self.subTest(swatch=f"Label{index + 1}"):
                rect = self.app.label_rect(LABEL1 + index)
                self.assertEqual(rect.width, rect.height)
                self.assertEqual(probe().pixel(*rect.center), colour)

    def test_5_the_credit_label_shows_the_about_box(self):
        credit = self.app.label18_text()
        self.assertTrue(credit)
        self.app.click(LABEL18)
        stars = "*" * 37
        self.expect_box("About:", "\r\n".join([stars, stars, "*", "*" + " " * 16 + credit, "*", stars, stars]),
                        "information")


class Set(VestrelCase):
    """Set refuses a blank name, types "/nick " and the name into the conversation window, twice, and with no
    conversation window open leaves the library's message to the user."""

    def events_now(self):
        return self.messenger.settle()

    def test_1_set_with_the_placeholder_is_refused(self):
        self.app.click(CMD_SET)
        self.expect_box("Error:", BLANK, "error")
        self.assertEqual(self.events_now(), [])
        self.assertEqual(self.app.text(), PLACEHOLDER)

    def test_2_set_with_an_empty_field_is_refused(self):
        self.reset_name("")
        self.app.click(CMD_SET)
        self.expect_box("Error:", BLANK, "error")
        self.assertEqual(self.events_now(), [])

    def compose(self):
        """(!FB)Sam·$4 with the mouse: the name typed, bold in front, red at the end."""
        self.reset_name("Sam")
        xdo.key("Home")
        self.app.click(CMD_BOLD)
        harness.wait_until(lambda: self.app.text() == "(!FB)Sam", timeout=5)
        xdo.key("End")
        self.app.click(LABEL1 + 4)
        name = "(!FB)Sam" + DOT + "$4"
        harness.wait_until(lambda: self.app.text() == name, timeout=5)
        return name

    def expected_events(self, name):
        command = "/nick " + name
        return [("WM_CHAR", c.encode("cp1252")[0], 0) for c in command] + [("WM_KEYDOWN", 13, 0),
                                                                           ("WM_KEYUP", 13, 0)]

    def test_3_set_types_nick_and_the_name_then_enter_code_for_code(self):
        name = self.compose()
        self.app.click(CMD_SET)
        expected = self.expected_events(name)
        self.messenger.wait_events(len(expected))
        self.assertEqual(self.events_now(), expected)
        self.messenger.wait_line("NICK " + name)
        self.assertEqual(self.messenger.nicks(), [name])
        self.assertEqual(self.app.text(), name)
        # The conversation window stays in front.
        foreground = probe().foreground()["hwnd"]
        self.assertIn(foreground, (self.messenger.window(1).hwnd, self.messenger.window(1).pane))

    def test_4_set_again_types_the_command_again(self):
        name = self.app.text()
        self.app.click_empty_spot()
        self.app.click(CMD_SET)
        expected = self.expected_events(name)
        self.messenger.wait_events(2 * len(expected))
        self.assertEqual(self.events_now(), expected + expected)
        self.assertEqual(self.app.text(), name)

    def test_5_set_with_no_conversation_window_shows_only_the_librarys_message(self):
        name = self.app.text()
        self.messenger.stop()
        type(self).messenger = None
        self.app.click_empty_spot()
        self.app.click(CMD_SET)
        self.expect_box("Error:", NO_CONVERSATION, "information")
        # A key typed into the name field after the box closed reaches it only once the window's queue is past
        # the click: any box of Vestrel's own after the library's would have come by then (and taken the key).
        self.app.click(TXT_NICKNAME, fx=0.95)
        xdo.key("End", "x")
        harness.wait_until(lambda: self.app.text() == name + "x", timeout=5)
        self.assertIsNone(probe().msgbox())


class MissingLibrary(unittest.TestCase):
    """Without Kestrow.dll beside it, Vestrel says so and ends without showing its window."""

    def tearDown(self):
        close_boxes()
        harness.stop_all()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_the_error_box_and_no_window(self):
        # A copy of the program with its pictures and without its sender; nothing is registered either way.
        self.folder = Path(tempfile.mkdtemp(prefix="no-sender-"))
        shutil.copy2(CONFIG.dist / "Vestrel.exe", self.folder / "Vestrel.exe")
        shutil.copytree(CONFIG.dist / "emoticons", self.folder / "emoticons")
        proc = harness.start(self.folder / "Vestrel.exe")
        box = probe().wait_msgbox(20000)
        self.assertIsNotNone(box)
        self.assertEqual(box["title"], "Error:")
        self.assertEqual(box["icon"], "error")
        self.assertIn("conversation sender could not be created", box["text"])
        # The cause, not the system's number for it (which, with the manifest, says access denied).
        self.assertIn(f"Kestrow.dll is not in Vestrel's folder, {harness.winpath(self.folder)}\r\n", box["text"])
        self.assertNotRegex(box["text"], r"0x[0-9A-Fa-f]{8}")
        for window in probe().list(FORM_CLASS):
            self.assertFalse(probe().info(harness.hwnd_of(window["hwnd"]))["visible"])
        probe().press(box["hwnd"], IDOK)
        self.assertEqual(proc.wait(20), 1)
        self.assertEqual(probe().list(FORM_CLASS), [])


class HighDpi(unittest.TestCase):
    """At 144 DPI every twips measure scales: the window is 465 x 326 pixels, centred, its controls in scale."""

    DPI = 144
    OUTER = (465, 326)
    # Half a pixel rounds up: 285 twips are 28.5 pixels at 144 DPI, so 29.
    FIELD = (422, 29)
    BOLD_IN_FRAME = (12, 24)

    @classmethod
    def setUpClass(cls):
        harness.set_screen_dpi(cls.DPI)
        harness.register_kestrow()

    @classmethod
    def tearDownClass(cls):
        close_boxes()
        harness.set_screen_dpi(96)

    def test_the_window_and_its_controls_scale_with_the_screen(self):
        screen = probe().call("screen")
        if screen["dpi"] != self.DPI:
            self.skipTest("this prefix does not take a DPI setting")
        app = Vestrel()
        try:
            rect = probe().rect(app.hwnd)
            width, height = self.OUTER
            self.assertEqual((rect.width, rect.height), self.OUTER)
            self.assertEqual((rect.left, rect.top), ((screen["width"] - width) // 2, (screen["height"] - height) // 2))
            field = probe().rect(app.control(TXT_NICKNAME))
            self.assertEqual((field.width, field.height), self.FIELD)
            bold = probe().rect(app.control(CMD_BOLD))
            frame = probe().rect(app.control(F_FS))
            self.assertEqual((bold.left - frame.left, bold.top - frame.top), self.BOLD_IN_FRAME)
        finally:
            app.stop()


class MediumDpi(HighDpi):
    """At 120 DPI (125 %): 388 x 271 pixels; 285 twips are 23.75 pixels, so 24."""

    DPI = 120
    OUTER = (388, 271)
    FIELD = (351, 24)
    BOLD_IN_FRAME = (10, 20)


class DoubleDpi(HighDpi):
    """At 192 DPI (200 %): every measure twice what it is at 96."""

    DPI = 192
    OUTER = (620, 434)
    FIELD = (562, 38)
    BOLD_IN_FRAME = (16, 32)


if __name__ == "__main__":
    harness.main()
