"""A small GIF89a writer: one still frame, a global colour table and an optional transparent colour.

Only the standard library is used. Pixels are given as palette indices, row by row from the top.
"""

import struct


def _lzw_codes(indices, min_code_size):
    """Yields (code, width) pairs: the LZW stream of the indices, starting with a clear code."""
    clear = 1 << min_code_size
    end = clear + 1
    width = min_code_size + 1
    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    yield clear, width
    prefix = ()
    for index in indices:
        candidate = prefix + (index,)
        if candidate in table:
            prefix = candidate
            continue
        yield table[prefix], width
        table[candidate] = next_code
        next_code += 1
        # The reader grows its code width one entry later than this side adds the entry; the
        # width therefore grows once the next code no longer fits, not when it merely reaches the limit.
        if next_code > (1 << width) and width < 12:
            width += 1
        if next_code >= 4095:
            # A full table starts over; the clear code goes out at the width the reader expects now.
            yield clear, width
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            width = min_code_size + 1
        prefix = (index,)
    if prefix:
        yield table[prefix], width
    yield end, width


def _lzw_bytes(indices, min_code_size):
    out = bytearray()
    accumulator = 0
    bits = 0
    for code, width in _lzw_codes(indices, min_code_size):
        accumulator |= code << bits
        bits += width
        while bits >= 8:
            out.append(accumulator & 0xFF)
            accumulator >>= 8
            bits -= 8
    if bits:
        out.append(accumulator & 0xFF)
    return bytes(out)


def _sub_blocks(data):
    out = bytearray()
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def encode(width, height, palette, indices, transparent=None):
    """Returns the bytes of a GIF89a file.

    palette: list of (r, g, b), at most 256 entries; it is padded to a power of two with black.
    indices: width * height palette indices.
    transparent: the palette index that shows the background, or None.
    """
    if not 1 <= len(palette) <= 256:
        raise ValueError("a GIF palette holds 1 to 256 colours")
    if len(indices) != width * height:
        raise ValueError("pixel count does not match the size")
    if any(not 0 <= i < len(palette) for i in indices):
        raise ValueError("pixel index outside the palette")
    table_bits = 1
    while (1 << table_bits) < len(palette):
        table_bits += 1
    padded = list(palette) + [(0, 0, 0)] * ((1 << table_bits) - len(palette))

    out = bytearray(b"GIF89a")
    # Logical screen: global colour table present, 8 bits of colour resolution, not sorted.
    packed = 0x80 | (7 << 4) | (table_bits - 1)
    background = transparent if transparent is not None else 0
    out += struct.pack("<HHBBB", width, height, packed, background, 0)
    for r, g, b in padded:
        out += bytes((r, g, b))
    if transparent is not None:
        # Graphic control extension: no disposal, no user input, transparent colour flag set.
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x01, 0, transparent, 0)
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
    min_code_size = max(2, table_bits)
    out.append(min_code_size)
    out += _sub_blocks(_lzw_bytes(indices, min_code_size))
    out.append(0x3B)
    return bytes(out)
