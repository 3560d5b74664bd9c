"""Screen rectangles and window handles as the probe gives them."""

from dataclasses import dataclass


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

    def contains(self, other):
        return (self.left <= other.left and self.top <= other.top and other.right <= self.right
                and other.bottom <= self.bottom)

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
