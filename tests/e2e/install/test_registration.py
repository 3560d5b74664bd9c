"""The sender's registrations through regsvr32: per user without administrator rights, the same keys as the
machine's under the user's root; and a failed registration from a too-long path that leaves a working one
working. Each test runs in a fresh Wine prefix.

Wine's HKEY_CLASSES_ROOT does not merge HKCU\\Software\\Classes, so a script cannot be shown creating the
class from the per-user keys here: the keys are compared instead.
"""

import shutil
import tempfile
from pathlib import Path

from product import CLSID, PROGID, changed, harness, nothing_registered, snapshot

from harness import CONFIG, FreshPrefix, registry, winpath

MACHINE = r"HKLM\Software\Classes"
USER = r"HKCU\Software\Classes"
IID = "{89D71221-99CD-41C8-AD4E-76F733346795}"
LIBID = "{E9234FE2-690E-448E-AFF7-3B1D0FA35061}"
OWN_KEYS = [rf"CLSID\{CLSID}", PROGID, rf"TypeLib\{LIBID}", rf"Interface\{IID}"]
CREATE_SCRIPT = 'Set sender = CreateObject("Talbrook.Class1")\r\nWScript.Echo TypeName(sender)\r\n'


def registered(root):
    """The registration's keys below a root, with the root cut off, so that two roots compare."""
    found = {}
    for key in OWN_KEYS:
        for name, lines in registry.keys(registry.export(rf"{root}\{key}")).items():
            found[name.split("\\Software\\Classes\\", 1)[1]] = lines
    return found


def regsvr32(*args):
    return harness.run("regsvr32", "/s", *args, timeout=60).returncode


class Registrations(harness.TestCase):
    def setUp(self):
        self.prefix = FreshPrefix().__enter__()
        self.addCleanup(self.prefix.__exit__, None, None, None)
        self.folder = Path(tempfile.mkdtemp(prefix="sender-", dir=self.prefix.drive_c))
        shutil.copy2(CONFIG.dist / "Kestrow.dll", self.folder / "Kestrow.dll")
        self.dll = winpath(self.folder / "Kestrow.dll")
        nothing_registered(self)

    def script_creates_the_class(self):
        script = self.folder / "create.vbs"
        script.write_text(CREATE_SCRIPT)
        done = harness.cscript(script)
        # The type name of an object is its default interface's.
        return done.returncode == 0 and done.stdout.strip() == "_Class1"

    def test_per_user_registration_writes_the_machine_keys_under_the_users_root_and_removes_them(self):
        machine_before = snapshot(r"HKLM\Software")
        user_before = snapshot(r"HKCU\Software")
        self.assertEqual(regsvr32("/n", "/i:user", self.dll), 0)
        per_user = registered(USER)
        self.assertIn(rf"CLSID\{CLSID}\InprocServer32", per_user)
        self.assertEqual(registry.value(rf"{USER}\CLSID\{CLSID}\InprocServer32").lower(), self.dll.lower())
        machine_after = snapshot(r"HKLM\Software")
        self.assertEqual(machine_after, machine_before, changed(machine_before, machine_after))

        self.assertEqual(regsvr32("/u", "/n", "/i:user", self.dll), 0)
        user_after = snapshot(r"HKCU\Software")
        self.assertEqual(user_after, user_before, changed(user_before, user_after))

        # The machine's registration, for the comparison: the same keys and values under the other root.
        self.assertEqual(regsvr32(self.dll), 0)
        self.assertEqual(registered(MACHINE), per_user)
        self.assertTrue(self.script_creates_the_class())

    def test_a_registration_from_a_too_long_path_leaves_a_working_registration_working(self):
        self.assertEqual(regsvr32(self.dll), 0)
        self.assertTrue(self.script_creates_the_class())
        working = snapshot(r"HKLM\Software")
        # A copy at a path of 339 characters, as Windows writes it.
        deep = self.folder
        while len(winpath(deep / "Kestrow.dll")) < 339:
            room = 339 - len(winpath(deep / "Kestrow.dll"))
            deep = deep / ("d" * (room - 1 if room <= 101 else 50))
        deep.mkdir(parents=True)
        shutil.copy2(self.folder / "Kestrow.dll", deep / "Kestrow.dll")
        long_path = winpath(deep / "Kestrow.dll")
        self.assertEqual(len(long_path), 339)

        self.assertNotEqual(regsvr32(long_path), 0)
        self.assertNotEqual(regsvr32("/n", "/i:user", long_path), 0)
        after = snapshot(r"HKLM\Software")
        self.assertEqual(after, working, changed(working, after))
        self.assertEqual(registered(USER), {})
        self.assertTrue(self.script_creates_the_class())


if __name__ == "__main__":
    harness.main(options=("package",))
