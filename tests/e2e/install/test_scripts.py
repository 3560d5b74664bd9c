"""The project's scripts as a user runs them: scripts/run opens the demo messenger and Vestrel, ends when Vestrel
is closed, and removes what it made in the temporary folder. Runs in a fresh Wine prefix, with a temporary
folder of the test's own (TMPDIR), which Wine uses too, for its server's folder.
"""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from product import harness

from harness import REPO, FreshPrefix, probe


class RunScript(harness.TestCase):
    def setUp(self):
        self.temp = Path(tempfile.mkdtemp(prefix="run-script-"))
        self.addCleanup(shutil.rmtree, self.temp, True)
        saved = os.environ.get("TMPDIR")
        self.addCleanup(lambda: os.environ.pop("TMPDIR") if saved is None else os.environ.update(TMPDIR=saved))
        os.environ["TMPDIR"] = str(self.temp)
        self.prefix = FreshPrefix().__enter__()
        self.addCleanup(self.prefix.__exit__, None, None, None)

    def test_scripts_run_ends_with_vestrel_and_leaves_nothing_in_the_temporary_folder(self):
        # The Wine server's own folder, there before the script starts.
        probe().list()
        before = sorted(self.temp.iterdir())
        script = subprocess.Popen(["bash", str(REPO / "scripts" / "run"), "--no-build"], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            form = harness.wait_until(lambda: next(iter(harness.vestrel.shown_forms()), None), timeout=60,
                                      message="Vestrel did not start")
            # While it runs, the messenger's log is in the one folder the script made.
            made = [entry for entry in self.temp.iterdir() if entry not in before]
            self.assertEqual(len(made), 1, made)
            self.assertTrue((made[0] / "messenger.log").is_file())
            probe().close_window(form)
            output, _ = script.communicate(timeout=60)
        finally:
            if script.poll() is None:
                script.kill()
                script.wait()
        self.assertEqual(script.returncode, 0, output)
        self.assertIn("run: Vestrel ended (exit code 0)", output)
        self.assertEqual(sorted(self.temp.iterdir()), before, output)


if __name__ == "__main__":
    harness.main(options=("package",))
