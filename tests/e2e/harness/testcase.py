"""A base for test cases that leaves the desktop clean for the next test."""

import unittest

from .probe import close_boxes
from .wine import stop_all


class TestCase(unittest.TestCase):
    """Ends whatever a test started and closes stray message boxes, so the next test starts clean."""

    def tearDown(self):
        stop_all()
        close_boxes()
