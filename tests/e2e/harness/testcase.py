"""A base for test cases that leaves the desktop clean for the next test."""

import unittest

from .messenger import Messenger
from .probe import close_boxes
from .vestrel import Vestrel
from .waiting import assert_eventually
from .wine import register_kestrow, stop_all


class TestCase(unittest.TestCase):
    """Ends whatever a test started and closes stray message boxes, so the next test starts clean."""

    def tearDown(self):
        stop_all()
        close_boxes()


class VestrelSession(unittest.TestCase):
    """One Vestrel (and, with with_messenger, one demo messenger) kept for all the numbered steps of a class;
    vestrel_class is the driver it starts."""

    with_messenger = False
    vestrel_class = Vestrel

    @classmethod
    def setUpClass(cls):
        register_kestrow()
        cls.messenger = Messenger().start() if cls.with_messenger else None
        cls.app = cls.vestrel_class()

    @classmethod
    def tearDownClass(cls):
        close_boxes()
        cls.app.stop()
        if cls.messenger:
            cls.messenger.stop()

    def tearDown(self):
        close_boxes()

    def wait_focus(self, control_id, timeout=5):
        assert_eventually(self, self.app.focus_id, control_id, timeout)
