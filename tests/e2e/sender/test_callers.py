"""The sender as its callers meet it: two programs sending at the same moment, a caller whose foreground
window belongs to another program, Set in Vestrel with no conversation window open, and a caller whose ANSI
code page is double-byte.

Run by CTest (vestrel_add_e2e_test) with --dist, --bin, --probe, --build and --client (SlotClient.exe).
"""

import os
import sys
import tempfile
import time
import uuid
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import Messenger, probe, xdo  # noqa: E402
from harness.vestrel import CMD_SET, TXT_NICKNAME  # noqa: E402
from slotclient import (ENTER, IDOK, NO_CONVERSATION, ansi_codes, chars, client_path,  # noqa: E402
                        parse_client, slot_client, start_slot_client)

HOLDER_CLASS = "SlotClientWindow"
BM_GETSTATE, BM_CLICK, BST_PUSHED, WM_CLOSE, WM_CONTEXTMENU = 0x00F2, 0x00F5, 0x0004, 0x0010, 0x007B


def event_name(what):
    """A name of this run's own for a named event."""
    return f"KestrowE2E.{what}.{os.getpid()}.{uuid.uuid4().hex[:8]}"


def shape(events):
    """The key messages as runs of equal ones ("A x5000", "Enter down"), short enough to read in a failure."""
    runs = []
    for name, w, _ in events:
        token = chr(w) if name == "WM_CHAR" else f"Enter {'down' if name == 'WM_KEYDOWN' else 'up'}"
        if runs and runs[-1][0] == token:
            runs[-1][1] += 1
        else:
            runs.append([token, 1])
    return [token if count == 1 else f"{token} x{count}" for token, count in runs]


class CallersTestCase(harness.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()

    def vestrel_with_name(self, name):
        """A Vestrel with a name typed into its name field."""
        app = harness.Vestrel()
        app.click(TXT_NICKNAME, fx=0.95)
        harness.wait_until(lambda: app.text() == "", timeout=5)
        xdo.type(name)
        harness.wait_until(lambda: app.text() == name, timeout=5)
        return app

    def holder_of_the_lock(self):
        """Another program that holds the send lock until its release event is set: the process and the
        event's name."""
        held, release = event_name("held"), event_name("release")
        holder = harness.start(client_path(), "--hold-lock", "--ready-event", held, "--go-event", release)
        self.assertTrue(probe().call("waitevent", held, 60000)["signalled"])
        return holder, release


class TwoProgramsAtOnce(CallersTestCase):
    def test_long_texts_sent_at_the_same_moment_each_arrive_whole_with_their_enter(self):
        texts = ["/nick " + "A" * 5000, "/nick " + "B" * 5000]
        go = event_name("go")
        with tempfile.TemporaryDirectory() as folder, Messenger() as m:
            callers = []
            for number, text in enumerate(texts):
                path = Path(folder) / f"text{number}.txt"
                path.write_text(text, encoding="utf-8")
                ready = event_name(f"ready{number}")
                callers.append((ready, start_slot_client("--text-file", harness.winpath(path),
                                                         "--ready-event", ready, "--go-event", go)))
            # Both have made their object and wait; then both call at once.
            for ready, _ in callers:
                self.assertTrue(probe().call("waitevent", ready, 60000)["signalled"])
            probe().call("setevent", go)
            results = [parse_client(harness.finish(proc, 120).stdout) for _, proc in callers]
            self.assertEqual([r["hr"] for r in results], [0, 0])

            events = m.settle(timeout=120)
            first, second = (chars(ansi_codes(text)) + ENTER for text in texts)
            got = shape(events)
            self.assertTrue(got in (shape(first + second), shape(second + first)),
                            f"the texts did not arrive one after the other: {len(got)} runs, {got[:16]}...")
            self.assertEqual(sorted(m.nicks()), [text[6:] for text in texts])
            self.assertEqual([line[:40] for line in m.lines() if line.startswith("MSG")], [])


class AnotherProgramsWindowInFront(CallersTestCase):
    def test_it_is_in_front_again_after_each_of_ten_calls_without_keep_focus(self):
        ready = event_name("holder")
        with Messenger() as m:
            # Another program's window in front, as a console's is when a script runs from it.
            holder_proc = harness.start(client_path(), "--hold-window", "--ready-event", ready)
            self.assertTrue(probe().call("waitevent", ready, 60000)["signalled"])
            holder = probe().find(HOLDER_CLASS)
            self.assertIsNotNone(holder)
            xdo.click_rect(probe().client(holder))
            harness.wait_until(lambda: probe().foreground()["hwnd"] == holder, timeout=10)

            result = slot_client("--text", "/nick Sam", "--keep", 0, "--calls", 10)

            self.assertEqual(result["hr"], 0)
            self.assertEqual(result["foreground_before"], holder)
            self.assertEqual(result["foreground_each"], [holder] * 10)
            self.assertEqual(probe().foreground()["hwnd"], holder)
            self.assertEqual(m.settle(), (chars(ansi_codes("/nick Sam")) + ENTER) * 10)
            harness.stop(holder_proc)


class SetInVestrelWithoutAConversation(CallersTestCase):
    def test_the_box_is_owned_by_vestrels_window_which_is_disabled_until_the_box_closes(self):
        self.assertIsNone(probe().find("imwindowclass"))
        app = self.vestrel_with_name("Sam")

        app.click(CMD_SET)
        box = probe().wait_msgbox(20000)

        self.assertIsNotNone(box, "no message box")
        self.assertEqual(box["text"], NO_CONVERSATION)
        self.assertEqual(box["count"], 1)
        self.assertEqual(box["owner"], app.hwnd)
        self.assertFalse(probe().info(app.hwnd)["enabled"])
        probe().press(box["hwnd"], IDOK)
        harness.wait_until(lambda: probe().msgbox() is None, timeout=10)
        harness.assert_eventually(self, lambda: probe().info(app.hwnd)["enabled"], True, timeout=10)


# What SendText fails with when the caller before it ended while typing (the sender's own result).
SENDER_ENDED_MID_TEXT = 0x80047101


class AnEndedLockHolder(CallersTestCase):
    """A caller that ends while it holds the send lock, and the caller that was waiting for it."""

    def start_waiting_caller(self, text):
        """A caller that has made its object and calls as soon as it is told to (go), and the go event."""
        ready, go = event_name("ready"), event_name("go")
        proc = start_slot_client("--text", text, "--ready-event", ready, "--go-event", go)
        self.assertTrue(probe().call("waitevent", ready, 60000)["signalled"])
        return proc, go

    def test_a_caller_killed_while_typing_makes_the_waiting_caller_fail_having_typed_nothing(self):
        with Messenger() as m:
            waiting, go = self.start_waiting_caller("/nick W")
            killed = harness.start(client_path(), "--repeat", ord("V"), 32767)
            # The first of its characters has arrived: it is in the middle of posting the rest.
            harness.wait_until(lambda: m.received() > 0, timeout=60, interval=0.01)
            probe().call("setevent", go)
            killed.kill()
            killed.wait(10)
            result = parse_client(harness.finish(waiting, 120).stdout)

            events = m.settle(timeout=120)
            typed = harness.chars_of(events)
            self.assertLess(len(typed), 32767, "the killed caller had typed its whole text")
            self.assertEqual(set(typed), {"V"})
            self.assertNotIn(ENTER[0], events)
            self.assertEqual(result["hr"], SENDER_ENDED_MID_TEXT)
            self.assertEqual(result["source"], "Talbrook.Class1")
            self.assertIn("Another program stopped while typing into the conversation window",
                          result["description"])
            self.assertIn("part of its text may be left in the input line", result["description"])
            self.assertIn("clear the input line and try again", result["description"])

            # The caller after that finds the lock as usual and types.
            self.assertEqual(slot_client("--text", "/nick W", "--send", 0)["hr"], 0)
            self.assertEqual(harness.chars_of(m.settle())[len(typed):], "/nick W")

    def test_a_holder_killed_before_typing_leaves_the_waiting_callers_text_whole(self):
        ready = event_name("held")
        with Messenger() as m:
            holder = harness.start(client_path(), "--hold-lock", "--ready-event", ready)
            self.assertTrue(probe().call("waitevent", ready, 60000)["signalled"])
            waiting, go = self.start_waiting_caller("/nick Sam")
            probe().call("setevent", go)
            holder.kill()
            holder.wait(10)
            result = parse_client(harness.finish(waiting, 120).stdout)

            self.assertEqual(result["hr"], 0)
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)
            m.wait_line("NICK ")
            self.assertEqual(m.nicks(), ["Sam"])


class GiveBackWithAThirdWindow(CallersTestCase):
    def test_a_window_brought_forward_during_the_call_stays_in_front(self):
        ready = event_name("third")
        with Messenger() as m:
            third_proc = harness.start(client_path(), "--hold-window", "--ready-event", ready,
                                       "--window-at", 60, 700)
            self.assertTrue(probe().call("waitevent", ready, 60000)["signalled"])
            third = probe().find(HOLDER_CLASS)
            self.assertIsNotNone(third)
            # The caller's own window is in front when it calls; its text takes a while to post.
            caller = start_slot_client("--own-window", "--repeat", ord("V"), 32767, "--send", 0, "--keep", 0)
            harness.wait_until(lambda: m.received() > 0, timeout=60, interval=0.01)
            # The user clicks another program's window in the middle of the call.
            xdo.click_rect(probe().client(third))
            result = parse_client(harness.finish(caller, 120).stdout)

            self.assertEqual(result["hr"], 0)
            self.assertNotEqual(result["own"], third)
            self.assertEqual(result["foreground_before"], result["own"])
            self.assertEqual(result["foreground_after"], third)
            self.assertEqual(probe().foreground()["hwnd"], third)
            self.assertEqual(len(m.settle(timeout=120)), 32767)
            harness.stop(third_proc)


class SetInVestrelBehindAnotherSender(CallersTestCase):
    def test_a_click_on_set_and_a_key_made_during_the_wait_are_dropped(self):
        with Messenger() as m:
            holder, release = self.holder_of_the_lock()
            app = self.vestrel_with_name("Sam")

            # Set waits behind the other program's send; meanwhile the user clicks Set again and types a key.
            app.click(CMD_SET)
            app.click(CMD_SET)
            xdo.key("q")
            probe().call("setevent", release)
            m.wait_line("NICK Sam", timeout=20)
            harness.stop(holder)
            # A replayed click would send again as soon as the first call returned; give it the time to.
            time.sleep(1.5)

            self.assertEqual(m.nicks(), ["Sam"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)
            self.assertEqual(app.text(), "Sam")

    def test_set_close_and_menu_sent_during_the_wait_neither_set_twice_nor_crash_and_the_close_follows(self):
        with Messenger() as m:
            holder, release = self.holder_of_the_lock()
            app = self.vestrel_with_name("Sam")

            # Set waits behind the other program's send; another program presses Set, opens the name field's
            # menu and closes the window meanwhile. Each is handled inside the wait.
            app.click(CMD_SET)
            # The press took the focus to Set, and the button is up again: its click has been handled, so what
            # the window answers now, it answers from inside Set's call.
            harness.wait_until(lambda: app.focus_id() == CMD_SET and not probe().call(
                "send", app.control(CMD_SET), BM_GETSTATE, 0, 0)["result"] & BST_PUSHED, timeout=10,
                message="Set's click was not handled")
            for hwnd, message, wparam, lparam in ((app.control(CMD_SET), BM_CLICK, 0, 0),
                                                  (app.name, WM_CONTEXTMENU, app.name, 0xFFFFFFFF),
                                                  (app.hwnd, WM_CLOSE, 0, 0)):
                self.assertTrue(probe().call("send", hwnd, message, wparam, lparam)["ok"])
            self.assertEqual([w for w in probe().list("#32768") if w["visible"]], [], "the menu opened")
            self.assertIsNone(app.proc.poll(), "the window closed inside the call")
            probe().call("setevent", release)
            m.wait_line("NICK Sam", timeout=20)
            harness.stop(holder)
            # The close takes effect once the call has returned, and the program ends normally.
            self.assertEqual(app.proc.wait(20), 0)
            self.assertEqual(m.nicks(), ["Sam"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)



class DoubleByteCodePage(CallersTestCase):
    def test_a_name_of_two_byte_characters_arrives_exactly_under_code_page_932_then_enter(self):
        name = "\u6f22\u5b57\u0416\u30ab\u30ca\u00b7\u00e9"
        text = "/nick " + name
        with tempfile.TemporaryDirectory() as folder, harness.code_page("ja_JP.UTF-8"), Messenger() as m:
            path = Path(folder) / "text.txt"
            path.write_text(text, encoding="utf-8")
            result = slot_client("--text-file", harness.winpath(path))

            self.assertEqual(result["acp"], 932)
            self.assertEqual(result["hr"], 0)
            events = m.settle()
            self.assertEqual(harness.chars_of(events), text)
            self.assertEqual(events[len(text):], ENTER)
            m.wait_line("NICK ")
            self.assertEqual(m.nicks(), [name])


if __name__ == "__main__":
    harness.main(options=("client",))
