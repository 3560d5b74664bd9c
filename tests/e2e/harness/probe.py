"""The client of WinProbe.exe in serve mode, which answers questions about windows from inside Wine."""

import json
import subprocess
import threading
import time
from pathlib import Path

from .config import CONFIG
from .geometry import Rect, hexh, hwnd_of
from .wine import wine_env


class ProbeError(RuntimeError):
    pass


class Probe:
    """One WinProbe.exe in serve mode: each call writes a command line and reads its one-line JSON answer."""

    def __init__(self, path=None):
        self._path = Path(path or CONFIG.probe)
        self._proc = None
        self._lock = threading.Lock()

    def __enter__(self):
        self.open()
        return self

    def __exit__(self, *exc):
        self.close()

    def open(self):
        if self._proc is None or self._proc.poll() is not None:
            if not self._path.exists():
                raise FileNotFoundError(f"WinProbe not built: {self._path}")
            self._proc = subprocess.Popen(["wine", str(self._path), "serve"], env=wine_env(),
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                          stderr=subprocess.DEVNULL)
            ready = self._read_line(30)
            if not json.loads(ready).get("ready"):
                raise ProbeError(f"WinProbe did not start: {ready!r}")
        return self

    def close(self):
        if self._proc is not None and self._proc.poll() is None:
            try:
                self._proc.stdin.write(b"quit\n")
                self._proc.stdin.flush()
                self._proc.wait(5)
            except (OSError, subprocess.TimeoutExpired):
                self._proc.kill()
                self._proc.wait()
        self._proc = None

    def _read_line(self, timeout):
        result = []
        reader = threading.Thread(target=lambda: result.append(self._proc.stdout.readline()), daemon=True)
        reader.start()
        reader.join(timeout)
        if not result or not result[0]:
            raise ProbeError("WinProbe gave no answer")
        return result[0].decode("utf-8")

    @staticmethod
    def _word(arg):
        text = str(arg)
        if text == "" or any(c in text for c in ' \t"\\'):
            return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'
        return text

    def call(self, command, *args, timeout=60):
        with self._lock:
            self.open()
            line = " ".join(self._word(a) for a in (command, *[hexh(a) for a in args])) + "\n"
            self._proc.stdin.write(line.encode("utf-8"))
            self._proc.stdin.flush()
            answer = json.loads(self._read_line(timeout))
        if "error" in answer:
            raise ProbeError(f"{command} {args}: {answer['error']}")
        return answer

    # Conveniences over call(); handles come back as ints.
    def find(self, cls, title=None):
        return hwnd_of(self.call("find", cls or "-", *([title] if title else []))["hwnd"])

    def wait(self, cls, timeout_ms=10000, title=None):
        return hwnd_of(self.call("wait", cls or "-", timeout_ms, *([title] if title else []))["hwnd"])

    def list(self, cls=None):
        return self.call("list", *([cls] if cls else []))["windows"]

    def children(self, hwnd, cls=None):
        return self.call("children", hwnd, *([cls] if cls else []))["windows"]

    def info(self, hwnd):
        return self.call("info", hwnd)

    def rect(self, hwnd):
        return Rect.of(self.call("rect", hwnd))

    def client(self, hwnd):
        return Rect.of(self.call("client", hwnd))

    def text(self, hwnd):
        return self.call("text", hwnd)["text"]

    def items(self, hwnd):
        """The texts of a list-view control's items."""
        return self.call("items", hwnd)["items"].splitlines()

    def child(self, hwnd, control_id):
        return hwnd_of(self.call("child", hwnd, control_id)["hwnd"])

    def style(self, hwnd):
        return self.call("style", hwnd)

    def sel(self, hwnd):
        answer = self.call("sel", hwnd)
        return answer["start"], answer["end"]

    def foreground(self):
        answer = self.call("foreground")
        answer["hwnd"] = hwnd_of(answer["hwnd"])
        return answer

    def focus(self, hwnd):
        answer = self.call("focus", hwnd)
        for key in ("focus", "active", "capture", "caret"):
            answer[key] = hwnd_of(answer[key])
        return answer

    def msgbox(self, owner=None):
        """The topmost message box (of that owner, when one is named), or None."""
        answer = self.call("msgbox", *([owner] if owner else []))
        return _msgbox(answer)

    def wait_msgbox(self, timeout_ms=10000, owner=None):
        """msgbox, waiting until one appears. A box that a dialog of its own shows (a wizard's) names that
        dialog as its owner: a dialog is not taken for the box."""
        return _msgbox(self.call("waitmsgbox", timeout_ms, *([owner] if owner else []),
                                 timeout=timeout_ms / 1000 + 30))

    def press(self, dialog, button_id):
        return self.call("press", dialog, button_id)["ok"]

    def close_window(self, hwnd):
        return self.call("close", hwnd)["ok"]

    def activate(self, hwnd):
        answer = self.call("activate", hwnd)
        return hwnd_of(answer["foreground"])

    def pixel(self, x, y):
        answer = self.call("pixel", x, y)
        return answer["r"], answer["g"], answer["b"]

    def bands(self, rect):
        """The runs of screen rows in a Rect that show something on its background (its top-left pixel's
        colour), as (first, last) pairs."""
        return [tuple(band) for band in self.call("bands", rect.left, rect.top, rect.width, rect.height)["bands"]]

    def digest(self, rect):
        """A digest of the pixels the screen shows in a Rect: equal pictures give equal digests."""
        return self.call("digest", rect.left, rect.top, rect.width, rect.height)["digest"]

    def colours(self, rect):
        """For each column of a Rect from the left, the colours (0xRRGGBB) unlike its top-left pixel's."""
        return self.call("colours", rect.left, rect.top, rect.width, rect.height)["columns"]

    def version(self, path):
        """A file's version resource through the version API: file_version, product_version, file_type,
        file_flags, translations, strings {name: text}."""
        return self.call("version", path)

    def set_clipboard(self, text):
        """Puts text on the clipboard, control characters and all."""
        units = text.encode("utf-16-le")
        return self.call("clipboard", ",".join(f"{units[i] | units[i + 1] << 8:x}" for i in range(0, len(units), 2)))

    def text_width(self, hwnd, text):
        """The width in pixels of a text in a window's font."""
        units = text.encode("utf-16-le")
        codes = ",".join(f"{units[i] | units[i + 1] << 8:x}" for i in range(0, len(units), 2))
        return self.call("textwidth", hwnd, codes)["width"]

    def sendreg(self, hwnd, name, wparam=0, lparam=0):
        return self.call("sendreg", hwnd, name, wparam, lparam)["result"]


def _msgbox(answer):
    if answer.get("hwnd") is None:
        return None
    answer["hwnd"] = hwnd_of(answer["hwnd"])
    answer["owner"] = hwnd_of(answer.get("owner"))
    for button in answer["buttons"]:
        button["hwnd"] = hwnd_of(button["hwnd"])
    return answer


_probe = None


def probe():
    """The probe shared by the whole run, started on first use."""
    global _probe
    if _probe is None:
        _probe = Probe().open()
    return _probe


def close_probe():
    """Ends the shared probe (the next probe() starts a new one), e.g. before the Wine server restarts."""
    global _probe
    if _probe is not None:
        _probe.close()
        _probe = None


def close_boxes():
    """Closes the message boxes left open on the desktop, one after the other, waiting for each to go."""
    for _ in range(5):
        box = probe().msgbox()
        if not box:
            return
        probe().close_window(box["hwnd"])
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            still = probe().msgbox()
            if not still or still["hwnd"] != box["hwnd"]:
                break
            time.sleep(0.05)
