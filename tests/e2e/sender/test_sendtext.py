"""The registered conversation sender typing into the demo messenger, through the virtual table and by ProgID.

Run by CTest (vestrel_add_e2e_test) with --dist, --bin, --probe, --build, --client (SlotClient.exe) and
--vbs (sendtext.vbs).
"""

import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import CONFIG, Messenger, probe, xdo  # noqa: E402
from slotclient import (ENTER, IDOK, NO_CONVERSATION, ansi_codes, chars, parse_client,  # noqa: E402
                        slot_client, start_slot_client)

CTL_E_OVERFLOW = 0x800A0006
REGDB_E_CLASSNOTREG = 0x80040154
NICK = "/nick \u00b7$4Sam"
# The codes of the example, under code page 1252: the middle dot is 183.
NICK_CODES = [47, 110, 105, 99, 107, 32, 183, 36, 52, 83, 97, 109]


def foreground_note(result):
    """Says which window ended in front, for a failure message."""
    hwnd = result["foreground_after"]
    if not hwnd:
        return "no foreground window after the call"
    try:
        cls = probe().info(hwnd)["class"]
    except harness.ProbeError:
        cls = "(gone)"
    return f"the foreground after the call is {hex(hwnd)} of class {cls!r} (#32769 is the desktop)"


def vbs(case, timeout=60):
    script = CONFIG.options.get("vbs") or str(Path(__file__).with_name("sendtext.vbs"))
    done = harness.cscript(script, case, timeout=timeout)
    return [line.strip() for line in done.stdout.splitlines() if line.strip()]


class SenderTestCase(harness.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()


class SendTextThroughTheVirtualTable(SenderTestCase):
    def test_the_nick_command_reaches_the_pane_code_for_code(self):
        with Messenger() as m:
            result = slot_client("--text", NICK, "--send", -1, "--keep", -1)
            self.assertEqual(result["create"], 0)
            self.assertEqual(result["hr"], 0)
            self.assertTrue(result["untouched"])
            self.assertEqual(m.settle(), chars(NICK_CODES) + ENTER)
            self.assertEqual(m.nicks(), ["\u00b7$4Sam"])
            # The conversation window stays in front.
            self.assertEqual(result["foreground_after"], m.window(1).hwnd)
            self.assertEqual(probe().foreground()["hwnd"], m.window(1).hwnd)

    def test_a_text_of_32767_code_units_is_typed_in_full_then_sent(self):
        pattern = "Sam\u00b7$4(!FB):)(brb) xyz\u00b7$12"
        text = "/nick " + (pattern * 2000)[: 32767 - 6]
        self.assertEqual(len(text), 32767)
        with tempfile.TemporaryDirectory() as folder, Messenger() as m:
            path = Path(folder) / "text.txt"
            path.write_text(text, encoding="utf-8")
            result = slot_client("--text-file", harness.winpath(path), "--send", -1, "--keep", -1)
            self.assertEqual(result["hr"], 0)
            self.assertEqual(result["length"], 32767)
            events = m.settle(timeout=120)
            self.assertEqual(len(events), 32767 + 2)
            self.assertEqual(events, chars(ansi_codes(text)) + ENTER)
            self.assertEqual(m.nicks(), [text[6:]])

    def test_a_text_of_32768_code_units_fails_with_overflow_before_posting(self):
        with Messenger() as m:
            result = slot_client("--repeat", ord("a"), 32768, "--send", -1, "--keep", 0, "--own-window")
            self.assertEqual(result["hr"], CTL_E_OVERFLOW)
            self.assertEqual(m.settle(), [])
            # The pane was brought forward and stays there, whatever the flag said.
            self.assertEqual(result["foreground_after"], m.window(1).hwnd, foreground_note(result))

    def test_the_top_window_in_z_order_gets_the_text(self):
        with Messenger(windows=2) as m:
            # Window 2 opened last and is on top.
            self.assertEqual(slot_client("--text", "/nick Two")["hr"], 0)
            self.assertEqual(m.settle(2), chars(ansi_codes("/nick Two")) + ENTER)
            self.assertEqual(m.settle(1), [])
            # A click on the part of window 1 that peeks out raises it; now it is the one found.
            r = probe().client(m.window(1).hwnd)
            xdo.click(r.left + 20, r.top + 30)
            harness.wait_until(lambda: probe().find("IMWindowClass") == m.window(1).hwnd, 5)
            self.assertEqual(slot_client("--text", "/nick One")["hr"], 0)
            self.assertEqual(m.settle(1), chars(ansi_codes("/nick One")) + ENTER)
            self.assertEqual(m.nicks(1), ["One"])
            self.assertEqual(m.nicks(2), ["Two"])

    def test_keep_focus_false_gives_the_previous_foreground_back(self):
        with Messenger() as m:
            result = slot_client("--text", "/nick Sam", "--keep", 0, "--own-window")
            self.assertEqual(result["hr"], 0)
            self.assertIsNotNone(result["own"])
            self.assertEqual(result["foreground_before"], result["own"])
            self.assertEqual(result["foreground_after"], result["own"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)

    def test_keep_focus_true_leaves_the_conversation_in_front(self):
        with Messenger() as m:
            result = slot_client("--text", "/nick Sam", "--keep", -1, "--own-window")
            self.assertEqual(result["foreground_before"], result["own"])
            self.assertEqual(result["foreground_after"], m.window(1).hwnd, foreground_note(result))
            m.settle()

    def test_send_false_leaves_the_text_unsent_in_the_pane(self):
        with Messenger() as m:
            self.assertEqual(slot_client("--text", "abc", "--send", 0)["hr"], 0)
            self.assertEqual(m.settle(), chars([97, 98, 99]))
            self.assertEqual(probe().text(m.window(1).pane), "abc")

    def test_a_flag_of_one_counts_as_true(self):
        with Messenger() as m:
            self.assertEqual(slot_client("--text", "x", "--send", 1, "--keep", 1)["hr"], 0)
            self.assertEqual(m.settle(), chars([120]) + ENTER)

    def test_an_empty_or_null_text_still_presses_enter(self):
        with Messenger() as m:
            self.assertEqual(slot_client("--text", "", "--send", -1)["hr"], 0)
            self.assertEqual(m.settle(), ENTER)
            self.assertEqual(slot_client("--null", "--send", -1)["hr"], 0)
            self.assertEqual(m.settle(), ENTER + ENTER)

    def test_a_class_registered_in_capitals_is_found(self):
        with Messenger(class_name="IMWINDOWCLASS") as m:
            self.assertEqual(slot_client("--text", NICK)["hr"], 0)
            self.assertEqual(m.settle(), chars(NICK_CODES) + ENTER)


class SendTextWithoutAConversation(SenderTestCase):
    def dismiss_box(self, proc):
        box = probe().wait_msgbox(20000)
        self.assertIsNotNone(box, "no message box appeared")
        self.assertEqual(box["count"], 1)
        self.assertEqual(box["title"], "Error:")
        self.assertEqual(box["icon"], "information")
        self.assertEqual([(b["id"], b["text"]) for b in box["buttons"]], [(IDOK, "OK")])
        probe().press(box["hwnd"], IDOK)
        return box, parse_client(harness.finish(proc, 30).stdout)

    def test_no_conversation_window_shows_the_message_and_posts_nothing(self):
        # A messenger window of another class: running and logging, but not a conversation window.
        with Messenger(class_name="NotAConversationWindow") as m:
            proc = start_slot_client("--text", NICK, "--own-window")
            box, result = self.dismiss_box(proc)
            self.assertEqual(box["text"], NO_CONVERSATION)
            self.assertEqual(result["hr"], 0)
            self.assertEqual(result["foreground_after"], result["foreground_before"])
            self.assertEqual(m.settle(), [])
            self.assertIsNone(probe().msgbox())

    def test_a_conversation_without_a_pane_is_told_and_nothing_is_typed(self):
        with Messenger(pane=False):
            proc = start_slot_client("--text", NICK, "--own-window")
            box, result = self.dismiss_box(proc)
            self.assertTrue(box["text"])
            self.assertNotEqual(box["text"], NO_CONVERSATION)
            self.assertEqual(result["hr"], 0)
            self.assertEqual(result["foreground_after"], result["foreground_before"])


class SendTextByProgId(SenderTestCase):
    def test_a_script_types_the_nick_command_code_for_code(self):
        with Messenger() as m:
            self.assertEqual(vbs("nick"), ["created", "err=0"])
            self.assertEqual(m.settle(), chars(NICK_CODES) + ENTER)
            self.assertEqual(probe().foreground()["hwnd"], m.window(1).hwnd)

    def test_omitted_flags_take_their_defaults(self):
        with Messenger() as m:
            # bSend defaults to false: no Enter; bKeepFocus to true: the conversation stays in front.
            self.assertEqual(vbs("text-only"), ["created", "err=0"])
            self.assertEqual(m.settle(), chars([97, 98, 99]))
            self.assertEqual(probe().foreground()["hwnd"], m.window(1).hwnd)
            self.assertEqual(vbs("with-send"), ["created", "err=0"])
            self.assertEqual(m.settle(), chars([97, 98, 99]) * 2 + ENTER)
            self.assertEqual([l for l in m.lines() if not l.startswith("MARK")][-2:], ["MSG abcabc", "WM_KEYUP 13 0"])

    def test_script_variables_are_read_and_left_as_they_were(self):
        with Messenger() as m:
            self.assertEqual(vbs("variables"), ["created", "after=/nick Sam|True|True", "err=0"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)

    def test_numbers_serve_as_flags(self):
        with Messenger() as m:
            self.assertEqual(vbs("numbers"), ["created", "err=0"])
            self.assertEqual(m.settle(), chars([120]) + ENTER)

    def test_a_too_long_text_raises_the_overflow_error(self):
        with Messenger() as m:
            self.assertEqual(vbs("too-long"), ["created", "err=6"])
            self.assertEqual(m.settle(), [])


class Registration(SenderTestCase):
    def test_unregistering_removes_the_class_and_registering_again_restores_it(self):
        try:
            self.assertEqual(harness.unregister_kestrow(), 0)
            self.assertEqual(vbs("nick"), ["create=429"])
            self.assertEqual(slot_client("--text", "x")["create"], REGDB_E_CLASSNOTREG)
        finally:
            harness.register_kestrow()
        # Registering twice is harmless.
        harness.register_kestrow()
        with Messenger() as m:
            self.assertEqual(vbs("nick"), ["created", "err=0"])
            self.assertEqual(m.settle(), chars(NICK_CODES) + ENTER)


if __name__ == "__main__":
    harness.main(options=("client", "vbs"))
