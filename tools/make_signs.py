#!/usr/bin/env python3
"""Writes the alert window's three importance signs: 39 x 39 PNG discs, red, yellow and green, with a dark rim and
a white mark. Standard library only. Usage: make_signs.py <output folder>"""
import struct
import sys
import zlib

SIZE = 39
COLOURS = {"red": (220, 30, 30), "yellow": (245, 200, 20), "green": (30, 170, 60)}


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def pixel(x, y, colour):
    c = (SIZE - 1) / 2
    d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
    if d > 19.0:
        return (0, 0, 0, 0)
    if d > 17.0:
        return tuple(v // 2 for v in colour) + (255,)
    # an exclamation mark in the middle
    if abs(x - c) <= 2 and (8 <= y <= 24 or 28 <= y <= 31):
        return (255, 255, 255, 255)
    return colour + (255,)


def png(colour):
    rows = b"".join(b"\0" + bytes(v for x in range(SIZE) for v in pixel(x, y, colour)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for name, colour in COLOURS.items():
        with open(f"{out}/{name}.png", "wb") as f:
            f.write(png(colour))


if __name__ == "__main__":
    main()
