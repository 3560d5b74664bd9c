"""End-to-end test harness: the real binaries under Wine, real input through the X server.

What was found out on this platform (Wine 8, 32-bit prefix, Xvfb without a window manager, windows
unmanaged because the prefix sets Managed=N):

* xdotool's input (XTEST) reaches Wine windows: ``mousemove`` + ``click`` at screen coordinates lands on
  the window under the pointer, and ``key`` / ``type`` go to the window that has the keyboard focus.
  Screen coordinates are Windows screen coordinates (the unmanaged windows sit where Windows puts them,
  the screen origin is the same), so a rectangle from ``WinProbe rect`` / ``client`` can be clicked as is.
* ``xdotool mousemove --sync`` waits for the pointer to move and so hangs for good when the pointer is
  already at the target: ``Xdo.move`` leaves --sync out (the X server keeps the events in order).
* Bringing a window to the front for input: click inside it (a spot of its client area that does
  nothing, or the control that should get the focus). Wine activates the clicked top-level window,
  raises it to the top of the Z order, makes it the foreground window and gives it the X input focus;
  keys typed afterwards go to its focused control. Clicking the title bar works too but starts the
  caption's move loop, so prefer the client area. ``WinProbe activate <hwnd>`` (SetForegroundWindow
  from another process) is also honoured by Wine, but it is not what a user does.
* A window at the top of Wine's Z order is what ``FindWindow`` returns first: after clicking
  conversation window 1 of two, the sender types into window 1.
* Characters posted with PostMessageA to a window registered with RegisterClassW arrive converted
  from the ANSI code page (1252 in this prefix): code 183 arrives as U+00B7.
* A key press through xdotool gives the focused Wine window WM_KEYDOWN / WM_CHAR / WM_KEYUP with real
  lParam values (repeat count 1, scan code), unlike posted keys, whose lParam is 0.
* Foreground changes between processes: SetForegroundWindow on another process's *child* window (the
  input pane) does nothing while another program's window is in front; on the top-level window it works,
  but asynchronously (GetForegroundWindow may give NULL for a moment). When the caller's own window was
  in front, the caller's thread must go on handling its messages after the call: a caller that sleeps or
  calls SetForegroundWindow again in a tight loop ends, most of the time, with the desktop window
  (#32769) as the foreground and nothing active. Seen with a test program whose window was in front:
  SetForegroundWindow(pane) then SetForegroundWindow(top-level), then waiting while dispatching the
  thread's messages: 6 times out of 6 right; the same calls repeated in a check-and-sleep loop without
  dispatching: 1 time out of 6; one call on the top-level window then sleeping until it shows: wrong.
* Wine's helper processes (started with the first program of a session) inherit standard handles, so
  capture a program's output through files, not pipes, or reading to the end waits for them (start()
  with capture=True and run() do this).
* Starting any Windows program costs a few hundred milliseconds, so the probe has a serve mode: one
  ``WinProbe serve`` process per test run answers every command (see ``Probe``).
* ``xdotool type`` of characters outside the keyboard map (such as ``·`` or ``€``) remaps a spare key
  code on the fly; Wine then delivers the right character, but not always: at 12 ms a key one line in
  three lost its middle dots, at 50 ms a key they came through. Type such characters slowly and check
  them, or put them in through the program's own input paths (the palettes, a posted message).

Layout. Scripts call ``harness.main()`` (or ``harness.configure()`` and their own runner). The CMake
function ``vestrel_add_e2e_test`` (tests/e2e/CMakeLists.txt) registers a script with CTest and passes:

    --dist DIR    the laid-out deliverables (Kestrow.dll, DemoMessenger.exe, Vestrel.exe, emoticons/)
    --bin DIR     the end-to-end helper programs (WinProbe.exe, test clients)
    --probe FILE  WinProbe.exe
    --build DIR   the build folder

Without them the harness falls back to $DIST_DIR, $BUILD_DIR/e2e-bin and the repository's defaults.
The Wine prefix and the rest of the Wine environment come from the environment (scripts/env.sh sets
WINEPREFIX, WINEARCH=win32, WINEDEBUG); without a DISPLAY the harness starts a private Xvfb.

API (all times in seconds unless the name says ms):

    configure(argv, options=()) -> rest    main(argv=None, options=()) -> runs unittest with the rest
    CONFIG.dist / .bin / .probe / .build   paths (pathlib.Path); CONFIG.options[name] for the script's own
                                           --name VALUE options named in `options`
    wine_env() -> dict                     the environment Wine programs run with
    winpath(path) -> str                   a Unix path as Windows sees it (Z:\\...)
    start(exe, *args, capture=False, **popen) -> Popen   a Windows program under wine, tracked for stop_all()
    finish(proc, timeout=60) -> Completed  waits for a start(capture=True) program; its output
    run(exe, *args, timeout=60, input=None) -> Completed(returncode, stdout, stderr) (text, UTF-8)
                                           (output goes through files: Wine's helper processes inherit
                                           handles and would keep a pipe open)
    stop(proc, timeout=5)                  ends one program started with start()
    stop_all()                             ends every program start() started that still runs
    regsvr32(dll, unregister=False) -> returncode      (wine regsvr32 /s [/u] dll)
    register_kestrow() / unregister_kestrow()          the dist's Kestrow.dll
    cscript(script_path, *args, timeout=60) -> Completed   wine cscript //nologo
    wait_until(predicate, timeout=10, interval=0.05, message=None) -> value  (raises TimeoutError)

    Probe()                                one WinProbe in serve mode (a context manager)
      .call(command, *args) -> dict        any command below; raises ProbeError on {"error": ...}
      .find(cls, title=None) -> hwnd|None  .wait(cls, timeout_ms=10000, title=None) -> hwnd|None
      .rect(hwnd) / .client(hwnd) -> Rect  .info(hwnd) / .focus(hwnd) / .foreground() -> dict
      .text(hwnd) -> str  .child(hwnd, id) -> hwnd|None  .children(hwnd) -> [dict]  .style(hwnd) -> dict
      .sel(hwnd) -> (start, end)  .msgbox() -> dict|None  .wait_msgbox(timeout_ms) -> dict|None
      .press(dialog, button_id)  .close_window(hwnd)  .activate(hwnd) -> foreground  .pixel(x, y) -> (r, g, b)
      .sendreg(hwnd, name, w=0, l=0) -> result  .list(cls=None) -> [dict]  .close() ends the probe
    probe() -> Probe                       the one shared Probe of this run (started on first use)
    TestCase                               unittest.TestCase that ends what a test started (stop_all) and
                                           closes stray message boxes after each test

    Messenger(windows=1, pane=True, class_name=None)   the demo messenger with a log (a context manager)
      .start(timeout=20) -> self           waits for its READY line; .stop()
      .windows -> [Window(number, hwnd, pane)]   .window(n) -> Window (from 1)
      .lines() -> [str]                    the whole log so far
      .events(window=None) -> [(name, wParam, lParam)]   WM_CHAR / WM_KEYDOWN / WM_KEYUP in order
      .nicks(window=None) -> [str]         display names taken (NICK lines)
      .wait_events(count, window=None, timeout=20) -> events   at least count events
      .wait_line(text_or_regex, timeout=10) -> the matching line
      .settle(window=1) -> events          waits until everything posted so far has been handled (a mark)
      .received(window=1) -> int           key messages the pane has handled (asked through the probe)

    Xdo (module object ``xdo``): .move(x, y)  .click(x, y=None, button=1)  .click_rect(rect, fx=0.5, fy=0.5)
      .key(*keys)  .type(text, delay_ms=12)  .down(key) / .up(key)

    Rect(left, top, right, bottom) with .width .height .center, .point(fx, fy)
    chars_of(events) -> str                the characters of the WM_CHAR events

Log format of the demo messenger (--log): see tools/messenger/DemoMessenger.cpp. Lines "WM_CHAR w l",
"WM_KEYDOWN w l", "WM_KEYUP w l" (decimal, as received), "NICK name", "MSG text"; with several windows each
such line starts with the window number; "WINDOW n hwnd pane" lines and "READY" at start; "MARK n" when
the pane gets the registered message "DemoMessenger.Mark" (what settle() posts).

WinProbe commands (tests/e2e/harness/WinProbe.cpp; each answers one JSON line; handles as "0x..." strings):

    find <class|-> [title]            wait <class|-> <timeout-ms> [title]     list [class]
    children <hwnd> [class]           info <hwnd>        rect <hwnd>          client <hwnd>
    text <hwnd>                       child <hwnd> <id>  childclass <hwnd> <class>
    style <hwnd>                      sel <hwnd>         foreground           focus <hwnd>
    msgbox                            waitmsgbox <timeout-ms>                 press <dialog> <button-id>
    close <hwnd>                      post|posta|send <hwnd> <msg> <wParam> <lParam>
    sendreg|postreg <hwnd> <name> [w] [l]                activate <hwnd>    pixel <x> <y>        cursor   screen   acp

``focus`` gives the thread's focus window (and its class and id), active window and caret (client and
screen rectangles). ``msgbox`` gives title, text (the static with id 0xFFFF), has_icon, icon
("information", "error", "warning", "question" or "other"), buttons [{id, text, hwnd}] and count (how
many dialogs are visible). Icon handles are private to each process under Wine, so the icon is named by
comparing the pixels on screen with each system icon drawn the same way. To add a command, add one row to the table in WinProbe.cpp.

Tests that use the desktop must not run in parallel with each other: vestrel_add_e2e_test gives them one
CTest resource lock.
"""

import argparse
import atexit
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parents[3]


class Config:
    def __init__(self):
        build = Path(os.environ.get("BUILD_DIR", REPO / "build"))
        self.build = build
        self.dist = Path(os.environ.get("DIST_DIR", REPO / "dist"))
        self.bin = build / "e2e-bin"
        self.probe = self.bin / "WinProbe.exe"
        self.options = {}


CONFIG = Config()
_configured = False


def configure(argv=None, options=()):
    """Reads --dist/--bin/--probe/--build (and the script's own --<option> VALUE for each name in options, kept
    in CONFIG.options) from argv, prepares Wine and the display; returns the rest of argv."""
    global _configured
    argv = list(sys.argv if argv is None else argv)
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--dist")
    parser.add_argument("--bin")
    parser.add_argument("--probe")
    parser.add_argument("--build")
    for name in options:
        parser.add_argument("--" + name, dest="option_" + name.replace("-", "_"))
    known, rest = parser.parse_known_args(argv[1:])
    for name in options:
        CONFIG.options[name] = getattr(known, "option_" + name.replace("-", "_"))
    if known.build:
        CONFIG.build = Path(known.build)
        CONFIG.bin = CONFIG.build / "e2e-bin"
        CONFIG.probe = CONFIG.bin / "WinProbe.exe"
    if known.dist:
        CONFIG.dist = Path(known.dist)
    if known.bin:
        CONFIG.bin = Path(known.bin)
        CONFIG.probe = CONFIG.bin / "WinProbe.exe"
    if known.probe:
        CONFIG.probe = Path(known.probe)
    if not _configured:
        _configured = True
        _ensure_display()
        _start_wineserver()
        atexit.register(_shutdown)
    return argv[:1] + rest


def main(argv=None, options=()):
    """Configures the harness from the command line and runs the calling script's unittest cases."""
    rest = configure(argv, options)
    unittest.main(module="__main__", argv=rest, verbosity=2)


# --- Wine ------------------------------------------------------------------------------------------------

def wine_env():
    env = dict(os.environ)
    env.setdefault("WINEPREFIX", str(REPO / ".wine"))
    env["WINEARCH"] = "win32"
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree=;mshtml=")
    return env


def winpath(path):
    """The Windows form of a Unix path through Wine's Z: drive (the whole Unix file system)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


_started = []
_started_lock = threading.Lock()


def start(exe, *args, capture=False, **popen):
    """Starts a Windows program under wine; its output goes nowhere unless stdout/stderr are given, or, with
    capture=True, into files that finish() reads."""
    popen.setdefault("stdin", subprocess.DEVNULL)
    files = None
    if capture:
        # Files, not pipes: Wine's own helper processes, started by the first program of a session, inherit
        # the handles and would hold a pipe open long after the program itself has ended.
        files = (tempfile.TemporaryFile(), tempfile.TemporaryFile())
        popen["stdout"], popen["stderr"] = files
    popen.setdefault("stdout", subprocess.DEVNULL)
    popen.setdefault("stderr", subprocess.DEVNULL)
    proc = subprocess.Popen(["wine", str(exe), *map(str, args)], env=wine_env(), **popen)
    proc.captured = files
    with _started_lock:
        _started.append(proc)
    return proc


@dataclass
class Completed:
    returncode: int
    stdout: str
    stderr: str


def finish(proc, timeout=60):
    """Waits for a program started with capture=True to end; its exit code and output."""
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        stop(proc)
        raise
    stop(proc)
    texts = []
    for f in proc.captured or ():
        f.seek(0)
        texts.append(f.read().decode("utf-8", "replace"))
        f.close()
    out, err = texts if texts else ("", "")
    return Completed(proc.returncode, out, err)


def run(exe, *args, timeout=60, input=None):
    """Runs a Windows program under wine to its end; text in and out as UTF-8."""
    stdin = subprocess.DEVNULL
    if input is not None:
        stdin = tempfile.TemporaryFile()
        stdin.write(input.encode("utf-8"))
        stdin.seek(0)
    proc = start(exe, *args, capture=True, stdin=stdin)
    try:
        return finish(proc, timeout)
    finally:
        if input is not None:
            stdin.close()


def stop(proc, timeout=5):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(timeout)
    with _started_lock:
        if proc in _started:
            _started.remove(proc)


def stop_all():
    with _started_lock:
        procs = list(_started)
    for proc in procs:
        stop(proc)


def regsvr32(dll, unregister=False):
    args = ["/s"] + (["/u"] if unregister else []) + [winpath(dll)]
    return run("regsvr32", *args, timeout=60).returncode


def register_kestrow():
    code = regsvr32(CONFIG.dist / "Kestrow.dll")
    if code != 0:
        raise RuntimeError(f"regsvr32 Kestrow.dll failed with {code}")


def unregister_kestrow():
    return regsvr32(CONFIG.dist / "Kestrow.dll", unregister=True)


def cscript(script, *args, timeout=60):
    return run("cscript", "//nologo", winpath(script), *args, timeout=timeout)


def wait_until(predicate, timeout=10, interval=0.05, message=None):
    """Calls predicate until it gives a true value, which is returned; TimeoutError after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(message or f"gave up after {timeout} s waiting for {predicate}")
        time.sleep(interval)


def assert_eventually(test, read, expected, timeout=5):
    """Waits up to timeout for read() to give expected, then asserts it, so a failure shows the last value."""
    try:
        wait_until(lambda: read() == expected, timeout=timeout)
    except TimeoutError:
        pass
    test.assertEqual(read(), expected)


_xvfb = None


def _ensure_display():
    """Uses $DISPLAY when it answers, else starts a private Xvfb for this run."""
    global _xvfb
    if os.environ.get("DISPLAY") and subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL,
                                                    stderr=subprocess.DEVNULL).returncode == 0:
        return
    for n in range(150, 200):
        if Path(f"/tmp/.X11-unix/X{n}").exists() or Path(f"/tmp/.X{n}-lock").exists():
            continue
        _xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.environ["DISPLAY"] = f":{n}"
        wait_until(lambda: Path(f"/tmp/.X11-unix/X{n}").exists(), timeout=10)
        print(f"harness: started Xvfb on :{n}", file=sys.stderr)
        return
    raise RuntimeError("no free X display number")


def _start_wineserver():
    # One persistent server for the run saves its start-up in every program; its own output must not hold
    # the test runner's pipes open, hence the null files.
    subprocess.run(["wineserver", "-p30"], env=wine_env(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The first program starts Wine's helper processes, which inherit its standard handles: give them null ones.
    subprocess.run(["wine", "cmd", "/c", "exit"], env=wine_env(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)


def _shutdown():
    global _probe
    stop_all()
    if _probe is not None:
        _probe.close()
        _probe = None
    if _xvfb is not None:
        _xvfb.terminate()


# --- Geometry ----------------------------------------------------------------------------------------------

@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    right: int
    bottom: int

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    @property
    def center(self):
        return self.point(0.5, 0.5)

    def point(self, fx, fy):
        """A point inside the rectangle, fx and fy as fractions of its width and height."""
        return (self.left + int(self.width * fx), self.top + int(self.height * fy))

    @staticmethod
    def of(d):
        return Rect(d["left"], d["top"], d["right"], d["bottom"])


def hwnd_of(value):
    """A window handle from the probe's "0x..." text (or None) as an int."""
    if value is None:
        return None
    return int(value, 0) if isinstance(value, str) else int(value)


def hexh(hwnd):
    return hex(hwnd) if isinstance(hwnd, int) else str(hwnd)


# --- The probe ---------------------------------------------------------------------------------------------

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

    def msgbox(self):
        answer = self.call("msgbox")
        return _msgbox(answer)

    def wait_msgbox(self, timeout_ms=10000):
        return _msgbox(self.call("waitmsgbox", timeout_ms, timeout=timeout_ms / 1000 + 30))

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


# --- The demo messenger ------------------------------------------------------------------------------------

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

    def __init__(self, windows=1, pane=True, class_name=None, extra_args=()):
        self.count = windows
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


# --- Real input ---------------------------------------------------------------------------------------------

class Xdo:
    """xdotool into the X server that shows the Wine windows."""

    @staticmethod
    def _run(*args, timeout=60):
        subprocess.run(["xdotool", *map(str, args)], check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, timeout=timeout)

    def move(self, x, y):
        # Not --sync: it waits for the pointer to move and hangs when it is already there. The X server
        # handles the events in order, so a click after the move lands at the new place anyway.
        self._run("mousemove", x, y, timeout=20)

    def click(self, x, y=None, button=1):
        if y is not None:
            self.move(x, y)
        self._run("click", button)

    def click_rect(self, rect, fx=0.5, fy=0.5, button=1):
        self.click(*rect.point(fx, fy), button=button)

    def key(self, *keys):
        self._run("key", "--delay", 20, *keys)

    def down(self, key):
        self._run("keydown", key)

    def up(self, key):
        self._run("keyup", key)

    def type(self, text, delay_ms=12):
        self._run("type", "--delay", delay_ms, text)


xdo = Xdo()


# --- A base for test cases ----------------------------------------------------------------------------------

class TestCase(unittest.TestCase):
    """Ends whatever a test started and closes stray message boxes, so the next test starts clean."""

    def tearDown(self):
        stop_all()
        for _ in range(5):
            box = probe().msgbox()
            if not box:
                break
            probe().close_window(box["hwnd"])
            time.sleep(0.1)


if __name__ == "__main__":
    print(__doc__)
