"""Vestrel without any registration: from a folder holding its files, from the zip, and without its sender.

Each test runs in a fresh Wine prefix (harness.FreshPrefix). Run by CTest (vestrel_add_e2e_test) with --dist,
--bin, --probe, --build and --package (the folder of the setup program and the zips).
"""

import shutil
import tempfile
import zipfile
from pathlib import Path

from product import IDOK, PRODUCT, harness, nothing_registered, package_dir, set_nick, version

from harness import CONFIG, FreshPrefix, Messenger, probe
from harness.vestrel import FORM_CLASS


class Portable(harness.TestCase):
    def setUp(self):
        self.prefix = FreshPrefix().__enter__()
        self.addCleanup(self.prefix.__exit__, None, None, None)
        self.folder = Path(tempfile.mkdtemp(prefix="portable-", dir=self.prefix.drive_c))
        nothing_registered(self)

    def copy_dist(self, *leave_out):
        for name in ["Vestrel.exe", "Kestrow.dll"]:
            if name not in leave_out:
                shutil.copy2(CONFIG.dist / name, self.folder / name)
        shutil.copytree(CONFIG.dist / "emoticons", self.folder / "emoticons")

    def test_from_a_folder_with_nothing_registered_vestrel_types_into_the_messenger(self):
        self.copy_dist()
        with Messenger() as messenger:
            set_nick(self, self.folder / "Vestrel.exe", messenger)
        nothing_registered(self)

    def test_without_kestrow_dll_the_error_box_and_exit_code_1(self):
        self.copy_dist("Kestrow.dll")
        proc = harness.start(self.folder / "Vestrel.exe")
        box = probe().wait_msgbox(20000)
        self.assertIsNotNone(box, "no error box")
        self.assertEqual(box["title"], "Error:")
        self.assertEqual(box["icon"], "error")
        for window in probe().list(FORM_CLASS):
            self.assertFalse(probe().info(harness.hwnd_of(window["hwnd"]))["visible"])
        probe().press(box["hwnd"], IDOK)
        self.assertEqual(proc.wait(20), 1)

    def test_the_zip_unzipped_into_a_fresh_folder_starts_and_sets_the_name(self):
        with zipfile.ZipFile(package_dir() / f"Vestrel-{version()}.zip") as archive:
            names = sorted(name for name in archive.namelist() if not name.endswith("/"))
            self.assertEqual(names, PRODUCT)
            archive.extractall(self.folder)
        with Messenger() as messenger:
            set_nick(self, self.folder / "Vestrel.exe", messenger, "Zip")
        nothing_registered(self)

    def test_the_demo_messenger_zip_holds_the_messenger_and_its_pictures(self):
        with zipfile.ZipFile(package_dir() / f"DemoMessenger-{version()}.zip") as archive:
            names = sorted(name for name in archive.namelist() if not name.endswith("/"))
        self.assertEqual(names, sorted(["DemoMessenger.exe", *[f"emoticons/{n}.gif" for n in range(1, 80)]]))


if __name__ == "__main__":
    harness.main(options=("package",))
