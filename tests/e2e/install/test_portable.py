"""Vestrel without any registration: from a folder holding its files, from the zip, without its sender, with a
damaged one and from a folder whose path is too long; and what the version resources of the files say.

Each test runs in a fresh Wine prefix (harness.FreshPrefix). Run by CTest (vestrel_add_e2e_test) with --dist,
--bin, --probe, --build and --package (the folder of the setup program and the zips).
"""

import shutil
import tempfile
import zipfile
from pathlib import Path

from product import (IDOK, PRODUCT, folder_of_length, harness, nothing_registered, package_dir, set_nick, version,
                     windows_path)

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

    def start_up_failure(self, exe):
        """Starts Vestrel, which cannot start: the text of its error box, after checking that the box is the
        start-up failure's, that no window showed, and that the program ends with 1 once it is closed."""
        proc = harness.start(exe)
        box = probe().wait_msgbox(20000)
        self.assertIsNotNone(box, "no error box")
        self.assertEqual(box["title"], "Error:")
        self.assertEqual(box["icon"], "error")
        for window in probe().list(FORM_CLASS):
            self.assertFalse(probe().info(harness.hwnd_of(window["hwnd"]))["visible"])
        self.assertTrue(box["text"].startswith(
            "The conversation sender could not be created, so Vestrel cannot start.\r\n"), box["text"])
        probe().press(box["hwnd"], IDOK)
        self.assertEqual(proc.wait(20), 1)
        return box["text"]

    def test_without_kestrow_dll_the_error_box_names_the_file_and_the_folder(self):
        self.copy_dist("Kestrow.dll")
        text = self.start_up_failure(self.folder / "Vestrel.exe")
        where = windows_path(self.folder, self.prefix)
        self.assertIn(f"Kestrow.dll is not in Vestrel's folder, {where}\r\n", text)
        self.assertLess(text.index("is not in Vestrel's folder"), text.index("To fix this"))
        # What brings the file back ends the box; nothing needs registering.
        self.assertTrue(text.endswith("\r\n\r\nTo fix this, reinstall Vestrel (or unzip it again)."), text)
        self.assertNotIn("regsvr32", text)
        self.assertNotIn("register", text.lower())
        # The system's number for it would send the user looking for a permission problem.
        self.assertNotIn("0x", text)
        self.assertNotIn("denied", text.lower())

    def test_with_a_damaged_kestrow_dll_the_error_box_names_the_file_and_the_folder_then_the_number(self):
        self.copy_dist()
        where = windows_path(self.folder, self.prefix)
        sender = (CONFIG.dist / "Kestrow.dll").read_bytes()
        # A file that is no library at all, and the sender's copy cut short.
        for what, content in (("text", b"this is not a library\r\n" * 64), ("cut short", sender[:len(sender) // 2])):
            with self.subTest(what):
                (self.folder / "Kestrow.dll").write_bytes(content)
                text = self.start_up_failure(self.folder / "Vestrel.exe")
                self.assertIn(f"Kestrow.dll could not be loaded from Vestrel's folder, {where}\r\n", text)
                self.assertIn("The file may be damaged.", text)
                self.assertIn("To fix this, reinstall Vestrel (or unzip it again).", text)
                # The number ends the box, without the system's words for it: the explanation says what
                # happened, and "Access denied" would point at permissions.
                self.assertRegex(text, r"\r\n\r\nError 0x[0-9A-F]{8}$")
                self.assertNotIn("denied", text.lower())
                self.assertLess(text.index("may be damaged"), text.index("reinstall Vestrel"))
                self.assertLess(text.index("reinstall Vestrel"), text.index("Error 0x"))
                self.assertNotIn("is not in Vestrel's folder", text)
                self.assertNotIn("regsvr32", text)

    def test_the_zip_unzipped_into_a_too_long_folder_says_the_path_is_too_long(self):
        # 250 characters: the sender's path, 262, passes the system's limit.
        deep = folder_of_length(self.folder, self.prefix, 250)
        deep.mkdir(parents=True)
        with zipfile.ZipFile(package_dir() / f"Vestrel-{version()}.zip") as archive:
            archive.extractall(deep)
        text = self.start_up_failure(deep / "Vestrel.exe")
        self.assertIn("The path of Vestrel's folder is too long (250 characters) for Windows to load Kestrow.dll"
                      " from it.\r\n", text)
        self.assertIn("move the folder to a path of at most 242 characters.", text)
        self.assertNotIn("Class not registered", text)
        self.assertNotIn("0x", text)

    def test_the_zip_unzipped_into_a_fresh_folder_starts_and_sets_the_name(self):
        with zipfile.ZipFile(package_dir() / f"Vestrel-{version()}.zip") as archive:
            names = sorted(name for name in archive.namelist() if not name.endswith("/"))
            self.assertEqual(names, PRODUCT)
            archive.extractall(self.folder)
        with Messenger() as messenger:
            set_nick(self, self.folder / "Vestrel.exe", messenger, "Zip")
        nothing_registered(self)

    def read_me(self, zip_name):
        """The lines of the read-me in a zip of the package, after checking that it fits Notepad: plain ASCII,
        CR LF line ends, no line longer than 78 characters."""
        with zipfile.ZipFile(package_dir() / zip_name) as archive:
            text = archive.read("ReadMe.txt").decode("ascii")
        self.assertNotIn("\n", text.replace("\r\n", ""), "line ends other than CR LF")
        lines = text.split("\r\n")
        self.assertEqual([line for line in lines if len(line) > 78], [])
        return lines

    def test_the_read_me_fits_notepad_and_says_how_to_remove_either_copy(self):
        lines = self.read_me(f"Vestrel-{version()}.zip")
        self.assertTrue(lines[0].startswith(f"Vestrel {version()}"))
        self.assertIn("What it is for", lines)
        self.assertIn("Removing Vestrel", lines)
        flat = " ".join(line.strip() for line in lines)
        self.assertIn('remove "Vestrel" from your installed programs', flat)
        self.assertIn("close Vestrel and delete the folder you unzipped it into", flat)

    def test_the_read_me_says_to_leave_the_input_line_empty_and_names_the_menu_and_its_keys(self):
        lines = self.read_me(f"Vestrel-{version()}.zip")
        flat = " ".join(line.strip() for line in lines)
        self.assertIn("Leave the conversation's input line empty when you press Set.", flat)
        self.assertIn('Set sends "hello there/nick Sam" to your contact as a chat message', flat)
        self.assertIn("The name field's menu and keys", lines)
        for words in ("Shift+F10 or the Menu key (or a right-click", '"Insert style", "Insert colour" and "Insert '
                      'emoticon"', "Ctrl+B, Ctrl+I and Ctrl+U", "Ctrl+Z takes back"):
            self.assertIn(words, flat)

    def test_the_demo_messenger_zip_holds_the_messenger_its_pictures_and_a_read_me(self):
        with zipfile.ZipFile(package_dir() / f"DemoMessenger-{version()}.zip") as archive:
            names = sorted(name for name in archive.namelist() if not name.endswith("/"))
        self.assertEqual(names, sorted(["DemoMessenger.exe", "ReadMe.txt",
                                        *[f"emoticons/{n}.gif" for n in range(1, 80)]]))

    def test_the_demo_messenger_read_me_fits_notepad_and_says_what_it_is_and_how_to_use_it(self):
        lines = self.read_me(f"DemoMessenger-{version()}.zip")
        self.assertEqual(lines[0], f"Demo messenger {version()}")
        for heading in ("What it is for", "Using it", "Files", "Command line", "Removing it"):
            self.assertIn(heading, lines)
        flat = " ".join(line.strip() for line in lines)
        self.assertIn("run DemoMessenger.exe", flat)
        self.assertIn("Then start Vestrel, compose a name and press Set.", flat)
        for option in ("--windows N", "--no-pane", "--class NAME", "--log FILE"):
            self.assertIn(option, flat)


# What the file properties and Task Manager show of each binary: its own description and name, the product's
# version, maker and copyright, and the fixed fields as they were.
VERSION_RESOURCES = [
    # file, FileDescription, ProductName, InternalName, file type (1 an application, 2 a library)
    ("Vestrel.exe", "Vestrel", "Vestrel", "Vestrel", 1),
    ("Kestrow.dll", "Vestrel conversation sender", "Kestrow", "Kestrow", 2),
    ("DemoMessenger.exe", "Demo messenger", "Vestrel", "DemoMessenger", 1),
]


class VersionResources(harness.TestCase):
    def test_each_binary_says_what_it_is_and_who_made_it(self):
        with tempfile.TemporaryDirectory() as folder:
            for zip_name in (f"Vestrel-{version()}.zip", f"DemoMessenger-{version()}.zip"):
                with zipfile.ZipFile(package_dir() / zip_name) as archive:
                    archive.extractall(folder)
            rows = []
            for name, description, product, internal, file_type in VERSION_RESOURCES:
                with self.subTest(file=name):
                    found = probe().version(harness.winpath(Path(folder) / name))
                    strings = found["strings"]
                    rows.append(f"{name:18} {strings.get('FileDescription', '-'):28} {found['file_version']:9} "
                                f"{strings.get('CompanyName', '-'):13} {strings.get('LegalCopyright', '-')}")
                    self.assertEqual(found["file_version"], "1.0.0.0")
                    self.assertEqual(found["product_version"], "1.0.0.0")
                    self.assertEqual(found["file_type"], file_type)
                    self.assertEqual(found["file_flags"], 0)
                    self.assertEqual(found["translations"], ["040904B0"])
                    self.assertEqual(strings, {
                        "CompanyName": "Vestrel team",
                        "FileDescription": description,
                        "FileVersion": version(),
                        "InternalName": internal,
                        "LegalCopyright": "Copyright (C) 2026 Vestrel team",
                        "OriginalFilename": name,
                        "ProductName": product,
                        "ProductVersion": version(),
                    })
            print("\n" + "\n".join(rows))


if __name__ == "__main__":
    harness.main(options=("package",))
