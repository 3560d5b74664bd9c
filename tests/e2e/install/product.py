"""What the install tests share: the product's files, the sender's keys, and Vestrel typing a name."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import CONFIG, Vestrel, registry, xdo  # noqa: E402
from harness.vestrel import CMD_SET, TXT_NICKNAME  # noqa: E402

CLSID = "{B578B6B3-911B-4E3D-8B53-B90CEBBD0EFE}"
PROGID = "Talbrook.Class1"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vestrel"
PICTURES = [f"emoticons/{n}.gif" for n in range(1, 80)]
# What the setup and the zip hold, and nothing else.
PRODUCT = sorted(["Vestrel.exe", "Kestrow.dll", "ReadMe.txt", *PICTURES])
IDCANCEL = 2
IDOK = 1


def package_dir():
    return Path(CONFIG.options.get("package") or CONFIG.build / "package")


def version():
    """The version the package's file names carry (Vestrel-<version>-setup.exe)."""
    setups = sorted(package_dir().glob("Vestrel-*-setup.exe"))
    if len(setups) != 1:
        raise AssertionError(f"expected one setup program in {package_dir()}, found {setups}")
    return setups[0].name[len("Vestrel-"):-len("-setup.exe")]


def windows_path(path, prefix):
    """The C: form of a path inside a fresh prefix's drive_c."""
    return "C:\\" + str(Path(path).relative_to(prefix.drive_c)).replace("/", "\\")


def folder_of_length(parent, prefix, length):
    """A path below parent whose C: form is exactly length characters long (not made)."""
    folder = Path(parent)
    while len(windows_path(folder, prefix)) < length:
        room = length - len(windows_path(folder, prefix))
        # Each step adds a separator and a name; a last name of one character cannot follow a separator.
        folder = folder / ("d" * (room - 1 if room - 1 <= 60 else 50))
    if len(windows_path(folder, prefix)) != length:
        raise AssertionError(f"no folder of {length} characters below {parent}")
    return folder


def files_in(folder):
    """Every file below a folder, as relative paths with forward slashes, sorted."""
    folder = Path(folder)
    return sorted(str(path.relative_to(folder)).replace("\\", "/")
                  for path in folder.rglob("*") if path.is_file())


def snapshot(key):
    """The keys below a key with their values, for comparing before and after; Wine's own run-time state
    (HKCU\\Software\\Wine, which its programs rewrite as they start) is left out."""
    return {name: lines for name, lines in registry.keys(registry.export(key)).items()
            if "\\Software\\Wine\\" not in name + "\\"}


def changed(before, after):
    """The keys that differ between two snapshots, for a failure message."""
    return sorted(name for name in set(before) | set(after) if before.get(name) != after.get(name))


def nothing_registered(case):
    """Asserts that no registration of the class exists in the prefix, per user or for the machine."""
    for root in (r"HKLM\Software\Classes", r"HKCU\Software\Classes"):
        case.assertFalse(registry.exists(rf"{root}\CLSID\{CLSID}"), root)
        case.assertFalse(registry.exists(rf"{root}\{PROGID}"), root)


def set_nick(case, exe, messenger, name="Sam"):
    """Starts Vestrel.exe, types a name into its name field, presses Set and waits for the messenger to take
    the name; leaves Vestrel running."""
    app = Vestrel(exe)
    app.click(TXT_NICKNAME, fx=0.95)
    harness.wait_until(lambda: app.text() == "", timeout=5, message="the placeholder did not clear")
    xdo.type(name)
    harness.wait_until(lambda: app.text() == name, timeout=5)
    app.click(CMD_SET)
    messenger.wait_line("NICK " + name, timeout=20)
    case.assertEqual(messenger.nicks(), [name])
    return app
