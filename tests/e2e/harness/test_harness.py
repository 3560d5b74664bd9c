"""The harness itself: the probe answers, and real input from the X server reaches the demo messenger."""

import json
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import Messenger, probe, xdo  # noqa: E402

WM_CHAR = 0x0102


class ProbeAndMessenger(harness.TestCase):
    def test_the_prefix_uses_the_western_ansi_code_page(self):
        # The shared probe runs in the harness's own locale, whatever the shell's is.
        self.assertEqual(probe().call("acp")["acp"], 1252)
        with harness.code_page(harness.WESTERN_LOCALE):
            self.assertEqual(json.loads(harness.run(harness.CONFIG.probe, "acp").stdout)["acp"], 1252)

    def test_the_prefix_has_the_font_the_system_draws_caption_buttons_in(self):
        # Title bars draw their minimise, maximise and close buttons as Marlett's glyphs; in a stand-in font they
        # read "0 1 r". Fresh prefixes are copies of the template, which the same prefix-making makes.
        self.assertEqual(probe().call("face", "Marlett")["face"], "Marlett")
        with harness.FreshPrefix():
            self.assertEqual(probe().call("face", "Marlett")["face"], "Marlett")

    def test_a_test_chooses_the_code_page_of_the_programs_it_starts(self):
        with harness.code_page("ja_JP.UTF-8"):
            self.assertEqual(json.loads(harness.run(harness.CONFIG.probe, "acp").stdout)["acp"], 932)

    def test_the_messenger_opens_a_conversation_window_with_an_input_pane(self):
        with Messenger() as m:
            conv = probe().find("IMWindowClass")
            self.assertEqual(conv, m.window(1).hwnd)
            self.assertEqual(probe().info(conv)["text"], "Conversation \u2014 demo messenger")
            pane = harness.hwnd_of(probe().call("childclass", conv, "DirectUIHWND")["hwnd"])
            self.assertEqual(pane, m.window(1).pane)
            self.assertTrue(probe().info(pane)["visible"])

    def test_ansi_characters_arrive_converted_to_utf16(self):
        with Messenger() as m:
            pane = m.window(1).pane
            for code in (183, 128, 65):
                probe().call("posta", pane, WM_CHAR, code, 0)
            events = m.wait_events(3)
            # 0x80 is the euro sign in code page 1252; the middle dot keeps its number.
            self.assertEqual(events, [("WM_CHAR", 183, 0), ("WM_CHAR", 0x20AC, 0), ("WM_CHAR", 65, 0)])
            self.assertEqual(m.received(), 3)

    def test_a_click_and_typed_keys_reach_the_pane(self):
        with Messenger() as m:
            w = m.window(1)
            m.click_pane()
            xdo.type("hi there")
            xdo.key("Return")
            m.wait_line("MSG hi there")
            chars = [e for e in m.events() if e[0] == "WM_CHAR"]
            self.assertEqual(harness.chars_of(chars), "hi there\r")
            # Keys from the keyboard carry a repeat count and a scan code, unlike posted ones.
            self.assertTrue(all(lparam & 0xFFFF == 1 for _, _, lparam in chars))
            self.assertEqual(probe().foreground()["hwnd"], w.hwnd)

    def test_backspace_and_nick_lines(self):
        with Messenger() as m:
            m.click_pane()
            xdo.type("/nick Samx")
            xdo.key("BackSpace")
            self.assertEqual(harness.wait_until(lambda: probe().text(m.window(1).pane) == "/nick Sam", 5), True)
            xdo.key("Return")
            m.wait_line("NICK Sam")
            self.assertEqual(m.nicks(), ["Sam"])

    def test_each_history_line_is_as_high_as_its_tallest_picture(self):
        with Messenger() as m:
            m.click_pane()
            xdo.type("/nick :) (brb) :)")
            xdo.key("Return")
            m.wait_line("NICK :) (brb) :)")
            xdo.type("hello")
            xdo.key("Return")
            m.wait_line("MSG hello")
            client = probe().client(m.window(1).hwnd)
            pane = probe().client(m.window(1).pane)
            # The two newest lines lie just above the input pane; the top-left pixel is the history's background.
            history = harness.Rect(client.left + 4, pane.top - 90, client.right - 4, pane.top - 4)
            bands = harness.wait_until(lambda: (lambda b: b if len(b) >= 2 else None)(probe().bands(history)),
                                       timeout=5, message=f"the history shows {probe().bands(history)}")
            pictured, newest = bands[-2], bands[-1]
            # The pictures (19 pixels) stand whole in their own line, and the line keeps below them the 6 pixels
            # between lines that a line of text has (a line as high as its text would leave them 3).
            self.assertEqual(pictured[1] - pictured[0] + 1, 19, bands)
            self.assertGreaterEqual(newest[0] - pictured[1] - 1, 6, bands)

    def test_clicking_a_window_behind_brings_it_to_the_top(self):
        with Messenger(windows=2) as m:
            first, second = m.window(1), m.window(2)
            order = [harness.hwnd_of(w["hwnd"]) for w in probe().list("IMWindowClass")]
            self.assertEqual(order, [second.hwnd, first.hwnd])
            self.assertEqual(probe().foreground()["hwnd"], second.hwnd)
            # The first window peeks out above and left of the second: click its visible history area.
            r = probe().client(first.hwnd)
            xdo.click(r.left + 20, r.top + 30)
            # Raising the clicked window and making it the foreground one are two steps another process may see
            # apart: wait for both.
            harness.wait_until(lambda: (probe().find("IMWindowClass"), probe().foreground()["hwnd"]) ==
                               (first.hwnd, first.hwnd), 5, message="the click did not bring the first window up")
            xdo.type("one")
            xdo.key("Return")
            m.wait_line("1 MSG one")
            self.assertEqual(m.events(window=2), [])

    def test_no_pane_and_a_capitalised_class(self):
        with Messenger(pane=False, class_name="IMWINDOWCLASS") as m:
            self.assertEqual(m.window(1).pane, 0)
            hwnd = probe().find("imwindowclass")
            self.assertEqual(hwnd, m.window(1).hwnd)
            self.assertEqual(probe().info(hwnd)["class"], "IMWINDOWCLASS")
            self.assertEqual(probe().children(hwnd), [])


if __name__ == "__main__":
    harness.main()
