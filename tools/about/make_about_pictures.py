#!/usr/bin/python3
"""Draw the about box's pictures from scratch, with nothing but the standard library.

    data/about.gif        145 x 47  the wordmark on the box's dark blue (RGB 0,50,101)
    data/about_icon.gif    32 x 32  a clock face on the same blue
    data/about_ok.gif      32 x 32  a tick on a white key, corners transparent

Shapes are sampled 4 x 4 times per pixel for smooth edges; the output is the same on every run.

    /usr/bin/python3 tools/about/make_about_pictures.py [--data DIR]
"""

import argparse
import math
import os
import struct

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BLUE = (0, 50, 101)
WHITE = (255, 255, 255)
CYAN = (90, 200, 255)
GREEN = (30, 150, 60)
SS = 4

# A 5 x 7 capital font for the few letters the pictures need.
FONT = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


class Canvas:
    """RGB pixels plus coverage-blended drawing of shapes given as inside(x, y) tests in pixel units."""

    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg for _ in range(w)] for _ in range(h)]
        self.clear = [[False] * w for _ in range(h)]

    def fill(self, inside, colour, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if hits:
                    t = hits / (SS * SS)
                    old = self.px[y][x]
                    self.px[y][x] = tuple(round(o + (c - o) * t) for o, c in zip(old, colour))

    def text(self, s, left, top, scale, colour, gap=1):
        x = left
        for ch in s:
            rows = FONT[ch]
            for r, row in enumerate(rows):
                for c, bit in enumerate(row):
                    if bit == "#":
                        for y in range(scale):
                            for xx in range(scale):
                                self.px[top + r * scale + y][x + c * scale + xx] = colour
            x += (5 + gap) * scale
        return x


def text_width(s, scale, gap=1):
    return len(s) * (5 + gap) * scale - gap * scale


def segment(ax, ay, bx, by, width):
    """inside-test of a round-capped line segment."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= (width / 2) ** 2

    return inside


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def draw_clock_face(cv, cx, cy, r):
    cv.fill(disc(cx, cy, r), WHITE)
    cv.fill(ring(cx, cy, r, r - 2.2), CYAN)
    for h in range(12):
        a = h * math.pi / 6
        long = h % 3 == 0
        inner = r - (6.0 if long else 4.5)
        cv.fill(segment(cx + math.sin(a) * inner, cy - math.cos(a) * inner, cx + math.sin(a) * (r - 3.2),
                        cy - math.cos(a) * (r - 3.2), 1.6 if long else 1.0), BLUE)
    # Ten past ten, the watchmaker's smile.
    cv.fill(segment(cx, cy, cx + math.sin(-math.pi / 3) * (r * 0.5), cy - math.cos(-math.pi / 3) * (r * 0.5), 2.4),
            BLUE)
    cv.fill(segment(cx, cy, cx + math.sin(math.pi / 3) * (r * 0.72), cy - math.cos(math.pi / 3) * (r * 0.72), 1.6),
            BLUE)
    cv.fill(disc(cx, cy, 1.8), BLUE)


def about_picture():
    cv = Canvas(145, 47, BLUE)
    word = "TEMPOLITE"
    left = (145 - text_width(word, 2)) // 2
    cv.text(word, left, 9, 2, WHITE, gap=1)
    cv.fill(lambda x, y: left <= x <= left + text_width(word, 2) and 27 <= y <= 28.5, CYAN)
    sub = "DESKTOP CLOCK"
    cv.text(sub, left + (text_width(word, 2) - text_width(sub, 1)) // 2, 32, 1, CYAN, gap=1)
    return cv


def about_icon():
    cv = Canvas(32, 32, BLUE)
    draw_clock_face(cv, 16, 16, 15)
    return cv


def ok_icon():
    cv = Canvas(32, 32, WHITE)
    key = round_rect(1, 1, 31, 31, 6)
    for y in range(32):
        for x in range(32):
            # Transparent where the pixel's centre lies outside the key; its edge stays hard, the tick is smooth.
            cv.clear[y][x] = not key(x + 0.5, y + 0.5)
    cv.fill(ring_rect_outline(key, round_rect(2.5, 2.5, 29.5, 29.5, 5)), (150, 170, 190))
    cv.fill(segment(8, 16.5, 13.5, 22.5, 4.2), GREEN)
    cv.fill(segment(13.5, 22.5, 24, 9, 4.2), GREEN)
    return cv


def ring_rect_outline(outer, inner):
    return lambda x, y: outer(x, y) and not inner(x, y)


def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    size, nxt = min_size + 1, end + 1
    emit(clear, size)
    w = ()
    for k in indices:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        emit(table[w], size)
        if nxt < 4096:
            table[wk] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            size, nxt = min_size + 1, end + 1
        w = (k,)
    if w:
        emit(table[w], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def save_gif(cv, path):
    colours = sorted({cv.px[y][x] for y in range(cv.h) for x in range(cv.w) if not cv.clear[y][x]})
    transparent = any(any(row) for row in cv.clear)
    if transparent:
        colours.append((255, 0, 255))
    if len(colours) > 256:
        raise SystemExit(f"{path}: {len(colours)} colours, more than a GIF holds")
    index = {c: i for i, c in enumerate(colours)}
    size_bits = max(1, (len(colours) - 1).bit_length())
    table = colours + [(0, 0, 0)] * ((1 << size_bits) - len(colours))
    pixels = [len(colours) - 1 if cv.clear[y][x] else index[cv.px[y][x]] for y in range(cv.h) for x in range(cv.w)]
    min_size = max(2, size_bits)
    data = lzw(pixels, min_size)
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", cv.w, cv.h, 0x80 | (size_bits - 1), 0, 0)
    for c in table:
        gif += bytes(c)
    if transparent:
        gif += bytes([0x21, 0xF9, 4, 1, 0, 0, len(colours) - 1, 0])
    gif += struct.pack("<BHHHHB", 0x2C, 0, 0, cv.w, cv.h, 0)
    gif.append(min_size)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        gif.append(len(chunk))
        gif += chunk
    gif += b"\x00\x3b"
    with open(path, "wb") as f:
        f.write(gif)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", default=os.path.join(REPO, "data"))
    args = ap.parse_args()
    os.makedirs(args.data, exist_ok=True)
    for name, make in (("about.gif", about_picture), ("about_icon.gif", about_icon), ("about_ok.gif", ok_icon)):
        path = os.path.join(args.data, name)
        save_gif(make(), path)
        print(path)


if __name__ == "__main__":
    main()
