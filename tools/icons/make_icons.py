#!/usr/bin/env python3
"""Draws the clock's application icon: a dark blue case holding a green LCD panel that reads 12:30, with a red
alarm lamp, as PNGs for the hicolor icon theme (16 to 256 px). Needs ImageMagick's `convert`.

Usage: tools/icons/make_icons.py [folder]   (default: desktop/icons of the repository)
Writes <folder>/<size>x<size>/org.tempolite.Tempolite.png for every size.
"""
import os
import subprocess
import sys
import tempfile

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
NAME = "org.tempolite.Tempolite.png"
CANVAS = 1024  # drawn once this large, then scaled down to each size

CASE = "#003265"
CASE_EDGE = "#5a8cc8"
PANEL = "#b4dc96"
PANEL_EDGE = "#2c4a22"
SEGMENT = "#1c2a18"
LAMP = "#e03020"

# Which of the seven segments (a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle)
# each digit lights.
DIGITS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def segments(digit, x, y, w, h, t):
    """Rectangles (x0, y0, x1, y1) of a digit whose box is w x h at x, y, segments t thick."""
    half = y + h // 2
    boxes = {
        "a": (x + t, y, x + w - t, y + t),
        "g": (x + t, half - t // 2, x + w - t, half + t // 2),
        "d": (x + t, y + h - t, x + w - t, y + h),
        "f": (x, y + t, x + t, half - t // 2),
        "b": (x + w - t, y + t, x + w, half - t // 2),
        "e": (x, half + t // 2, x + t, y + h - t),
        "c": (x + w - t, half + t // 2, x + w, y + h - t),
    }
    return [boxes[s] for s in DIGITS[digit]]


def draw_commands():
    c = CANVAS
    cmds = [
        f"fill {CASE_EDGE} roundrectangle 40,150 {c - 40},{c - 150} 120,120",
        f"fill {CASE} roundrectangle 64,174 {c - 64},{c - 174} 100,100",
        f"fill {PANEL_EDGE} roundrectangle 120,290 {c - 120},{c - 250} 40,40",
        f"fill {PANEL} roundrectangle 136,306 {c - 136},{c - 266} 30,30",
        f"fill {LAMP} circle {c - 170},240 {c - 170},268",
    ]
    w, h, t, gap = 120, 340, 34, 24
    x, y = 200, 362
    for ch in "12:30":
        if ch == ":":
            cmds.append(f"fill {SEGMENT} rectangle {x + 10},{y + 100} {x + 50},{y + 140}")
            cmds.append(f"fill {SEGMENT} rectangle {x + 10},{y + 220} {x + 50},{y + 260}")
            x += 60 + gap
            continue
        for x0, y0, x1, y1 in segments(ch, x, y, w, h, t):
            cmds.append(f"fill {SEGMENT} rectangle {x0 + 3},{y0 + 3} {x1 - 3},{y1 - 3}")
        x += w + gap
    return cmds


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "desktop", "icons")
    with tempfile.TemporaryDirectory() as tmp:
        big = os.path.join(tmp, "big.png")
        args = ["convert", "-size", f"{CANVAS}x{CANVAS}", "xc:none"]
        for cmd in draw_commands():
            args += ["-draw", cmd]
        subprocess.run(args + [big], check=True)
        for size in SIZES:
            folder = os.path.join(out, f"{size}x{size}")
            os.makedirs(folder, exist_ok=True)
            # No time stamps in the files, so drawing again gives the same bytes.
            subprocess.run(["convert", big, "-filter", "Lanczos", "-resize", f"{size}x{size}",
                            "-strip", "-define", "png:exclude-chunks=date,time",
                            os.path.join(folder, NAME)], check=True)


if __name__ == "__main__":
    main()
