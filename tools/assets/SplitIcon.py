#!/usr/bin/env python3
"""Writes the program's icon as explicit resources: the group (RT_GROUP_ICON 1) and one RT_ICON per image with
the fixed numbers 30001, 30002 and 30003, which the resource compiler would otherwise number itself.

Usage: SplitIcon.py OUTPUT_DIR ICON_FILE...
Each icon file may hold one image or several; the images are numbered from 30001 in the order given. With no
icon file the output declares no icon."""
import os
import struct
import sys

FIRST_ID = 30001
GROUP_ID = 1
RT_ICON = 3
RT_GROUP_ICON = 14


def images(path):
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count == 0:
        raise SystemExit(f"{path}: not an icon file")
    for i in range(count):
        width, height, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        image = data[offset : offset + size]
        if (planes == 0 or bits == 0) and image[:4] == struct.pack("<I", 40):
            # Old icon files leave these to the bitmap header of the image.
            planes, bits = struct.unpack_from("<HH", image, 12)
        yield (width, height, colours, planes, bits), image


def main():
    out_dir, paths = sys.argv[1], sys.argv[2:]
    os.makedirs(out_dir, exist_ok=True)
    lines = ["// Written by the build from the icon files; do not edit."]
    entries = []
    for path in paths:
        for header, image in images(path):
            number = FIRST_ID + len(entries)
            name = f"icon{number}.bin"
            with open(os.path.join(out_dir, name), "wb") as f:
                f.write(image)
            entries.append((header, len(image), number))
            lines.append(f'{number} {RT_ICON} "{name}"')
    if entries:
        group = struct.pack("<HHH", 0, 1, len(entries))
        for (width, height, colours, planes, bits), size, number in entries:
            group += struct.pack("<BBBBHHIH", width, height, colours, 0, planes, bits, size, number)
        with open(os.path.join(out_dir, "icongroup.bin"), "wb") as f:
            f.write(group)
        lines.append(f'{GROUP_ID} {RT_GROUP_ICON} "icongroup.bin"')
    text = "\n".join(lines) + "\n"
    target = os.path.join(out_dir, "VestrelIcon.rc")
    if not os.path.exists(target) or open(target).read() != text:
        with open(target, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
