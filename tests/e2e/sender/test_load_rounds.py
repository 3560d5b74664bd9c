"""The sender loaded and let go 1,000 times by one host, each time on a thread of its own with its own
apartment (LoadRounds.exe), typing "a" into the demo messenger each time: nothing fails, and the host's
private memory does not grow beyond noise.

Run by CTest (vestrel_add_e2e_test) with --dist, --bin, --probe, --build and --rounds (LoadRounds.exe).
"""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import harness  # noqa: E402
from harness import CONFIG, Messenger  # noqa: E402

ROUNDS = 1000
# The growth of private memory a round that counts as noise, in KiB.
MOST_KIB_A_ROUND = 0.1


class LoadAndUnload(harness.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.register_kestrow()

    def test_a_thousand_rounds_all_type_and_leave_the_hosts_memory_as_it_was(self):
        with Messenger() as m:
            done = harness.run(CONFIG.options["rounds"], "--rounds", ROUNDS, timeout=600)
            answer = json.loads(next(line for line in done.stdout.splitlines() if line.startswith("{")))
            print(f"load and unload: {ROUNDS} rounds, private memory {answer['before_kib']} KiB -> "
                  f"{answer['after_kib']} KiB, {answer['per_round_kib']:.3f} KiB a round", flush=True)
            self.assertEqual(done.returncode, 0)
            self.assertEqual((answer["failures"], answer["first_hr"]), (0, "0x00000000"))
            self.assertEqual(len(m.settle(timeout=120)), ROUNDS + 1)
            self.assertLessEqual(answer["per_round_kib"], MOST_KIB_A_ROUND)


if __name__ == "__main__":
    harness.main(options=("rounds",))
