"""Fresh Wine prefixes for tests that need a machine of their own: each a copy of one template prefix, made
once per build folder by the scripts' own prefix-making (make_prefix in scripts/env.sh); and the screen DPI of
the current prefix."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from .config import CONFIG, REPO
from .probe import close_probe
from .wine import run, stop_all, wine_env, wineserver

# Programs of a test prefix make no menu entries on the host's desktop (Wine makes them for shortcuts).
_NO_MENUS = "winemenubuilder.exe=d"


def _overrides():
    current = os.environ.get("WINEDLLOVERRIDES", "mscoree=;mshtml=")
    return current if _NO_MENUS in current else f"{current};{_NO_MENUS}"


# Where the prefix keeps the screen's DPI.
FONTS_KEY = r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"


def set_screen_dpi(dpi):
    """Sets the current prefix's screen DPI and restarts its Wine server, so the next program sees it."""
    run("reg", "add", FONTS_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
    stop_all()
    close_probe()
    wineserver("-k")
    wineserver("-w")
    wineserver("-p30")


def template():
    """The template prefix in the build folder, made on first use: a freshly booted 32-bit prefix."""
    path = CONFIG.build / "e2e-prefixes" / "template"
    stamp = path / "made-by-harness"
    if not stamp.exists():
        shutil.rmtree(path, ignore_errors=True)
    # make_prefix makes only what is missing (nothing starts when nothing is), so a template made by an
    # earlier build gets what the prefix-making has gained since.
    env = dict(os.environ, WINEPREFIX=str(path), WINEARCH="win32", WINEDLLOVERRIDES=_overrides())
    subprocess.run(["bash", "-c", 'source "$1/scripts/env.sh" && make_prefix', "make_prefix", str(REPO)],
                   env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True, timeout=600)
    stamp.write_text("a fresh prefix, copied for each test that needs one\n")
    return path


class FreshPrefix:
    """A context in which everything the harness starts runs in a new copy of the template prefix, with its
    own Wine server; on leaving, the server ends and the copy goes (kept when the block failed, to look at)."""

    def __init__(self):
        self.path = None
        self._saved = None

    def __enter__(self):
        source = template()
        stop_all()
        close_probe()
        parent = CONFIG.build / "e2e-prefixes"
        self.path = Path(tempfile.mkdtemp(prefix="fresh-", dir=parent))
        subprocess.run(["cp", "-a", f"{source}/.", str(self.path)], check=True)
        self._saved = {name: os.environ.get(name) for name in ("WINEPREFIX", "WINEDLLOVERRIDES")}
        os.environ["WINEPREFIX"] = str(self.path)
        os.environ["WINEDLLOVERRIDES"] = _overrides()
        wineserver("-p")
        # The first program starts Wine's helper processes, which inherit its standard handles: null ones.
        subprocess.run(["wine", "cmd", "/c", "exit"], env=wine_env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        return self

    def __exit__(self, kind, value, traceback):
        stop_all()
        close_probe()
        wineserver("-k")
        wineserver("-w")
        for name, saved in self._saved.items():
            if saved is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = saved
        if kind is None:
            shutil.rmtree(self.path, ignore_errors=True)
        return False

    @property
    def drive_c(self):
        return self.path / "drive_c"
