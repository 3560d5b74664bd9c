"""What a test script is given on its command line, and the display and Wine server a run needs."""

import argparse
import atexit
import os
import subprocess
import sys
import unittest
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


_xvfb = None


def _ensure_display():
    """Uses $DISPLAY when it answers, else starts a private Xvfb for this run."""
    global _xvfb
    from .waiting import wait_until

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
    from .wine import wine_env, wineserver

    # One persistent server for the run saves its start-up in every program.
    wineserver("-p30")
    # The first program starts Wine's helper processes, which inherit its standard handles: give them null ones.
    subprocess.run(["wine", "cmd", "/c", "exit"], env=wine_env(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)


def _shutdown():
    from .probe import close_probe
    from .wine import stop_all

    stop_all()
    close_probe()
    if _xvfb is not None:
        _xvfb.terminate()
