"""End-to-end test harness: the real binaries under Wine, real input through the X server.

README.md beside this file says what each module does, what was found out about this platform, and the
probe's commands. Everything a test script needs is importable from here.
"""

from .config import CONFIG, REPO, configure, main  # noqa: F401
from .geometry import Rect, hexh, hwnd_of  # noqa: F401
from .messenger import MARK_MESSAGE, RECEIVED_COUNT_MESSAGE, Messenger, Window, chars_of  # noqa: F401
from .prefix import FreshPrefix, set_screen_dpi  # noqa: F401
from . import registry  # noqa: F401
from .probe import Probe, ProbeError, close_boxes, close_probe, probe  # noqa: F401
from .testcase import TestCase, VestrelSession  # noqa: F401
from .waiting import assert_eventually, wait_until  # noqa: F401
from .wine import (WESTERN_LOCALE, Completed, code_page, cscript, finish, register_kestrow,  # noqa: F401
                   regsvr32, run, start, stop, stop_all, unregister_kestrow, wine_env, wineserver, winpath)
from .vestrel import Vestrel, vestrel_with_name  # noqa: F401
from .xinput import Xdo, xdo  # noqa: F401
