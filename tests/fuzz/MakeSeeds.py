#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus (tests/fuzz/corpus/): one file per name and stretch, in the layout
NamesFuzzer.cpp reads (start, end, a frame, a gradient, then the name's UTF-16 units). Run it again after
changing the table; the files are kept in the repository, beside the inputs the fuzzer found (found-*),
which are kept as it wrote them."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DOT = "\u00b7"
OUT = 0x8000  # a stretch place with this bit is taken as it is, past the name's end
PRESETS = 6  # the gradient presets; a run of [PRESET | n] is preset n
PRESET = 0x80
FRAMES = 8

# name of the file, the name, start, end, the run's places in the palette's table (or a preset); the frames
# are taken in turn
SEEDS = [
    ("plain", "Sam", 0, 3, [4, 9, 3]),
    ("plain-part", "Sammy", 1, 4, [6, 2, 14]),
    ("style-codes", "(!FB)(!FI)(!FU)(!FS)Sam", 0, 23, [4, 3]),
    ("style-code-halves", "(!F(!FB)B)", 2, 8, [1, 2]),
    ("style-lower-case", "(!Fb)(!fB)", 0, 10, [1, 2]),
    ("colour-codes", DOT + "$4a" + DOT + "$12b" + DOT + "$20c", 0, 13, [1, 2, 12]),
    ("colour-every", "".join(DOT + "$%d%s" % (n, chr(97 + n)) for n in list(range(14)) + [19, 20]), 0, 60,
     [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]),
    ("colour-no-number", DOT + "$" + DOT + "$x" + DOT + "$99", 0, 9, [1, 6]),
    ("colour-then-digits", DOT + "$1a0" + DOT + "$2b0", 1, 2, [1, 6]),
    ("digits-after", "Sam2000", 0, 3, [1, 6, 2]),
    ("digits-after-colour", DOT + "$1Sam1299", 3, 6, [1, 2]),
    ("code-apart", DOT + "$(!FB)4", 0, 7, [1, 2]),
    ("code-between-halves", ":(!FB))", 1, 6, [4, 7]),
    ("colour-alone", DOT + "$5:" + DOT + "$5)", 4, 7, [4, 7]),
    ("colour-before-space", DOT + "$5 x", 0, 4, [4, 7]),
    ("shortcuts", ":):D:O:P;):-#(H)8-|<:o)(brb)^o):-S", 0, 40, [4, 9]),
    ("shortcuts-longest", "(h5)(h)(H)(bah)(b)(yn)(y)", 0, 25, [10, 11]),
    ("shortcut-halves", "a:)b(brb)c", 2, 6, [4, 9]),
    ("shortcut-open", "(brb(br:-:-", 0, 11, [4, 9]),
    ("shortcut-case", "(A)(Brb)(BAH):d", 0, 15, [4, 9]),
    ("surrogate-pair", "\U0001F600b\U0001F601", 0, 5, [4, 9]),
    ("surrogate-halves", "a\U0001F600b", 2, 3, [4, 9]),
    ("surrogate-lone", "\ud800a\udc00b\udbff", 0, 5, [4, 9]),
    ("surrogate-reversed", "\udc00\ud800x", 0, 3, [4, 9]),
    ("spaces", "a b\u00a0c\u3000d\u2000e\u200bf\tg", 0, 13, [4, 9]),
    ("only-spaces", "a  b", 1, 3, [4, 9]),
    ("latin-letters", "\u00e9t\u00e9 \u00df \u00ff\u00c0\u00de\u00fe \u0131I\u0130", 0, 16, [4, 9]),
    ("frame-symbols", "(\u00af`\u00b7._.\u00b7[ Sam ]\u00b7._.\u00b7\u00b4\u00af)", 0, 22, [4, 9]),
    ("mixed", "(!FB)" + DOT + "$4Sam:)" + DOT + "$12 (l) x2", 0, 26, [4, 7, 8, 9, 11, 12, 6]),
    ("empty-stretch", "(!FB)Sam:)", 6, 6, [4, 9]),
    ("empty-inside-code", "(!FB)Sam", 2, 2, [4, 9]),
    ("start-inside-code", "(!FB)ab", 2, 7, [4, 9]),
    ("end-inside-shortcut", "ab:)c", 0, 3, [4, 9]),
    ("start-after-end", "abcdef", 4, 2, [4, 9]),
    ("past-the-end", "abc", OUT | 2, OUT | 500, [4, 9]),
    ("empty-name", "", 0, 0, [4, 9]),
    ("run-of-ten", "abcdefghijklmnop", 0, 16, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]),
    ("run-fewer-letters", "ab", 0, 2, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]),
    ("night-digits", "Night 2020 (!FI)9", 0, 5, [PRESET | 5]),
    ("sunset", "Sammy", 0, 5, [PRESET | 0]),
    ("ocean-digits", "Sea 2020", 0, 3, [PRESET | 1]),
    ("fire-fewer-letters", "Hi", 0, 2, [PRESET | 4]),
    ("frame-beside-shortcut-halves", ":-Sam(", 2, 5, [PRESET | 3]),
    ("high-units", "\uffff\ufffe\ufeff\u00b7$\u0000", 0, 6, [4, 9]),
]


def main():
    corpus = os.path.join(HERE, "corpus")
    os.makedirs(corpus, exist_ok=True)
    for i, (file, name, start, end, run) in enumerate(SEEDS):
        units = name.encode("utf-16-le", "surrogatepass")
        gradient = bytes(run) if run[0] & PRESET else bytes([len(run) - 2] + run)
        data = struct.pack("<HHB", start, end, i % FRAMES) + gradient + units
        with open(os.path.join(corpus, file), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
