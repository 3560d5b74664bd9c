"""The package made with a certificate: every binary it ships carries an Authenticode signature that checks
against the certificate's root (the uninstaller inside Uninstall.exe too), and the signed setup installs and
uninstalls as the unsigned one does. The certificate and its root are made for the test, with openssl; the
package goes to a folder of its own below the build, and the install into a fresh Wine prefix.
"""

import os
import shutil
import subprocess
import tempfile
import zipfile
from pathlib import Path

from product import UNINSTALL_KEY, files_in, harness, package_dir, version
from test_setup import INSTALLED, RUN_FOLDER, wait_page, wizard

from harness import CONFIG, REPO, FreshPrefix, probe, registry, xdo

PASSWORD = "throwaway"
SIGNER = "Vestrel test signer"
# What the signer's certificate is: one that signs code, issued by the root.
SIGNER_EXTENSIONS = ("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                     "extendedKeyUsage=codeSigning\nsubjectKeyIdentifier=hash\n")


def make_certificates(folder):
    """A root and a code-signing certificate it issued, packed with its key in a PFX: (root, pfx)."""
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, cwd=folder, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "root.key", "-out", "root.pem",
            "-days", "2", "-subj", "/CN=Vestrel test root", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "signer.key", "-out", "signer.csr", "-subj",
            f"/CN={SIGNER}")
    (Path(folder) / "signer.ext").write_text(SIGNER_EXTENSIONS)
    openssl("x509", "-req", "-in", "signer.csr", "-CA", "root.pem", "-CAkey", "root.key", "-CAcreateserial",
            "-out", "signer.pem", "-days", "2", "-extfile", "signer.ext")
    openssl("pkcs12", "-export", "-inkey", "signer.key", "-in", "signer.pem", "-certfile", "root.pem", "-out",
            "signer.pfx", "-passout", f"pass:{PASSWORD}")
    return Path(folder) / "root.pem", Path(folder) / "signer.pfx"


def verify(case, binary, root):
    """Asserts that the binary has one signature, by the test's signer, that checks against root."""
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", str(root), "-in", str(binary)],
                          stdin=subprocess.DEVNULL, capture_output=True, text=True)
    report = done.stdout + done.stderr
    case.assertEqual(done.returncode, 0, f"{binary.name}:\n{report}")
    case.assertIn("Signature Index: 0", report, binary.name)
    case.assertNotIn("Signature Index: 1", report, binary.name)
    case.assertIn(f"Subject: /CN={SIGNER}", report, binary.name)
    case.assertIn("Signature verification: ok", report, binary.name)
    case.assertIn("Number of verified signatures: 1", report, binary.name)


class Signing(harness.TestCase):
    def setUp(self):
        self.prefix = FreshPrefix().__enter__()
        self.addCleanup(self.prefix.__exit__, None, None, None)
        self.work = Path(tempfile.mkdtemp(prefix="signing-", dir=CONFIG.build))
        self.addCleanup(shutil.rmtree, self.work, True)

    def package(self, pfx):
        """Makes the package into the work folder with the certificate; the package step's output."""
        out = self.work / "package"
        env = dict(os.environ, VESTREL_SIGN_PFX=str(pfx), VESTREL_SIGN_PASSWORD=PASSWORD)
        env.pop("VESTREL_SIGN_TIMESTAMP", None)
        done = subprocess.run(["cmake", f"-DSETTINGS={CONFIG.build / 'tools' / 'installer' / 'PackageSettings.cmake'}",
                               f"-DOUT={out}", "-P", str(REPO / "tools" / "installer" / "Package.cmake")],
                              env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return out, done.stdout + done.stderr

    def test_the_package_made_with_a_certificate_signs_every_binary_and_installs_and_uninstalls(self):
        # Without a certificate (the package the other tests use), nothing is signed.
        unsigned = subprocess.run(["osslsigncode", "verify", "-in",
                                   str(package_dir() / f"Vestrel-{version()}-setup.exe")],
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True)
        self.assertNotEqual(unsigned.returncode, 0, unsigned.stdout)

        root, pfx = make_certificates(self.work)
        out, said = self.package(pfx)
        self.assertIn(f"package: signing with {pfx}", said)
        setup = out / f"Vestrel-{version()}-setup.exe"
        verify(self, setup, root)
        unzipped = self.work / "unzipped"
        for zip_name, binaries in ((f"Vestrel-{version()}.zip", ["Vestrel.exe", "Kestrow.dll"]),
                                   (f"DemoMessenger-{version()}.zip", ["DemoMessenger.exe"])):
            with zipfile.ZipFile(out / zip_name) as archive:
                for binary in binaries:
                    verify(self, Path(archive.extract(binary, unzipped / zip_name)), root)

        # The signed setup installs: NSIS's own check of its data takes the appended signature.
        done = harness.run("cmd", "/c", harness.winpath(setup) + " /S", timeout=300)
        self.assertEqual(done.returncode, 0)
        users = [d for d in (self.prefix.drive_c / "users").iterdir() if (d / "AppData" / "Local").is_dir()]
        install = users[0] / "AppData" / "Local" / "Programs" / "Vestrel"
        self.assertEqual(files_in(install), INSTALLED)
        for binary in ("Vestrel.exe", "Kestrow.dll", "Uninstall.exe"):
            verify(self, install / binary, root)
            self.assertEqual(probe().version(harness.winpath(install / binary))["strings"].get("ProductVersion"),
                             version(), binary)

        # The uninstaller that Uninstall.exe carries, as it writes it out to run: taken while its window shows.
        uninstaller = harness.start(install / "Uninstall.exe")
        dialog = wizard(f"Vestrel {version()} Uninstall")
        wait_page(dialog, f"Uninstall Vestrel {version()}")
        temp = harness.run("cmd", "/c", "echo %TEMP%", timeout=60).stdout.strip()
        temp = self.prefix.drive_c.joinpath(*temp[3:].split("\\"))
        copies = [folder / "Remove.exe" for folder in temp.iterdir() if RUN_FOLDER.fullmatch(folder.name)
                  and (folder / "Remove.exe").is_file()]
        self.assertEqual(len(copies), 1, copies)
        embedded = self.work / "Remove.exe"
        shutil.copyfile(copies[0], embedded)
        verify(self, embedded, root)
        self.assertEqual(probe().version(harness.winpath(copies[0]))["strings"].get("FileDescription"),
                         "Vestrel uninstaller")
        xdo.key("Return")
        wait_page(dialog, "Uninstallation Complete")
        xdo.key("Return")
        wait_page(dialog, f"Completing Vestrel {version()} Uninstall")
        xdo.key("Return")
        self.assertEqual(uninstaller.wait(60), 0)
        harness.wait_until(lambda: not install.exists() and not registry.exists(UNINSTALL_KEY), timeout=60,
                           interval=0.5, message="the signed uninstaller did not finish")


if __name__ == "__main__":
    harness.main(options=("package",))
