"""SlotClient.exe, the early-bound test client of the sender, and the messages the demo messenger logs for it."""

import json

import harness
from harness import CONFIG

NO_CONVERSATION = "A conversation window needs to be open before setting text."
IDOK = 1
ENTER = [("WM_KEYDOWN", 13, 0), ("WM_KEYUP", 13, 0)]


def chars(codes):
    return [("WM_CHAR", code, 0) for code in codes]


def ansi_codes(text):
    return [text[i].encode("cp1252")[0] for i in range(len(text))]


def client_path():
    return CONFIG.options.get("client") or str(CONFIG.bin / "SlotClient.exe")


def parse_client(output):
    """SlotClient's one JSON line, with its results and handles as ints."""
    lines = [line for line in output.splitlines() if line.startswith("{")]
    if not lines:
        raise AssertionError(f"SlotClient printed nothing usable: {output!r}")
    answer = json.loads(lines[-1])
    for key in ("create", "hr", "nested_hr"):
        if key in answer:
            answer[key] = int(answer[key], 16)
    for key in ("own", "foreground_before", "foreground_after"):
        if key in answer:
            answer[key] = harness.hwnd_of(answer[key])
    if "foreground_each" in answer:
        answer["foreground_each"] = [harness.hwnd_of(h) for h in answer["foreground_each"]]
    return answer


def slot_client(*args, timeout=120):
    done = harness.run(client_path(), *args, timeout=timeout)
    return parse_client(done.stdout)


def start_slot_client(*args):
    return harness.start(client_path(), *args, capture=True)
