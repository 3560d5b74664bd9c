#!/usr/bin/env python3
"""Draws the program icon: composer/Vestrel.ico, a blank window with a cyan title bar, tilted.

The file holds three images, in this order: 32 x 32 with 2 colours, 32 x 32 with 16 colours and 16 x 16 with
16 colours, each an uncompressed device-independent bitmap with its AND mask (set bits are transparent).
The images keep this order so that the build can give them the ids 30001 to 30003 in icon group 1.
The output is the same bytes on every run.

    python3 tools/assets/make_icon.py [--out DIR]
"""

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixelart import Canvas, turned  # noqa: E402

# The sixteen colours every display shows the same way; the 16-colour images use them in this order.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
    (0, 255, 255), (255, 255, 255),
]
BLACK, TEAL, SILVER, GREY, CYAN, WHITE = VGA16[0], VGA16[6], VGA16[7], VGA16[8], VGA16[14], VGA16[15]
MONO = [(0, 0, 0), (255, 255, 255)]

TILT = -11.0  # degrees; negative lifts the right-hand side


def window_picture(size, colours):
    """The tilted blank window on a size x size canvas (None where the background shows)."""
    c = Canvas(size, size)
    s = size / 32.0
    mid = size / 2.0

    def quad(x0, y0, x1, y1):
        pts = [(x0 * s, y0 * s), (x1 * s, y0 * s), (x1 * s, y1 * s), (x0 * s, y1 * s)]
        return c.poly(turned(pts, TILT, mid, mid))

    left, top, right, bottom = 2.5, 6.0, 29.5, 26.0
    bar_bottom = 12.5 if size >= 32 else 13.0
    frame = quad(left, top, right, bottom)
    bar = quad(left, top, right, bar_bottom)
    if colours == "mono":
        c.paint(frame, WHITE)
        c.paint(bar, BLACK)
        c.paint(c.edge(frame), BLACK)
        return c
    shadow = set()
    for d in ((1, 2) if size >= 32 else (1,)):
        shadow |= {(x + d, y + d) for x, y in frame if x + d < size and y + d < size}
    c.paint(shadow - frame, GREY)
    c.paint(frame, WHITE)
    c.paint(bar, CYAN)
    if size >= 32:
        # A lighter top and a darker foot give the title bar some depth.
        below = {(x, y) for x, y in bar if (x, y + 1) not in bar}
        c.paint(below, TEAL)
    c.paint(c.edge(frame), BLACK)
    return c


def dib(canvas, palette, bits):
    """The icon image: header, colour table, colour bits and AND mask, rows from the bottom up."""
    w, h = canvas.w, canvas.h
    lookup = {colour: i for i, colour in enumerate(palette)}
    xor_stride = ((w * bits + 31) // 32) * 4
    and_stride = ((w + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row_bits = []
        mask_row = bytearray(and_stride)
        for x in range(w):
            colour = canvas.px[y][x]
            if colour is None:
                row_bits.append(0)
                mask_row[x // 8] |= 0x80 >> (x % 8)
            else:
                row_bits.append(lookup[colour])
        row = bytearray(xor_stride)
        per_byte = 8 // bits
        for x, value in enumerate(row_bits):
            shift = 8 - bits * (x % per_byte + 1)
            row[x // per_byte] |= value << shift
        xor += row
        mask += mask_row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bits, 0, len(xor) + len(mask), 0, 0, len(palette), 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + table + bytes(xor) + bytes(mask)


def images():
    """(width, height, colour count, bits per pixel, image data) of the three images, in their order."""
    out = []
    for size, colours, palette, bits in ((32, "mono", MONO, 1), (32, "vga", VGA16, 4), (16, "vga", VGA16, 4)):
        data = dib(window_picture(size, colours), palette, bits)
        out.append((size, size, len(palette), bits, data))
    return out


def ico_file(imgs):
    out = bytearray(struct.pack("<HHH", 0, 1, len(imgs)))
    offset = 6 + 16 * len(imgs)
    for w, h, count, bits, data in imgs:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, count % 256, 0, 1, bits, len(data), offset)
        offset += len(data)
    for *_, data in imgs:
        out += data
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "composer"))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder that receives Vestrel.ico and icon/")
    args = parser.parse_args()
    imgs = images()
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "Vestrel.ico"), "wb") as f:
        f.write(ico_file(imgs))
    print("wrote Vestrel.ico to %s" % args.out)


if __name__ == "__main__":
    main()
