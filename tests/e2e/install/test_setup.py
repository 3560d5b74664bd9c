"""The setup program, silent and with its windows: installing for the current user, upgrading in place,
uninstalling everything it made and nothing else, a folder name with spaces and non-ASCII letters, files the
user deleted by hand, and a setup started while Vestrel runs. Each test runs in a fresh Wine prefix.
"""

import os
import re
import subprocess
import tempfile
from pathlib import Path

from product import (CLSID, IDCANCEL, IDOK, PRODUCT, UNINSTALL_KEY, changed, files_in, harness, package_dir,
                     set_nick, snapshot, version, windows_path)

from harness import REPO, FreshPrefix, Messenger, Vestrel, probe, registry, winpath

# Folder names beyond ASCII reach Wine's programs through a UTF-8 locale of the host.
os.environ["LC_ALL"] = "C.UTF-8"

UNINSTALL_PARENT = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
USER_CLASS_SERVER = rf"HKCU\Software\Classes\CLSID\{CLSID}\InprocServer32"
INSTALLED = sorted(PRODUCT + ["Uninstall.exe"])


def uninstall_values():
    """The setup's entry in the user's installed programs: {value name: data as exported}."""
    lines = registry.keys(registry.export(UNINSTALL_KEY)).get("HKEY_CURRENT_USER" + UNINSTALL_KEY[4:], [])
    values = {}
    for line in lines:
        name, _, data = line.partition("=")
        values[name.strip('"')] = data
    return values


def older_setup(folder):
    """A setup of an earlier version, 0.99, whose install has one file more (OldPart.txt): the same script
    with its generated definitions changed, made with the same makensis."""
    generated = (package_dir() / "Generated.nsh").read_text()
    generated = re.sub(r'!define VERSION "[^"]*"', '!define VERSION "0.99"', generated)
    readme = re.search(r'File "([^"]*ReadMe.txt)"', generated).group(1)
    generated = generated.replace("!macro InstallFiles\n", f'!macro InstallFiles\n    SetOutPath "$INSTDIR"\n'
                                  f'    File "/oname=OldPart.txt" "{readme}"\n', 1)
    generated = generated.replace("!macro DeleteFiles\n",
                                  '!macro DeleteFiles\n    Delete "$INSTDIR\\OldPart.txt"\n', 1)
    definitions = Path(folder) / "Generated.nsh"
    definitions.write_text(generated)
    setup = Path(folder) / "Vestrel-0.99-setup.exe"
    subprocess.run(["makensis", "-V1", f"-DGENERATED={definitions}", f"-DOUTFILE={setup}",
                    str(REPO / "tools" / "installer" / "Vestrel.nsi")], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    return setup


def quoted(text):
    """A string as reg export writes it."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Setup(harness.TestCase):
    def setUp(self):
        self.prefix = FreshPrefix().__enter__()
        self.addCleanup(self.prefix.__exit__, None, None, None)
        users = [d for d in (self.prefix.drive_c / "users").iterdir() if (d / "AppData" / "Local").is_dir()]
        self.assertEqual(len(users), 1, users)
        self.home = users[0]
        self.install = self.home / "AppData" / "Local" / "Programs" / "Vestrel"
        self.shortcut = self.home / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vestrel.lnk"
        self.setup_exe = package_dir() / f"Vestrel-{version()}-setup.exe"

    def run_setup(self, *args, setup=None):
        """Runs the setup to its end; its exit code. Through cmd, so that /D= reaches it unquoted."""
        line = " ".join([winpath(setup or self.setup_exe), *args])
        return harness.run("cmd", "/c", line, timeout=300).returncode

    def uninstall(self, folder):
        """Runs the uninstaller silently and waits until it has finished: it goes on in a copy of itself, and
        removes the entry last."""
        harness.run(folder / "Uninstall.exe", "/S", timeout=120)
        harness.wait_until(lambda: not registry.exists(UNINSTALL_KEY), timeout=120, interval=0.5,
                           message="the uninstaller did not remove its entry")

    def test_silent_setup_upgrade_in_place_and_uninstall(self):
        machine_before = snapshot(r"HKLM\Software")
        user_before = snapshot(r"HKCU\Software")
        self.assertFalse(self.install.exists())

        self.assertEqual(self.run_setup("/S"), 0)
        self.assertEqual(files_in(self.install), INSTALLED)
        self.assertTrue(self.shortcut.is_file())
        where = windows_path(self.install, self.prefix)
        values = uninstall_values()
        self.assertEqual(values.get("DisplayName"), quoted("Vestrel"))
        self.assertEqual(values.get("DisplayVersion"), quoted(version()))
        self.assertEqual(values.get("Publisher"), quoted("Vestrel team"))
        self.assertEqual(values.get("DisplayIcon"), quoted(where + "\\Vestrel.exe,0"))
        self.assertEqual(values.get("InstallLocation"), quoted(where))
        self.assertEqual(values.get("UninstallString"), quoted(f'"{where}\\Uninstall.exe"'))
        self.assertEqual(values.get("QuietUninstallString"), quoted(f'"{where}\\Uninstall.exe" /S'))
        self.assertRegex(values.get("EstimatedSize", ""), r"^dword:0000[0-9a-f]{4}$")
        self.assertEqual(values.get("NoModify"), "dword:00000001")
        self.assertEqual(values.get("NoRepair"), "dword:00000001")
        self.assertEqual(registry.value(USER_CLASS_SERVER), where + "\\Kestrow.dll")
        machine_after = snapshot(r"HKLM\Software")
        self.assertEqual(machine_after, machine_before, changed(machine_before, machine_after))

        with Messenger() as messenger:
            app = set_nick(self, self.install / "Vestrel.exe", messenger)
            app.stop()

        # Setup over the install: still one entry, the same files.
        self.assertEqual(self.run_setup("/S"), 0)
        entries = [key for key, lines in registry.keys(registry.export(UNINSTALL_PARENT)).items()
                   if '"DisplayName"="Vestrel"' in lines]
        self.assertEqual(len(entries), 1, entries)
        self.assertEqual(files_in(self.install), INSTALLED)

        self.uninstall(self.install)
        self.assertFalse(self.install.exists())
        self.assertFalse(self.shortcut.exists())
        user_after = snapshot(r"HKCU\Software")
        self.assertEqual(user_after, user_before, changed(user_before, user_after))
        machine_after = snapshot(r"HKLM\Software")
        self.assertEqual(machine_after, machine_before, changed(machine_before, machine_after))

    def test_setup_over_an_earlier_version_leaves_nothing_of_it(self):
        with tempfile.TemporaryDirectory() as folder:
            self.assertEqual(self.run_setup("/S", setup=older_setup(folder)), 0)
        self.assertEqual(files_in(self.install), sorted(INSTALLED + ["OldPart.txt"]))
        self.assertEqual(uninstall_values().get("DisplayVersion"), quoted("0.99"))
        self.assertEqual(self.run_setup("/S"), 0)
        self.assertEqual(files_in(self.install), INSTALLED)
        self.assertEqual(uninstall_values().get("DisplayVersion"), quoted(version()))
        where = windows_path(self.install, self.prefix)
        self.assertEqual(registry.value(USER_CLASS_SERVER), where + "\\Kestrow.dll")
        entries = [key for key, lines in registry.keys(registry.export(UNINSTALL_PARENT)).items()
                   if '"DisplayName"="Vestrel"' in lines]
        self.assertEqual(len(entries), 1, entries)

    def test_a_folder_with_spaces_and_letters_beyond_ascii(self):
        folder = self.home / "Mes Outils ü 漢字 Ж"
        where = windows_path(folder, self.prefix)
        self.assertEqual(self.run_setup("/S", "/D=" + where), 0)
        harness.wait_until(lambda: (folder / "Uninstall.exe").is_file(), timeout=60)
        self.assertEqual(files_in(folder), INSTALLED)
        self.assertEqual(uninstall_values().get("InstallLocation"), quoted(where))
        Vestrel(folder / "Vestrel.exe").stop()
        self.uninstall(folder)
        self.assertFalse(folder.exists())
        self.assertFalse(self.shortcut.exists())

    def test_uninstall_after_the_user_deleted_files_by_hand_removes_the_rest_and_keeps_the_users_own(self):
        user_before = snapshot(r"HKCU\Software")
        self.assertEqual(self.run_setup("/S"), 0)
        for name in ["Kestrow.dll", "ReadMe.txt", "emoticons/5.gif"]:
            (self.install / name).unlink()
        (self.install / "notes.txt").write_text("the user's own\n")
        (self.install / "emoticons" / "mine.gif").write_bytes(b"GIF89a")
        self.uninstall(self.install)
        self.assertEqual(files_in(self.install), ["emoticons/mine.gif", "notes.txt"])
        self.assertFalse(self.shortcut.exists())
        # The registration goes too, though the sender that would have removed it is gone.
        user_after = snapshot(r"HKCU\Software")
        self.assertEqual(user_after, user_before, changed(user_before, user_after))

    def test_the_uninstallers_log_names_the_files_of_the_users_own_that_it_keeps(self):
        self.assertEqual(self.run_setup("/S"), 0)
        (self.install / "notes.txt").write_text("the user's own\n")
        harness.start(self.install / "Uninstall.exe")
        # Its window's title names the page: "Vestrel <version> Uninstall: Confirmation" first.
        title = f"Vestrel {version()} Uninstall"
        dialog = harness.wait_until(
            lambda: next((harness.hwnd_of(w["hwnd"]) for w in probe().list("#32770")
                          if w["text"].startswith(title) and w["visible"]), None),
            timeout=30, message=f"no window {title!r}")
        probe().press(dialog, IDOK)
        harness.wait_until(lambda: not registry.exists(UNINSTALL_KEY), timeout=120, interval=0.5,
                           message="the uninstaller did not remove its entry")
        log = harness.hwnd_of(probe().children(dialog, "SysListView32")[0]["hwnd"])
        kept = f"Kept {windows_path(self.install, self.prefix)}\\notes.txt: the setup did not install it."
        harness.assert_eventually(self, lambda: kept in probe().items(log), True, timeout=10)
        self.assertEqual(files_in(self.install), ["notes.txt"])
        probe().press(dialog, IDOK)
        harness.wait_until(lambda: all(harness.hwnd_of(w["hwnd"]) != dialog for w in probe().list("#32770")),
                           timeout=20, message="the uninstaller's window did not close")

    def test_setup_while_vestrel_runs_says_so_and_a_cancel_leaves_the_install_working(self):
        self.assertEqual(self.run_setup("/S"), 0)
        app = Vestrel(self.install / "Vestrel.exe")
        before = {name: (self.install / name).stat().st_mtime_ns for name in INSTALLED}

        setup = harness.start(self.setup_exe)
        box = probe().wait_msgbox(30000)
        self.assertIsNotNone(box, "the setup did not say that Vestrel is running")
        self.assertIn("Vestrel is running", box["text"])
        self.assertEqual(sorted(button["text"] for button in box["buttons"]), ["&Retry", "Cancel"])
        probe().press(box["hwnd"], IDCANCEL)
        self.assertEqual(setup.wait(30), 2)
        # Silent, it cannot ask: it cancels.
        self.assertEqual(self.run_setup("/S"), 2)

        self.assertIsNone(app.proc.poll(), "Vestrel ended")
        self.assertEqual({name: (self.install / name).stat().st_mtime_ns for name in INSTALLED}, before)
        app.stop()
        with Messenger() as messenger:
            set_nick(self, self.install / "Vestrel.exe", messenger)


if __name__ == "__main__":
    harness.main(options=("package",))
