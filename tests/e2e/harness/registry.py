"""The registry of the current Wine prefix as the reg tool shows it: exports to compare, and single values."""

import re
import tempfile
from pathlib import Path

from .wine import run, winpath


def export(key):
    """The text of `reg export` of a key and everything below it; empty when the key does not exist."""
    with tempfile.TemporaryDirectory() as folder:
        file = Path(folder) / "export.reg"
        done = run("reg", "export", key, winpath(file), "/y")
        if done.returncode != 0 or not file.exists():
            return ""
        return file.read_bytes().decode("utf-16")


def keys(exported):
    """The keys of an export, in order, each with its lines of values: {key: [value lines]}."""
    found = {}
    current = None
    for line in exported.splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            found[current] = []
        elif current is not None and line.strip():
            found[current].append(line)
    return found


def value(key, name=None):
    """A value as `reg query` shows it (its data as text), or None when the key or value is missing."""
    args = ["reg", "query", key] + (["/v", name] if name else ["/ve"])
    done = run(*args)
    if done.returncode != 0:
        return None
    for line in done.stdout.splitlines():
        match = re.match(r"\s+(\S.*?)\s+(REG_\w+)\s*(.*)$", line)
        if match:
            return match.group(3)
    return None


def exists(key):
    return run("reg", "query", key).returncode == 0
