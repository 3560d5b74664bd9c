"""The demo messenger: the conversation window the sender types into, and the log of what it received."""

import re
import shutil
import tempfile
from dataclasses import dataclass
from pathlib import Path

from .config import CONFIG
from .probe import probe
from .waiting import wait_until
from .wine import start, stop, winpath
from .xinput import xdo


@dataclass(frozen=True)
class Window:
    number: int
    hwnd: int
    pane: int


_EVENT = re.compile(r"^(?:(\d+) )?(WM_CHAR|WM_KEYDOWN|WM_KEYUP) (\d+) (\d+)$")
_NICK = re.compile(r"^(?:(\d+) )?NICK (.*)$")

RECEIVED_COUNT_MESSAGE = "DemoMessenger.ReceivedKeyMessages"
MARK_MESSAGE = "DemoMessenger.Mark"


class Messenger:
    """The demo messenger from the dist folder, started with a fresh log file."""

    def __init__(self, windows=1, pane=True, class_name=None, extra_args=(), hidden=()):
        """hidden: the numbers of windows that are made but never shown."""
        self.count = windows
        self.hidden = list(hidden)
        self.pane = pane
        self.class_name = class_name
        self.extra_args = list(extra_args)
        self.proc = None
        self.windows = []
        self._dir = None
        self.log_path = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def start(self, timeout=20):
        self._dir = tempfile.mkdtemp(prefix="messenger-")
        self.log_path = Path(self._dir) / "messenger.log"
        args = ["--log", winpath(self.log_path)]
        if self.count != 1:
            args += ["--windows", self.count]
        if not self.pane:
            args.append("--no-pane")
        if self.class_name:
            args += ["--class", self.class_name]
        for number in self.hidden:
            args += ["--hidden", number]
        self.proc = start(CONFIG.dist / "DemoMessenger.exe", *args, *self.extra_args)
        wait_until(lambda: "READY" in self.lines() or self.proc.poll() is not None, timeout,
                   message="the demo messenger did not open its windows")
        if self.proc.poll() is not None:
            raise RuntimeError(f"the demo messenger ended at start with {self.proc.returncode}")
        self.windows = []
        for line in self.lines():
            parts = line.split()
            if parts[:1] == ["WINDOW"]:
                self.windows.append(Window(int(parts[1]), int(parts[2], 16), int(parts[3], 16)))
        return self

    def stop(self):
        if self.proc is not None:
            stop(self.proc)
            self.proc = None
        if self._dir:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None

    def window(self, number=1):
        return self.windows[number - 1]

    def lines(self):
        try:
            text = self.log_path.read_bytes().decode("utf-8", "replace")
        except FileNotFoundError:
            return []
        # A line is complete only with its line break; the messenger writes each in one go.
        return text.split("\n")[:-1]

    def events(self, window=None):
        found = []
        for line in self.lines():
            m = _EVENT.match(line)
            if m and (window is None or int(m.group(1) or 1) == window):
                found.append((m.group(2), int(m.group(3)), int(m.group(4))))
        return found

    def nicks(self, window=None):
        return [m.group(2) for m in map(_NICK.match, self.lines())
                if m and (window is None or int(m.group(1) or 1) == window)]

    def wait_events(self, count, window=None, timeout=20):
        return wait_until(lambda: (lambda e: e if len(e) >= count else None)(self.events(window)), timeout,
                          message=f"fewer than {count} key messages reached the messenger")

    def wait_line(self, pattern, timeout=10):
        """Waits for a line containing the text, or matching the compiled regular expression."""
        def matches(line):
            return pattern.search(line) if isinstance(pattern, re.Pattern) else pattern in line

        return wait_until(lambda: next((l for l in self.lines() if matches(l)), None), timeout,
                          message=f"no line {pattern!r} in the messenger's log")

    def click_pane(self, window=1, timeout=5):
        """Clicks into a window's input pane, as a user does before typing, and waits until that window is the
        foreground one and the pane has its keyboard focus: keys typed afterwards reach the pane."""
        w = self.window(window)
        xdo.click_rect(probe().client(w.pane))
        wait_until(lambda: probe().foreground()["hwnd"] == w.hwnd and probe().focus(w.hwnd)["focus"] == w.pane,
                   timeout, message=f"a click did not give the input pane of window {window} the focus")

    def settle(self, window=1, timeout=20):
        """Posts a mark behind everything already posted to the pane and waits until the pane logs it: then
        every message posted before has been handled. Returns the events of that window."""
        self._marks = getattr(self, "_marks", 0) + 1
        mark = self._marks
        probe().call("postreg", self.window(window).pane, MARK_MESSAGE, mark)
        prefix = f"{window} " if self.count > 1 else ""
        wait_until(lambda: f"{prefix}MARK {mark}" in self.lines(), timeout,
                   message="the messenger did not get through its queue")
        return self.events(window)

    def received(self, window=1):
        return probe().sendreg(self.window(window).pane, RECEIVED_COUNT_MESSAGE)


def chars_of(events):
    return "".join(chr(w) for name, w, _ in events if name == "WM_CHAR")
