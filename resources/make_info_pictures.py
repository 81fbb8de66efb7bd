#!/usr/bin/env python3
"""Draws the information page's small pictures as GIF files beside this script's pages folder:
battery bars 383 (empty) to 388 (full), 23 x 7 pixels, and signal bars 390 (weakest) to 393
(strongest), 14 x 7 pixels. Run it again after changing a drawing; the GIFs are kept in the tree."""
import os
import struct

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")

# 0 transparent, 1 outline, 2 charge / signal, 3 unlit bar
PALETTE = [(0xFF, 0xFF, 0xFF), (0x33, 0x44, 0x66), (0x2E, 0xA0, 0x3C), (0xC8, 0xCE, 0xD8)]


def lzw(pixels, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {(i,): i for i in range(clear)}
    next_code, width = end + 1, min_code_size + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    run = ()
    for p in pixels:
        candidate = run + (p,)
        if candidate in table:
            run = candidate
            continue
        emit(table[run])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code, width = end + 1, min_code_size + 1
        run = (p,)
    if run:
        emit(table[run])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(width, height, rows):
    pixels = [c for row in rows for c in row]
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0x81, 0, 0)  # global table of 4 colours
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += bytes((0x21, 0xF9, 4, 0x01, 0, 0, 0, 0))  # colour 0 is transparent
    data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data.append(2)
    body = lzw(pixels, 2)
    for i in range(0, len(body), 255):
        chunk = body[i:i + 255]
        data.append(len(chunk))
        data += chunk
    data += b"\x00\x3B"
    return bytes(data)


def battery(level):
    """A battery lying down, its nub on the right; level 0 to 5 of five cells lit."""
    w, h = 23, 7
    rows = [[0] * w for _ in range(h)]
    for x in range(21):
        rows[0][x] = rows[h - 1][x] = 1
    for y in range(h):
        rows[y][0] = rows[y][20] = 1
    for y in (2, 3, 4):
        rows[y][21] = rows[y][22] = 1
    for cell in range(5):
        colour = 2 if cell < level else 0
        for x in range(1 + cell * 4, 4 + cell * 4):
            for y in range(2, 5):
                rows[y][x] = colour
    return gif(w, h, rows)


def signal(bars):
    """Four rising bars, the first `bars` of them lit."""
    w, h = 14, 7
    rows = [[0] * w for _ in range(h)]
    heights = (2, 3, 5, 7)
    for i, height in enumerate(heights):
        colour = 2 if i < bars else 3
        for x in range(i * 4, i * 4 + 2):
            for y in range(h - height, h):
                rows[y][x] = colour
    return gif(w, h, rows)


def main():
    os.makedirs(PAGES, exist_ok=True)
    for level in range(6):
        with open(os.path.join(PAGES, "%d.gif" % (383 + level)), "wb") as f:
            f.write(battery(level))
    for n in range(4):
        with open(os.path.join(PAGES, "%d.gif" % (390 + n)), "wb") as f:
            f.write(signal(n + 1))


if __name__ == "__main__":
    main()
