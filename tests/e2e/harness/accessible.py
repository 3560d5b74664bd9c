"""What assistive technology reads of the windows on the desktop (Microsoft Active Accessibility), through the
probe's commands: a window's client object and its children, a screen reader's walk from a window down, the
object at a screen point, navigation between children and their default actions."""

from dataclasses import dataclass

from .geometry import Rect, hwnd_of
from .probe import probe

ROLE_SCROLLBAR = 3
ROLE_CLIENT = 10
ROLE_MENUPOPUP = 11
ROLE_MENUITEM = 12
ROLE_GROUPING = 20
ROLE_SEPARATOR = 21
ROLE_LINK = 30
ROLE_TEXT = 42
ROLE_PUSHBUTTON = 43
STATE_UNAVAILABLE = 0x1
STATE_FOCUSED = 0x4
STATE_OFFSCREEN = 0x10000
STATE_HASPOPUP = 0x40000000


@dataclass(frozen=True)
class Item:
    """One child of a client object: its id there (0 for the object itself), what a screen reader says of it
    (its name, description and value among it), and where it lies on the screen. window is the window of a child that has an object of its own; container
    the window whose client object holds the child."""

    id: int
    name: str
    description: str
    action: str
    role: int
    invisible: bool
    unavailable: bool
    rect: Rect
    window: int = None
    container: int = None
    state: int = 0
    value: str = ""

    @staticmethod
    def of(answer, container=None):
        location = answer.get("location")
        return Item(answer["id"], answer["name"], answer["description"], answer["action"], answer["role"],
                    answer["invisible"], answer["unavailable"], Rect.of(location) if location else None,
                    hwnd_of(answer.get("window")), hwnd_of(answer.get("container", container)),
                    answer.get("state", 0), answer.get("value", ""))


def children(hwnd):
    """The children of a window's client object, in their order (ids from 1)."""
    answer = probe().call("acc", hwnd)
    return [Item.of(child, hwnd) for child in answer["children"]]


def client(hwnd):
    """The client object of a window itself."""
    return Item.of(probe().call("acc", hwnd)["self"], hwnd)


def walk(hwnd):
    """A screen reader's walk from a window down: the simple children of every client object it reaches, and
    the windows it went through."""
    answer = probe().call("accwalk", hwnd)
    return [Item.of(item) for item in answer["items"]], [hwnd_of(w) for w in answer["windows"]]


def do_default_action(hwnd, child_id):
    """Runs a child's default action; True when the object accepted it."""
    return probe().call("accdo", hwnd, child_id)["ok"]


def at_point(x, y):
    """What AccessibleObjectFromPoint finds at a screen point: the window of the object, and the child."""
    answer = probe().call("accpoint", x, y)
    return hwnd_of(answer["object_window"]), Item.of(answer["child"])


def navigate(hwnd, child_id, direction):
    """The child accNavigate reaches from a child in a direction (up, down, left, right, next, previous,
    first, last); 0 for none."""
    return probe().call("accnav", hwnd, child_id, direction)["id"]


def child_object(hwnd, child_id):
    """The object get_accChild gives for a child of a window's client object (None for a simple child): the
    object itself and its children, in their order."""
    answer = probe().call("accchild", hwnd, child_id)
    if answer["hr"] != 0:
        return None
    return Item.of(answer["self"], hwnd), [Item.of(child, hwnd) for child in answer["children"]]
