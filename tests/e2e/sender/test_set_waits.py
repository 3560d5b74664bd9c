"""Set in Vestrel while it waits behind another program's send, as other programs meet it meanwhile: a screen
reader that reads Vestrel's accessible objects and acts on them, and a program that changes the name field or
presses Set through the queue. None of it is held, none of it changes the name, and the name is typed once.

Run by CTest (vestrel_add_e2e_test) with --dist, --bin, --probe, --build and --client (SlotClient.exe).
"""

import os
import sys
import uuid
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import Messenger, accessible, probe, xdo  # noqa: E402
from harness.vestrel import CMD_SET, vestrel_with_name  # noqa: E402
from slotclient import ENTER, ansi_codes, chars, start_slot_client  # noqa: E402

DOT = "\u00b7"
BM_GETSTATE, BM_CLICK, BST_PUSHED = 0x00F2, 0x00F5, 0x0004
WM_SETTEXT, EM_REPLACESEL, WM_COMMAND, BN_CLICKED = 0x000C, 0x00C2, 0x0111, 0
# What the accessible objects answer an action with while Set runs: COM's own "the application is busy".
RPC_E_SERVERCALL_RETRYLATER = 0x8001010A
# How long a screen reader's call may take while Set waits.
AT_ONCE_MS = 500
# How long the other program holds the send lock at most, so that a call held until Set returns shows as such
# instead of holding the test.
HOLD_MS = 30000
RED, BLACK = 4, 1
SMILE = 0


def event_name(what):
    return f"KestrowE2E.{what}.{os.getpid()}.{uuid.uuid4().hex[:8]}"


class WhileSetWaits(harness.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()

    def holder_of_the_lock(self):
        """Another program that holds the send lock until its release event is set, or HOLD_MS at most."""
        held, release = event_name("held"), event_name("release")
        holder = start_slot_client("--hold-lock", "--ready-event", held, "--go-event", release, "--hold-ms",
                                   HOLD_MS)
        self.assertTrue(probe().call("waitevent", held, 60000)["signalled"])
        return holder, release

    def press_set_and_wait_inside_its_call(self, app):
        """Clicks Set and returns once the click has been handled: Set then waits behind the lock's holder, and
        whatever the window answers now, it answers from inside Set's call."""
        app.click(CMD_SET)
        harness.wait_until(lambda: app.focus_id() == CMD_SET and not probe().call(
            "send", app.control(CMD_SET), BM_GETSTATE, 0, 0)["result"] & BST_PUSHED, timeout=10,
            message="Set's click was not handled")

    def click_swatch_after_the_call(self, app, index, expected):
        """A real click on a swatch once Set has returned: input comes after every message posted before it,
        so once its code is in, whatever the call left queued has run too."""
        xdo.click_rect(accessible.children(app.frames[1])[index].rect)
        harness.assert_eventually(self, app.text, expected, timeout=10)

    def test_a_screen_reader_is_answered_at_once_and_its_actions_are_refused_and_never_run(self):
        with Messenger() as m:
            holder, release = self.holder_of_the_lock()
            app = vestrel_with_name("Sam")
            red_name = accessible.children(app.frames[1])[RED].name
            self.press_set_and_wait_inside_its_call(app)

            named = probe().call("accname", app.frames[1], RED + 1)
            swatch = probe().call("accdo", app.frames[1], RED + 1)
            picture = probe().call("accdo", app.icons, SMILE + 1)
            typed_meanwhile = m.nicks()
            probe().call("setevent", release)
            m.wait_line("NICK Sam", timeout=HOLD_MS / 1000 + 20)
            harness.finish(holder, 30)

            print(f"while Set waits: get_accName {named['ms']} ms, accDoDefaultAction {swatch['ms']} ms (swatch) and "
                  f"{picture['ms']} ms (picture)", flush=True)
            self.assertEqual(typed_meanwhile, [], "Set had returned before the screen reader asked")
            self.assertEqual((named["hr"], named["name"]), (0, red_name))
            self.assertLess(named["ms"], AT_ONCE_MS)
            for what, answer in (("swatch", swatch), ("picture", picture)):
                self.assertEqual(answer["hr"], RPC_E_SERVERCALL_RETRYLATER, what)
                self.assertLess(answer["ms"], AT_ONCE_MS, what)
            self.click_swatch_after_the_call(app, BLACK, "Sam" + DOT + "$1")
            self.assertEqual(m.nicks(), ["Sam"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)

    def test_text_sent_to_the_name_field_is_refused_and_presses_of_set_queued_are_dropped(self):
        with Messenger() as m:
            holder, release = self.holder_of_the_lock()
            app = vestrel_with_name("Sam")
            self.press_set_and_wait_inside_its_call(app)

            set_button = app.control(CMD_SET)
            self.assertTrue(probe().call("sendstr", app.name, WM_SETTEXT, 0, "Other")["ok"])
            self.assertTrue(probe().call("sendstr", app.name, EM_REPLACESEL, 1, "Extra")["ok"])
            self.assertTrue(probe().call("post", set_button, BM_CLICK, 0, 0)["ok"])
            self.assertTrue(probe().call("post", app.hwnd, WM_COMMAND, CMD_SET | BN_CLICKED << 16,
                                         set_button)["ok"])
            text_meanwhile = app.text()
            probe().call("setevent", release)
            m.wait_line("NICK Sam", timeout=HOLD_MS / 1000 + 20)
            harness.finish(holder, 30)

            self.assertEqual(text_meanwhile, "Sam")
            self.click_swatch_after_the_call(app, BLACK, "Sam" + DOT + "$1")
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)
            self.assertEqual(m.nicks(), ["Sam"])


if __name__ == "__main__":
    harness.main(options=("client",))
