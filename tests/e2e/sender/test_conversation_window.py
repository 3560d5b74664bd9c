"""The conversation window the sender types into, as other programs may leave it: a hidden window of the
client's class above the real one, or only a hidden one; and marks on the window that no sender left, such as
a cut-off line reported at a time still to come.

Run by CTest (vestrel_add_e2e_test) with --dist, --bin, --probe, --build and --client (SlotClient.exe).
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import Messenger, probe  # noqa: E402
from slotclient import (ENTER, IDOK, NO_CONVERSATION, ansi_codes, chars, parse_client, slot_client,  # noqa: E402
                        start_slot_client)

# The sender's lock, whose name its marks on the conversation window carry.
LOCK_NAME = "Local\\Talbrook.Class1.SendText"
SENDER_ENDED_MID_TEXT = 0x80047101


class HiddenConversationWindows(harness.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()

    def test_a_hidden_window_above_the_real_one_gets_nothing_and_the_real_one_gets_the_text(self):
        # Window 2 is made after window 1, so it lies above it, and is never shown.
        with Messenger(windows=2, hidden=[2]) as m:
            self.assertFalse(probe().info(m.window(2).hwnd)["visible"])
            self.assertEqual(slot_client("--text", "/nick Sam")["hr"], 0)
            self.assertEqual(m.settle(window=1), chars(ansi_codes("/nick Sam")) + ENTER)
            self.assertEqual(m.settle(window=2), [])
            self.assertEqual(m.nicks(), ["Sam"])

    def test_with_only_a_hidden_window_the_caller_gets_the_box_and_nothing_is_posted(self):
        with Messenger(hidden=[1]) as m:
            caller = start_slot_client("--text", "/nick Sam")
            box = probe().wait_msgbox(20000)
            self.assertIsNotNone(box, "no message box")
            self.assertEqual(box["text"], NO_CONVERSATION)
            probe().press(box["hwnd"], IDOK)
            self.assertEqual(parse_client(harness.finish(caller, 30).stdout)["hr"], 0)
            self.assertEqual(m.settle(), [])


class MarksNoSenderLeft(harness.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()

    def test_a_forged_mark_refuses_once_at_most_and_then_the_text_is_typed(self):
        forged = [
            ("a cut-off line reported at a time still to come",
             {".Mark": 2, ".Reported.Low": 0xFFFFFFFF, ".Reported.High": 0xFFFFFFFF}),
            ("a state no sender writes", {".Mark": 7}),
            ("a report without its time", {".Mark": 2}),
        ]
        for what, properties in forged:
            with self.subTest(what), Messenger() as m:
                for suffix, value in properties.items():
                    self.assertTrue(probe().call("setprop", m.window().hwnd, LOCK_NAME + suffix, value)["ok"])
                results = [slot_client("--text", "/nick W", "--send", 0)["hr"]]
                if results[0] != 0:
                    results.append(slot_client("--text", "/nick W", "--send", 0)["hr"])
                self.assertIn(results, ([0], [SENDER_ENDED_MID_TEXT, 0]))
                self.assertEqual(m.settle(), chars(ansi_codes("/nick W")))


if __name__ == "__main__":
    harness.main(options=("client",))
