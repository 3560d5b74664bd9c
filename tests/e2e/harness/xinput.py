"""Real input: the pointer and the keyboard of the X server that shows the Wine windows, through xdotool."""

import subprocess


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
