"""Waiting for a state rather than for a fixed time."""

import time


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
