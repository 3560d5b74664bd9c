"""The sender as its callers meet it: two programs sending at the same moment, a caller whose foreground
window belongs to another program, Set in Vestrel with no conversation window open, behind another sender or
while another program holds the lock's name, senders killed in the middle of their texts, a call made again
from inside a running one, and a caller whose ANSI code page is double-byte.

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
from harness.vestrel import CMD_SET, TXT_NICKNAME, vestrel_with_name  # noqa: E402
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

    def holder_of_the_lock(self, *args):
        """Another program that holds the send lock until its release event is set: the process (its output
        captured) and the event's name. args: --as-event, to hold the lock's name with an event instead, or a
        text to type through the sender, as the lock's holder, before it lets go."""
        held, release = event_name("held"), event_name("release")
        holder = start_slot_client("--hold-lock", "--ready-event", held, "--go-event", release, *args)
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
        app = vestrel_with_name("Sam")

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

    def test_keys_typed_right_after_the_box_closes_land_in_the_name_field(self):
        self.assertIsNone(probe().find("imwindowclass"))
        app = vestrel_with_name("Sam")
        # Enter in the name field sets the name, and the focus stays in the field.
        xdo.key("Return")
        box = probe().wait_msgbox(20000)
        self.assertIsNotNone(box, "no message box")
        self.assertEqual(box["text"], NO_CONVERSATION)

        ok = next(button for button in box["buttons"] if button["id"] == IDOK)
        xdo.click_rect(probe().rect(ok["hwnd"]))
        harness.wait_until(lambda: probe().msgbox() is None, timeout=10, interval=0.01)
        # At once, two more letters.
        xdo.type("xy")

        harness.assert_eventually(self, app.text, "Samxy", timeout=10)
        self.assertEqual(app.focus_id(), TXT_NICKNAME)


class SetInVestrelWhileAnotherProgramHoldsTheLocksName(CallersTestCase):
    def test_set_says_so_and_sets_the_name_once_that_program_has_gone(self):
        with Messenger() as m:
            holder, release = self.holder_of_the_lock("--as-event")
            # Vestrel makes its sender while the name is taken.
            app = vestrel_with_name("Sam")

            app.click(CMD_SET)
            box = probe().wait_msgbox(20000)

            self.assertIsNotNone(box, "no message box")
            self.assertIn(LOCK_NAME_TAKEN, box["text"])
            self.assertNotIn("0x", box["text"])
            probe().press(box["hwnd"], IDOK)
            harness.wait_until(lambda: probe().msgbox() is None, timeout=10)
            self.assertEqual(m.settle(), [])

            # The other program goes; the next Set opens the lock and sets the name.
            probe().call("setevent", release)
            holder.wait(30)
            app.click(CMD_SET)
            m.wait_line("NICK Sam", timeout=20)
            self.assertEqual(m.nicks(), ["Sam"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)
            self.assertIsNone(probe().msgbox())


# The text Vestrel shows when the sender's lock cannot be opened because another program holds its name.
LOCK_NAME_TAKEN = ("Another program uses a name that the sender needs. Nothing was typed: close that program or "
                   "try again.")


# What SendText fails with when the caller before it ended while typing, and when it is called again on the
# thread of a running call (the sender's own results).
SENDER_ENDED_MID_TEXT = 0x80047101
CALLED_WHILE_TYPING = 0x80047102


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

    def start_killed_sender(self, m):
        """A sender in the middle of a long text: its first characters have arrived."""
        killed = harness.start(client_path(), "--repeat", ord("V"), 32767)
        harness.wait_until(lambda: m.received() > 0, timeout=60, interval=0.01)
        return killed

    def assert_cut_off_only(self, m):
        """What the conversation window received: part of the killed sender's text and nothing else."""
        events = m.settle(timeout=120)
        typed = harness.chars_of(events)
        self.assertLess(len(typed), 32767, "the killed caller had typed its whole text")
        self.assertEqual(set(typed), {"V"})
        self.assertNotIn(ENTER[0], events)
        return typed

    def test_with_nobody_waiting_when_the_sender_is_killed_the_next_caller_fails_and_the_one_after_types(self):
        with Messenger() as m:
            killed = self.start_killed_sender(m)
            # Nobody else has the lock open: it goes with the killed sender.
            killed.kill()
            killed.wait(10)
            typed = self.assert_cut_off_only(m)

            first = slot_client("--text", "/nick W", "--send", 0)

            self.assertEqual(first["hr"], SENDER_ENDED_MID_TEXT)
            self.assertIn("clear the input line and try again", first["description"])
            self.assertEqual(self.assert_cut_off_only(m), typed)
            # The user has been told; the caller after types.
            self.assertEqual(slot_client("--text", "/nick W", "--send", 0)["hr"], 0)
            self.assertEqual(harness.chars_of(m.settle())[len(typed):], "/nick W")

    def test_two_callers_waiting_when_the_sender_is_killed_both_fail_having_typed_nothing_then_the_next_types(self):
        with Messenger() as m:
            go = event_name("go")
            waiting = []
            for number in range(2):
                ready, calling = event_name(f"ready{number}"), event_name(f"calling{number}")
                proc = start_slot_client("--text", f"/nick W{number}", "--ready-event", ready, "--go-event", go,
                                         "--calling-event", calling)
                self.assertTrue(probe().call("waitevent", ready, 60000)["signalled"])
                waiting.append((proc, calling))
            killed = self.start_killed_sender(m)
            # Both call while the sender posts, and wait for it.
            probe().call("setevent", go)
            for _, calling in waiting:
                self.assertTrue(probe().call("waitevent", calling, 60000)["signalled"])
            killed.kill()
            killed.wait(10)
            results = [parse_client(harness.finish(proc, 120).stdout) for proc, _ in waiting]

            self.assertEqual([r["hr"] for r in results], [SENDER_ENDED_MID_TEXT] * 2)
            typed = self.assert_cut_off_only(m)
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
            app = vestrel_with_name("Sam")

            # Set waits behind the other program's send; meanwhile the user clicks Set again and types a key.
            app.click(CMD_SET)
            app.click(CMD_SET)
            xdo.key("q")
            probe().call("setevent", release)
            m.wait_line("NICK Sam", timeout=20)
            harness.stop(holder)
            # A replayed click would send again as soon as the first call returned, before anything made after
            # it: a second name set now is the messenger's next line, and only then is "one nick" a fact.
            app.click(TXT_NICKNAME, fx=0.95)
            xdo.key("End", "x")
            harness.wait_until(lambda: app.text() == "Samx", timeout=5)
            app.click(CMD_SET)
            m.wait_line("NICK Samx", timeout=20)

            self.assertEqual(m.nicks(), ["Sam", "Samx"])
            self.assertEqual(m.settle(),
                             chars(ansi_codes("/nick Sam")) + ENTER + chars(ansi_codes("/nick Samx")) + ENTER)

    def test_set_close_and_menu_sent_during_the_wait_neither_set_twice_nor_crash_and_the_close_follows(self):
        with Messenger() as m:
            holder, release = self.holder_of_the_lock()
            app = vestrel_with_name("Sam")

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


class ACallOnTheThreadOfARunningCall(CallersTestCase):
    def test_it_fails_at_once_having_typed_nothing_and_the_running_call_types_its_text_and_gives_back(self):
        ready, go, nested = event_name("ready"), event_name("go"), event_name("nested")
        with Messenger() as m:
            holder, release = self.holder_of_the_lock()
            # A message its window answers while the call waits behind the holder calls SendText again.
            caller = start_slot_client("--own-window", "--text", "/nick Sam", "--keep", 0, "--nested", "/nick Other",
                                       "--nested-event", nested, "--ready-event", ready, "--go-event", go)
            self.assertTrue(probe().call("waitevent", ready, 60000)["signalled"])
            probe().call("setevent", go)
            self.assertTrue(probe().call("waitevent", nested, 20000)["signalled"], "the second call did not return")
            probe().call("setevent", release)
            result = parse_client(harness.finish(caller, 120).stdout)
            harness.stop(holder)

            self.assertEqual(result["hr"], 0)
            self.assertEqual(result["nested_hr"], CALLED_WHILE_TYPING)
            self.assertEqual(result["nested_source"], "Talbrook.Class1")
            self.assertIn("called again while it was typing", result["nested_description"])
            self.assertIn("Nothing was typed", result["nested_description"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)
            m.wait_line("NICK ")
            self.assertEqual(m.nicks(), ["Sam"])
            # The running call gave the foreground back to the window in front when it began.
            self.assertEqual(result["foreground_before"], result["own"])
            self.assertEqual(result["foreground_after"], result["own"])


class BehindASenderThatLeftTheConversationInFront(CallersTestCase):
    def test_a_caller_without_keep_focus_gets_its_own_window_back(self):
        ready, go, calling = event_name("ready"), event_name("go"), event_name("calling")
        with Messenger() as m:
            # The lock's holder types a text of its own when told to, keeping the conversation window in front.
            holder, release = self.holder_of_the_lock("--text", "/nick A", "--keep", -1)
            caller = start_slot_client("--own-window", "--text", "/nick B", "--keep", 0, "--ready-event", ready,
                                       "--go-event", go, "--calling-event", calling)
            self.assertTrue(probe().call("waitevent", ready, 60000)["signalled"])
            probe().call("setevent", go)
            self.assertTrue(probe().call("waitevent", calling, 60000)["signalled"])
            probe().call("setevent", release)
            held_result = parse_client(harness.finish(holder, 120).stdout)
            result = parse_client(harness.finish(caller, 120).stdout)

            self.assertEqual(held_result["hr"], 0)
            self.assertEqual(result["hr"], 0)
            self.assertEqual(result["foreground_before"], result["own"])
            self.assertEqual(result["foreground_after"], result["own"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick A")) + ENTER + chars(ansi_codes("/nick B")) + ENTER)


class SetInVestrelWaitingTenSeconds(CallersTestCase):
    def test_the_window_is_drawn_while_it_waits_and_answers_as_a_window_that_is_not_hung(self):
        covering = event_name("cover")
        with Messenger() as m:
            holder, release = self.holder_of_the_lock()
            app = vestrel_with_name("Sam")
            window = probe().rect(app.hwnd)
            client = probe().client(app.hwnd)
            away = (window.left + 5, window.bottom + 30)

            app.click(CMD_SET)
            began = time.monotonic()
            xdo.move(*away)
            # The click left Set focused and no longer pressed. The call looks at its queue at least every second
            # and draws what changed: by now the window shows that.
            harness.wait_until(lambda: time.monotonic() - began >= 1.5, timeout=5, interval=0.05)
            waiting = probe().digest(client)
            # Another program's window covers it, without taking the foreground, then goes.
            cover = harness.start(client_path(), "--hold-window", "--no-activate", "--ready-event", covering,
                                  "--window-at", client.left + 10, client.top + 10)
            self.assertTrue(probe().call("waitevent", covering, 60000)["signalled"])
            harness.wait_until(lambda: probe().digest(client) != waiting, timeout=10,
                               message="the window was never covered")
            harness.stop(cover)
            harness.wait_until(lambda: probe().digest(client) == waiting, timeout=5,
                               message="the window was not drawn again once uncovered")
            # A window whose thread has not looked at its queue for five seconds counts as hung.
            harness.wait_until(lambda: time.monotonic() - began >= 6.5, timeout=20, interval=0.1)
            asked = time.monotonic()
            self.assertTrue(probe().call("send", app.hwnd, 0, 0, 0)["ok"])
            self.assertLess(time.monotonic() - asked, 3)
            self.assertEqual(m.received(), 0)

            harness.wait_until(lambda: time.monotonic() - began >= 10, timeout=20, interval=0.1)
            probe().call("setevent", release)
            m.wait_line("NICK Sam", timeout=20)
            harness.stop(holder)
            self.assertEqual(m.nicks(), ["Sam"])
            self.assertEqual(m.settle(), chars(ansi_codes("/nick Sam")) + ENTER)
            # In front again, with the pointer away, the window draws itself as it showed itself while it waited:
            # the picture of the wait was not a stale one (Set still pressed).
            app.click_empty_spot()
            xdo.move(*away)
            harness.assert_eventually(self, lambda: probe().digest(client), waiting, timeout=5)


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
