"""The setup program, silent and with its windows: installing for the current user, upgrading in place,
uninstalling everything it made and nothing else, a folder name with spaces and non-ASCII letters, files the
user deleted by hand, a setup started while Vestrel runs, a folder that cannot be written or whose path is too
long, and the quiet uninstall while Vestrel runs. Each test runs in a fresh Wine prefix.
"""

import os
import re
import subprocess
import tempfile
from contextlib import contextmanager
from pathlib import Path

from product import (CLSID, IDCANCEL, IDOK, PRODUCT, UNINSTALL_KEY, changed, files_in, folder_of_length, harness,
                     nothing_registered, package_dir, set_nick, snapshot, version, windows_path)

from harness import REPO, FreshPrefix, Messenger, Vestrel, probe, registry, winpath, xdo

# Folder names beyond ASCII reach Wine's programs through a UTF-8 locale of the host.
os.environ["LC_ALL"] = "C.UTF-8"

UNINSTALL_PARENT = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
USER_CLASS_SERVER = rf"HKCU\Software\Classes\CLSID\{CLSID}\InprocServer32"
# One uninstaller: Uninstall.exe carries the uninstaller proper, runs it from the temporary folder and waits
# for it.
INSTALLED = sorted(PRODUCT + ["Uninstall.exe"])
# The longest folder whose files all lie within the system's path limit of 259 characters: the longest file
# below it is "\\emoticons\\79.gif", 17 characters.
LONGEST_FOLDER = 242
IDNEXT = 1
IDRETRY = 4
IDYES = 6
IDNO = 7
WS_HSCROLL = 0x00100000
LVM_GETCOLUMNWIDTH = 0x101D
# The exit code of Uninstall.exe when it cannot write its copy of the uninstaller.
EXIT_NO_COPY = 3
# The folder of one uninstall run in the temporary folder: a name no one can know beforehand.
RUN_FOLDER = re.compile(r"Vestrel-[0-9a-f]{16}")
# Process numbers that Wine hands out to the first programs of a prefix, and the bytes planted at each name.
PLANTED_PIDS = range(4, 0x1000, 4)
PLANTED = b"planted\n"
PENDING_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager"
# What a list view keeps beside a label's text in its column, on either side.
LIST_LABEL_MARGIN = 12


def uninstall_values():
    """The setup's entry in the user's installed programs: {value name: data as exported}."""
    lines = registry.keys(registry.export(UNINSTALL_KEY)).get("HKEY_CURRENT_USER" + UNINSTALL_KEY[4:], [])
    values = {}
    for line in lines:
        name, _, data = line.partition("=")
        values[name.strip('"')] = data
    return values


def older_setup(folder):
    """A setup of an earlier version, 0.99, whose install has one file more (OldPart.txt): the same scripts
    with their generated definitions changed, made as the package step makes the setup (its uninstaller inside
    the package's Uninstall.exe)."""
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
    installer = REPO / "tools" / "installer"
    subprocess.run(["cmake", "-DMAKENSIS=makensis", "-DWINE=wine", f"-DSOURCE={installer}",
                    f"-DGENERATED={definitions}", f"-DLAUNCHER={package_dir() / 'work' / 'UninstallLauncher.exe'}",
                    f"-DWORK={Path(folder) / 'work'}", f"-DOUTFILE={setup}", "-P",
                    str(installer / "MakeSetup.cmake")], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    return setup


def pending_deletions():
    """What the system is to delete or rename at the next restart (PendingFileRenameOperations), as text."""
    exported = registry.export(PENDING_KEY)
    found = re.search(r'"PendingFileRenameOperations"=hex\(7\):([0-9a-f,\\\s]*)', exported)
    if not found:
        return ""
    return bytes(int(pair, 16) for pair in re.findall(r"[0-9a-f]{2}", found.group(1))).decode("utf-16-le")


@contextmanager
def unwritable(folder):
    """A folder nothing can be written into while the block runs: immutable for the superuser (whom permissions
    do not stop), read-only for anyone else."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    if os.geteuid() == 0:
        subprocess.run(["chattr", "+i", str(folder)], check=True)
    else:
        folder.chmod(0o555)
    try:
        yield folder
    finally:
        if os.geteuid() == 0:
            subprocess.run(["chattr", "-i", str(folder)], check=True)
        else:
            folder.chmod(0o755)


def wizard(title):
    """The visible window of the setup or the uninstaller whose title starts so."""
    return harness.wait_until(
        lambda: next((harness.hwnd_of(w["hwnd"]) for w in probe().list("#32770")
                      if w["text"].startswith(title) and w["visible"]), None),
        timeout=60, message=f"no window {title!r}")


def shown_texts(dialog):
    return [child["text"] for child in probe().children(dialog) if child["visible"] and child["text"]]


def wait_page(dialog, text):
    """Waits until the wizard shows a page with this text and its default button (Next, Install, Finish) can be
    pressed; the page's texts."""
    harness.wait_until(lambda: any(text in shown for shown in shown_texts(dialog)), timeout=120,
                       message=f"no page with {text!r}: {shown_texts(dialog)}")
    button = probe().child(dialog, IDNEXT)
    harness.wait_until(lambda: probe().info(button)["enabled"], timeout=120, message=f"{text!r}: Next disabled")
    return shown_texts(dialog)


def vestrel_processes(prefix, folder):
    """The programs of a prefix whose command line starts Vestrel.exe from a folder (its C: form)."""
    exe = (folder + "\\Vestrel.exe").lower().encode()
    wanted = b"WINEPREFIX=" + str(prefix.path).encode()
    found = []
    for entry in Path("/proc").iterdir():
        try:
            line = (entry / "cmdline").read_bytes().replace(b"\0", b" ").lower()
            environment = (entry / "environ").read_bytes().split(b"\0")
        except OSError:
            continue
        if exe in line and wanted in environment:
            found.append(int(entry.name))
    return found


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

    def test_the_uninstallers_pages_and_its_log_of_the_files_of_the_users_own_that_it_keeps(self):
        self.assertEqual(self.run_setup("/S"), 0)
        (self.install / "notes.txt").write_text("the user's own\n")
        where = windows_path(self.install, self.prefix)
        uninstaller = harness.start(self.install / "Uninstall.exe")
        # Its window's title names the product and the task, and nothing after: "Vestrel <version> Uninstall".
        title = f"Vestrel {version()} Uninstall"
        dialog = wizard(title)
        wait_page(dialog, f"Uninstall Vestrel {version()}")
        self.assertEqual(probe().text(dialog), title)
        self.assertIn(where, [probe().text(harness.hwnd_of(c["hwnd"])) for c in probe().children(dialog, "Edit")])
        xdo.key("Return")
        wait_page(dialog, "Uninstallation Complete")
        self.assertEqual(probe().text(dialog), title)
        log = harness.hwnd_of(probe().children(dialog, "SysListView32")[0]["hwnd"])
        lines = probe().items(log)
        self.assertIn("Kept notes.txt (not installed by the setup).", lines)
        # Every line reads whole: none is wider than the list's column (less the room the list keeps beside
        # a label).
        column = probe().call("send", log, LVM_GETCOLUMNWIDTH, 0, 0)["result"]
        wide = [(line, probe().text_width(log, line)) for line in lines
                if probe().text_width(log, line) > column - LIST_LABEL_MARGIN]
        self.assertEqual(wide, [], f"wider than the column of {column} pixels")
        # The details say what happened in words, never a command line.
        self.assertFalse([line for line in lines if "regsvr32" in line.lower() or "execute:" in line.lower()],
                         lines)
        xdo.key("Return")
        # The last page speaks of the uninstaller, not of a setup, and says why the folder stays.
        texts = wait_page(dialog, f"Completing Vestrel {version()} Uninstall")
        self.assertEqual(probe().text(dialog), title)
        self.assertTrue(any(f"Your own files in {where} were kept, so the folder stays." in text
                            for text in texts), texts)
        self.assertTrue(any("Click Finish to close the uninstaller." in text for text in texts), texts)
        self.assertFalse([text for text in texts if "Setup" in text], texts)
        xdo.key("Return")
        self.assertEqual(uninstaller.wait(60), 0)
        harness.wait_until(lambda: not registry.exists(UNINSTALL_KEY), timeout=60, interval=0.5,
                           message="the uninstaller did not remove its entry")
        self.assertEqual(files_in(self.install), ["notes.txt"])
        self.assertFalse(self.shortcut.exists())

    def test_the_uninstallers_finish_page_says_nothing_of_a_folder_that_goes(self):
        self.assertEqual(self.run_setup("/S"), 0)
        uninstaller = harness.start(self.install / "Uninstall.exe")
        dialog = wizard(f"Vestrel {version()} Uninstall")
        wait_page(dialog, f"Uninstall Vestrel {version()}")
        xdo.key("Return")
        wait_page(dialog, "Uninstallation Complete")
        self.assertFalse([line for line in probe().items(harness.hwnd_of(
            probe().children(dialog, "SysListView32")[0]["hwnd"])) if line.startswith("Kept")])
        xdo.key("Return")
        texts = wait_page(dialog, f"Completing Vestrel {version()} Uninstall")
        self.assertFalse([text for text in texts if "kept" in text], texts)
        xdo.key("Return")
        self.assertEqual(uninstaller.wait(60), 0)
        harness.wait_until(lambda: not self.install.exists() and not registry.exists(UNINSTALL_KEY), timeout=60,
                           interval=0.5, message="the uninstall did not finish")

    def test_the_setup_walked_with_enter_installs_runs_vestrel_and_shows_the_folder_without_a_backslash(self):
        where = windows_path(self.install, self.prefix)
        for upgrade in (False, True):
            with self.subTest(upgrade=upgrade):
                setup = harness.start(self.setup_exe)
                dialog = wizard(f"Vestrel {version()} Setup")
                wait_page(dialog, f"Welcome to Vestrel {version()} Setup")
                xdo.key("Return")
                wait_page(dialog, "Choose Components")
                if not upgrade:
                    # The pointer resting on the second component, "Register the sender for scripts", shows
                    # what it is for in plain words.
                    tree = probe().client(harness.hwnd_of(probe().children(dialog, "SysTreeView32")[0]["hwnd"]))
                    xdo.move(tree.left + 60, tree.top + 26)
                    harness.wait_until(lambda: any("Vestrel itself does not need this" in text
                                                   for text in shown_texts(dialog)), timeout=10,
                                       message=f"no description: {shown_texts(dialog)}")
                    xdo.move(0, 0)
                xdo.key("Return")
                wait_page(dialog, "Choose Install Location")
                folders = [probe().text(harness.hwnd_of(c["hwnd"])) for c in probe().children(dialog, "Edit")]
                self.assertIn(where, folders, "the folder shown, on an upgrade too, has no trailing backslash")
                xdo.key("Return")
                wait_page(dialog, "Installation Complete")
                self.assertEqual(probe().text(dialog), f"Vestrel {version()} Setup")
                log = harness.hwnd_of(probe().children(dialog, "SysListView32")[0]["hwnd"])
                lines = probe().items(log)
                self.assertIn("Added Vestrel to your installed programs.", lines)
                # Each line is a sentence, the first one too.
                self.assertEqual([line for line in lines if not line.endswith(".") and line != "Completed"], [],
                                 lines)
                self.assertFalse([line for line in lines if "regsvr32" in line.lower() or "execute:" in
                                  line.lower() or "extract:" in line.lower()], lines)
                # Nothing of the setup's own check that the folder takes files.
                self.assertFalse([line for line in lines if "setup-check" in line.lower() or "delete file:" in
                                  line.lower()], lines)
                xdo.key("Return")
                wait_page(dialog, f"Completing Vestrel {version()} Setup")
                run = [c for c in probe().children(dialog, "Button") if c["text"] == "&Run Vestrel"]
                self.assertEqual(len(run), 1, probe().children(dialog, "Button"))
                self.assertEqual(probe().call("send", run[0]["hwnd"], 0x00F0, 0, 0)["result"], 1)  # BM_GETCHECK
                xdo.key("Return")
                self.assertEqual(setup.wait(60), 0)
                # Vestrel runs from the install folder.
                app = harness.wait_until(lambda: next(iter(harness.vestrel.shown_forms()), None), timeout=30,
                                         message="Vestrel did not start")
                self.assertTrue(vestrel_processes(self.prefix, where))
                self.assertEqual(files_in(self.install), INSTALLED)
                self.assertEqual(uninstall_values().get("InstallLocation"), quoted(where))
                self.assertTrue(self.shortcut.is_file())
                probe().close_window(app)
                harness.wait_until(lambda: not vestrel_processes(self.prefix, where), timeout=30,
                                   message="Vestrel did not end")

    def test_a_folder_that_cannot_be_written_ends_the_setup_and_leaves_nothing(self):
        user_before = snapshot(r"HKCU\Software")
        locked = self.home / "Locked"
        for name, folder in [("the folder itself", locked), ("a folder inside it", locked / "Vestrel")]:
            with self.subTest(name), unwritable(locked):
                self.assertNotEqual(self.run_setup("/S", "/D=" + windows_path(folder, self.prefix)), 0)
                self.assertEqual(files_in(locked), [])
                self.assertFalse(registry.exists(UNINSTALL_KEY))
                self.assertFalse(self.shortcut.exists())
                nothing_registered(self)
        user_after = snapshot(r"HKCU\Software")
        self.assertEqual(user_after, user_before, changed(user_before, user_after))
        # Nothing remembers the folder: the next setup goes where it goes by default.
        self.assertEqual(self.run_setup("/S"), 0)
        self.assertEqual(files_in(self.install), INSTALLED)

    def test_a_folder_too_long_for_the_path_limit_is_refused_up_front(self):
        too_long = folder_of_length(self.home, self.prefix, LONGEST_FOLDER + 1)
        self.assertNotEqual(self.run_setup("/S", "/D=" + windows_path(too_long, self.prefix)), 0)
        self.assertFalse(too_long.exists())
        self.assertFalse(registry.exists(UNINSTALL_KEY))
        self.assertFalse(self.shortcut.exists())
        nothing_registered(self)
        # The longest folder that fits takes the install, and Vestrel starts from it.
        longest = folder_of_length(self.home, self.prefix, LONGEST_FOLDER)
        self.assertEqual(self.run_setup("/S", "/D=" + windows_path(longest, self.prefix)), 0)
        self.assertEqual(files_in(longest), INSTALLED)
        Vestrel(longest / "Vestrel.exe").stop()

    def quit(self, dialog, title="Setup"):
        """Cancels the wizard and answers Yes to its question whether to quit."""
        probe().press(dialog, IDCANCEL)
        box = probe().wait_msgbox(30000, owner=dialog)
        self.assertIsNotNone(box, "the Cancel did not ask")
        self.assertEqual(box["text"], f"Are you sure you want to quit Vestrel {version()} {title}?")
        probe().press(box["hwnd"], IDYES)

    def temp_folder(self):
        """The prefix's temporary folder (%TEMP%)."""
        temp = harness.run("cmd", "/c", "echo %TEMP%", timeout=60).stdout.strip()
        self.assertTrue(temp.upper().startswith("C:\\"), temp)
        return self.prefix.drive_c.joinpath(*temp[3:].split("\\"))

    def temp_files(self):
        """The files in the prefix's temporary folder (%TEMP%), as relative paths."""
        return files_in(self.temp_folder())

    def temp_entries(self):
        """Everything in the temporary folder, files and folders, as relative paths."""
        temp = self.temp_folder()
        return sorted(str(path.relative_to(temp)) for path in temp.rglob("*"))

    def run_folders(self):
        """The folders of uninstall runs in the temporary folder, with what each holds."""
        return {path.name: sorted(child.name for child in path.iterdir())
                for path in self.temp_folder().iterdir() if RUN_FOLDER.fullmatch(path.name) and path.is_dir()}

    def uninstall_gone(self, folder=None):
        """Waits until the uninstall's copy has removed Uninstall.exe, the folder and the entry."""
        folder = folder or self.install
        harness.wait_until(lambda: not folder.exists() and not registry.exists(UNINSTALL_KEY), timeout=60,
                           interval=0.5, message=f"the uninstall did not finish: {files_in(folder)}")

    def plant(self, kind):
        """Puts a folder or a read-only file at every name an uninstall could have used in the temporary folder
        by its process number alone; the names planted."""
        temp = self.temp_folder()
        names = [f"Vestrel-{stem}-{pid}.exe" for stem in ("remove", "uninstall") for pid in PLANTED_PIDS]
        for name in names:
            if kind == "folder":
                (temp / name).mkdir()
            else:
                (temp / name).write_bytes(PLANTED)
                # Without write permission, Wine shows the file read-only.
                (temp / name).chmod(0o444)
        return names

    def unplant(self, names):
        temp = self.temp_folder()
        for name in names:
            path = temp / name
            if path.is_dir():
                self.assertEqual(list(path.iterdir()), [], f"something was written into {name}")
                path.rmdir()
            else:
                self.assertEqual(path.read_bytes(), PLANTED, f"{name} was changed")
                path.chmod(0o644)
                path.unlink()

    def test_names_taken_in_the_temporary_folder_neither_stop_nor_redirect_the_uninstall(self):
        temp_before = self.temp_entries()
        for kind in ("folder", "read-only file"):
            with self.subTest(kind):
                self.assertEqual(self.run_setup("/S"), 0)
                # What an earlier uninstall left (the empty folder of its finishing copy) went with this setup.
                self.assertEqual(self.temp_entries(), temp_before)
                planted = self.plant(kind)
                self.assertEqual(harness.run(self.install / "Uninstall.exe", "/S", timeout=120).returncode, 0)
                self.uninstall_gone()
                # The finishing copy's folder, empty once it has ended, is all the run adds.
                harness.wait_until(lambda: all(held == [] for held in self.run_folders().values()), timeout=60,
                                   interval=0.5, message=f"the uninstall left files: {self.run_folders()}")
                self.assertLessEqual(len(self.run_folders()), 1, self.run_folders())
                self.unplant(planted)
                left = [entry for entry in self.temp_entries() if entry not in temp_before]
                self.assertEqual([entry for entry in left if not RUN_FOLDER.fullmatch(entry)], [])
        self.assertEqual(self.run_setup("/S"), 0)
        self.assertEqual(self.temp_entries(), temp_before)

    def remover_processes(self):
        """The programs of this prefix that run an uninstaller's copy (Remove.exe)."""
        wanted = b"WINEPREFIX=" + str(self.prefix.path).encode()
        found = []
        for entry in Path("/proc").iterdir():
            try:
                line = (entry / "cmdline").read_bytes().lower()
                environment = (entry / "environ").read_bytes().split(b"\0")
            except OSError:
                continue
            if b"remove.exe" in line and wanted in environment:
                found.append(int(entry.name))
        return found

    def test_an_uninstall_killed_midway_leaves_nothing_once_run_again(self):
        self.assertEqual(self.run_setup("/S"), 0)
        files_before = self.temp_files()
        uninstaller = harness.start(self.install / "Uninstall.exe", "/S")
        # Killed as soon as its copy of the uninstaller is written.
        copy = harness.wait_until(lambda: next((name for name, held in self.run_folders().items()
                                                if "Remove.exe" in held), None), timeout=60, interval=0.05,
                                  message="no copy of the uninstaller appeared")
        uninstaller.kill()
        uninstaller.wait(30)
        harness.wait_until(lambda: not self.remover_processes(), timeout=60, interval=0.5,
                           message="the uninstaller's copy did not end")
        # What the killed run left goes at the next restart, where the system lets it (Wine lets anyone).
        self.assertIn(copy, pending_deletions(), "the killed run's folder is not deleted at the next restart")
        # Vestrel stays listed with its uninstaller, so it can be uninstalled again; that run removes the rest,
        # and what the killed one left.
        self.assertTrue((self.install / "Uninstall.exe").is_file())
        self.assertTrue(registry.exists(UNINSTALL_KEY))
        self.assertEqual(harness.run(self.install / "Uninstall.exe", "/S", timeout=120).returncode, 0)
        self.uninstall_gone()
        self.assertFalse(self.shortcut.exists())
        harness.wait_until(lambda: copy not in self.run_folders(), timeout=60, interval=0.5,
                           message=f"the killed run's folder stayed: {self.run_folders()}")
        harness.wait_until(lambda: self.temp_files() == files_before, timeout=60, interval=0.5,
                           message=f"files left in the temporary folder: {self.temp_files()}")
        self.assertLessEqual(len(self.run_folders()), 1, self.run_folders())

    def test_an_uninstaller_that_cannot_write_its_copy_says_so_and_removes_nothing(self):
        self.assertEqual(self.run_setup("/S"), 0)
        temp_before = self.temp_entries()
        with unwritable(self.temp_folder()):
            # Quiet: its own exit code, and nothing removed.
            self.assertEqual(harness.run(self.install / "Uninstall.exe", "/S", timeout=120).returncode,
                             EXIT_NO_COPY)
            self.assertEqual(files_in(self.install), INSTALLED)
            self.assertTrue(registry.exists(UNINSTALL_KEY))
            # With its windows: a box says so first.
            uninstaller = harness.start(self.install / "Uninstall.exe")
            box = probe().wait_msgbox(60000)
            self.assertIsNotNone(box, "no word that the uninstaller could not make its copy")
            self.assertIn("could not write and start its working copy in the temporary folder", box["text"])
            self.assertIn("Nothing was removed.", box["text"])
            self.assertEqual(box["title"], f"Vestrel {version()} Uninstall")
            probe().press(box["hwnd"], IDOK)
            self.assertEqual(uninstaller.wait(60), EXIT_NO_COPY)
        self.assertEqual(files_in(self.install), INSTALLED)
        self.assertTrue(registry.exists(UNINSTALL_KEY))
        self.assertEqual(self.temp_entries(), temp_before)
        self.assertEqual(harness.run(self.install / "Uninstall.exe", "/S", timeout=120).returncode, 0)
        self.uninstall_gone()

    def test_the_setups_cancel_asks_first_and_no_stays_and_yes_quits_with_nothing_installed(self):
        setup = harness.start(self.setup_exe)
        dialog = wizard(f"Vestrel {version()} Setup")
        wait_page(dialog, f"Welcome to Vestrel {version()} Setup")
        xdo.key("Return")
        wait_page(dialog, "Choose Components")
        probe().press(dialog, IDCANCEL)
        box = probe().wait_msgbox(30000, owner=dialog)
        self.assertIsNotNone(box, "the Cancel did not ask")
        self.assertEqual(box["text"], f"Are you sure you want to quit Vestrel {version()} Setup?")
        self.assertEqual(box["icon"], "warning")
        self.assertEqual(sorted(button["text"] for button in box["buttons"]), ["&No", "&Yes"])
        # No: the wizard stays where it was.
        probe().press(box["hwnd"], IDNO)
        wait_page(dialog, "Choose Components")
        self.assertIsNone(setup.poll())
        self.quit(dialog)
        self.assertNotEqual(setup.wait(60), 0)
        self.assertFalse(self.install.exists())
        self.assertFalse(registry.exists(UNINSTALL_KEY))
        nothing_registered(self)

    def test_the_install_folder_holds_one_uninstaller_and_an_uninstall_leaves_nothing_in_temp(self):
        temp_before = self.temp_files()
        self.assertEqual(self.run_setup("/S"), 0)
        self.assertEqual(files_in(self.install), INSTALLED)
        # What a user who opens the folder sees, hidden files too: one uninstaller.
        listing = harness.run("cmd", "/c", "dir", "/b", "/a", winpath(self.install), timeout=60).stdout.split()
        self.assertEqual(sorted(listing), ["Kestrow.dll", "ReadMe.txt", "Uninstall.exe", "Vestrel.exe", "emoticons"])
        self.assertEqual(self.temp_files(), temp_before)
        self.uninstall(self.install)
        harness.wait_until(lambda: not self.install.exists(), timeout=60, interval=0.5,
                           message="the install folder stayed")
        harness.wait_until(lambda: self.temp_files() == temp_before, timeout=60, interval=0.5,
                           message=f"the uninstall left files in the temporary folder: {self.temp_files()}")

    def test_the_uninstallers_cancel_asks_first_and_leaves_the_install_whole_and_nothing_in_temp(self):
        self.assertEqual(self.run_setup("/S"), 0)
        temp_before = self.temp_files()
        uninstaller = harness.start(self.install / "Uninstall.exe")
        dialog = wizard(f"Vestrel {version()} Uninstall")
        wait_page(dialog, f"Uninstall Vestrel {version()}")
        self.quit(dialog, "Uninstall")
        self.assertNotEqual(uninstaller.wait(60), 0)
        self.assertEqual(files_in(self.install), INSTALLED)
        self.assertTrue(registry.exists(UNINSTALL_KEY))
        self.assertEqual(self.temp_files(), temp_before)

    def test_the_components_show_their_names_whole_at_every_dpi(self):
        for dpi in (96, 120, 144, 192):
            with self.subTest(dpi=dpi):
                harness.set_screen_dpi(dpi)
                self.assertEqual(probe().call("screen")["dpi"], dpi)
                setup = harness.start(self.setup_exe)
                dialog = wizard(f"Vestrel {version()} Setup")
                wait_page(dialog, f"Welcome to Vestrel {version()} Setup")
                xdo.key("Return")
                wait_page(dialog, "Choose Components")
                tree = harness.hwnd_of(probe().children(dialog, "SysTreeView32")[0]["hwnd"])
                # The list shows a horizontal scroll bar exactly when a name is wider than the list.
                self.assertFalse(probe().style(tree)["style"] & WS_HSCROLL, "a horizontal scroll bar")
                self.quit(dialog)
                self.assertNotEqual(setup.wait(60), 0)

    def walk_to_the_folder_page(self, *args):
        """Starts the setup with its windows and presses Enter up to its folder page; the process and the
        wizard."""
        setup = harness.start(self.setup_exe, *args)
        dialog = wizard(f"Vestrel {version()} Setup")
        wait_page(dialog, f"Welcome to Vestrel {version()} Setup")
        xdo.key("Return")
        wait_page(dialog, "Choose Components")
        xdo.key("Return")
        wait_page(dialog, "Choose Install Location")
        return setup, dialog

    def test_the_folder_page_refuses_a_folder_too_long_and_says_how_long_it_may_be(self):
        too_long = folder_of_length(self.home, self.prefix, LONGEST_FOLDER + 1)
        setup, dialog = self.walk_to_the_folder_page("/D=" + windows_path(too_long, self.prefix))
        xdo.key("Return")
        box = probe().wait_msgbox(30000, owner=dialog)
        self.assertIsNotNone(box, "no word about the folder's length")
        self.assertIn(f"it has {LONGEST_FOLDER + 1} characters", box["text"])
        self.assertIn(f"at most {LONGEST_FOLDER} characters", box["text"])
        probe().press(box["hwnd"], IDOK)
        # Still on the folder page, where another folder can be chosen.
        wait_page(dialog, "Choose Install Location")
        self.quit(dialog)
        self.assertNotEqual(setup.wait(60), 0)
        self.assertFalse(too_long.exists())
        self.assertFalse(registry.exists(UNINSTALL_KEY))

    def test_a_folder_that_cannot_be_written_gives_one_message_and_one_retry(self):
        locked = self.home / "Locked"
        with unwritable(locked):
            setup, dialog = self.walk_to_the_folder_page("/D=" + windows_path(locked, self.prefix))
            xdo.key("Return")
            box = probe().wait_msgbox(60000, owner=dialog)
            self.assertIsNotNone(box, "no message about the folder")
            self.assertIn(f"Setup cannot write into the folder {windows_path(locked, self.prefix)}.", box["text"])
            self.assertEqual(sorted(button["text"] for button in box["buttons"]), ["&Retry", "Cancel"])
            probe().press(box["hwnd"], IDRETRY)
            # The folder still cannot be written: the setup ends there, without asking again.
            harness.wait_until(lambda: any("Setup cannot write into the folder" in line for line in probe().items(
                harness.hwnd_of(probe().children(dialog, "SysListView32")[0]["hwnd"]))), timeout=60,
                message="the details do not say why the setup ended")
            others = [w for w in probe().list("#32770") if w["visible"] and harness.hwnd_of(w["hwnd"]) != dialog]
            self.assertEqual(others, [], "the setup asked again")
            probe().press(dialog, IDCANCEL)
            self.assertNotEqual(setup.wait(60), 0)
            self.assertEqual(files_in(locked), [])
        self.assertFalse(registry.exists(UNINSTALL_KEY))
        self.assertFalse(self.shortcut.exists())

    def test_the_quiet_uninstall_while_vestrel_runs_fails_and_leaves_the_install_whole(self):
        self.assertEqual(self.run_setup("/S"), 0)
        app = Vestrel(self.install / "Vestrel.exe")
        # The form the entry gives for a quiet uninstall.
        quiet = uninstall_values()["QuietUninstallString"]
        self.assertEqual(quiet, quoted(f'"{windows_path(self.install, self.prefix)}\\Uninstall.exe" /S'))
        self.assertNotEqual(harness.run(self.install / "Uninstall.exe", "/S", timeout=120).returncode, 0)
        self.assertEqual(files_in(self.install), INSTALLED)
        self.assertTrue(registry.exists(UNINSTALL_KEY))
        self.assertTrue(self.shortcut.is_file())
        self.assertIsNone(app.proc.poll(), "Vestrel ended")
        app.stop()
        self.assertEqual(harness.run(self.install / "Uninstall.exe", "/S", timeout=120).returncode, 0)
        harness.wait_until(lambda: not self.install.exists() and not registry.exists(UNINSTALL_KEY), timeout=60,
                           interval=0.5, message="the uninstall did not finish")
        self.assertFalse(self.shortcut.exists())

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
