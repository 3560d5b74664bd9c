"""Windows programs under Wine: started, waited for, ended; paths as Windows sees them; registration."""

import os
import subprocess
import tempfile
import threading
from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path

from .config import CONFIG, REPO

# The locale the tests are written for: Wine gives it the western ANSI code page, 1252 (the middle dot is
# code 183). Wine takes a program's code page from LC_ALL and LANG, so every program runs in the locale the
# test chose (this one, or another through code_page()), never in the shell's.
WESTERN_LOCALE = "C.UTF-8"
_locales = [WESTERN_LOCALE]


@contextmanager
def code_page(locale):
    """Programs started inside run with this locale, and so with its ANSI code page (ja_JP.UTF-8: 932)."""
    _locales.append(locale)
    try:
        yield
    finally:
        _locales.pop()


def wine_env():
    env = dict(os.environ)
    env.setdefault("WINEPREFIX", str(REPO / ".wine"))
    env["WINEARCH"] = "win32"
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree=;mshtml=")
    env["LC_ALL"] = env["LANG"] = _locales[-1]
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
    env = popen.pop("env", None) or wine_env()
    proc = subprocess.Popen(["wine", str(exe), *map(str, args)], env=env, **popen)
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


def run(exe, *args, timeout=60, input=None, env=None):
    """Runs a Windows program under wine to its end; text in and out as UTF-8."""
    stdin = subprocess.DEVNULL
    if input is not None:
        stdin = tempfile.TemporaryFile()
        stdin.write(input.encode("utf-8"))
        stdin.seek(0)
    proc = start(exe, *args, capture=True, stdin=stdin, env=env)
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


def wineserver(*args, env=None):
    """Runs wineserver with the given switches (-p30 to keep it, -k to end it, -w to wait for its end)."""
    subprocess.run(["wineserver", *args], env=env or wine_env(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def regsvr32(dll, unregister=False):
    args = ["/s"] + (["/u"] if unregister else []) + [winpath(dll)]
    return run("regsvr32", *args, timeout=60).returncode


def register_kestrow():
    """Registers the dist's Kestrow.dll machine-wide, as regsvr32 from an elevated prompt does."""
    code = regsvr32(CONFIG.dist / "Kestrow.dll")
    if code != 0:
        raise RuntimeError(f"regsvr32 Kestrow.dll failed with {code}")


def unregister_kestrow():
    return regsvr32(CONFIG.dist / "Kestrow.dll", unregister=True)


def cscript(script, *args, timeout=60):
    return run("cscript", "//nologo", winpath(script), *args, timeout=timeout)
