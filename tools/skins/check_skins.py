#!/usr/bin/python3
"""Check skin folders the way the program will use them.

For every skin under data/Skins (or the folders given): the exact file set,
info.txt's first line, picture sizes, that each transparent colour is the
colour lying under the picture (so anti-aliased edges blend without a halo),
that the alarm-text strip of lcd.gif is plain, and that lit segments sit on
the ghost segments printed in lcd.gif. With --regenerate it also redraws
everything into a temporary folder and requires identical bytes, which
catches both stale committed pictures and non-deterministic output.

    /usr/bin/python3 tools/skins/check_skins.py --regenerate
"""

import argparse
import filecmp
import os
import re
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_skins as mk  # noqa: E402

ON_LCD = (["%d.gif" % d for d in range(10)], "big"), \
         (["%ds.gif" % d for d in range(10)], "small")


def boxes_for(name):
    """Every window box a picture is drawn into."""
    stem = name[:-4]
    if stem in ("base",):
        return []
    if stem == "lcd":
        return [mk.LCD_BOX]
    if stem in ("alarmon", "alarmoff"):
        return [mk.LAMP_BOX]
    if stem.startswith("alarmbutton"):
        return [mk.ALARM_KEY_BOX]
    if stem.startswith("OptionButton"):
        return [mk.OPTIONS_BOX, mk.EXIT_BOX]
    if stem in ("but", "butp"):
        return list(mk.SMALL_KEY_BOXES)
    if stem in ("am",):
        return [mk.AM_BOX]
    if stem in ("pm",):
        return [mk.PM_BOX]
    if stem == "dot":
        return list(mk.DOT_BOXES)
    if stem in mk.WEEKDAYS:
        return [mk.WEEKDAY_BOX]
    if stem.endswith("s"):
        return [(x, mk.SMALL_DIGIT_Y) + mk.SMALL_DIGIT_SIZE for x in mk.SMALL_DIGIT_XS]
    return [(x, mk.BIG_DIGIT_Y) + mk.BIG_DIGIT_SIZE for x in mk.BIG_DIGIT_XS]


def perimeter(x, y, w, h):
    for i in range(w):
        yield x + i, y
        yield x + i, y + h - 1
    for j in range(h):
        yield x, y + j
        yield x + w - 1, y + j


def check_skin(folder, errors):
    def err(msg):
        errors.append("%s: %s" % (folder, msg))

    names = sorted(os.listdir(folder))
    want = sorted(mk.SKIN_FILES + ["info.txt"])
    two_x = [mk.two_x(n) for n in mk.SKIN_FILES]
    if sorted(set(names) - set(two_x)) != want:
        err("files differ: missing %s, extra %s"
            % (sorted(set(want) - set(names)), sorted(set(names) - set(want) - set(two_x))))
        return
    # A 2x picture is drawn at twice its box, as the stretched pictures are.
    # base.gif's is drawn at twice the window's size.
    for name in mk.SKIN_FILES:
        if mk.two_x(name) not in names:
            continue
        one = Image.open(os.path.join(folder, name))
        two = Image.open(os.path.join(folder, mk.two_x(name)))
        want = tuple(v * 2 for v in one.size) if name == "base.gif" else one.size
        if two.size != want:
            err("%s is %s, expected %s" % (mk.two_x(name), two.size, want))

    raw = open(os.path.join(folder, "info.txt"), "rb").read()
    first = raw.split(b"\n")[0].rstrip(b"\r").decode("ascii", "replace")
    m = re.fullmatch(r"(\d{3}) (\d{3}) (\d{3}) (\S.{0,79})", first)
    if not m or any(int(v) > 255 for v in m.groups()[:3]) or not raw.endswith(b"\n"):
        err("info.txt first line %r is not 'RRR GGG BBB description' + newline" % first)

    base = Image.open(os.path.join(folder, "base.gif"))
    if base.size != mk.WINDOW or "transparency" in base.info:
        err("base.gif must be %dx%d and opaque" % mk.WINDOW)
    base = base.convert("RGB")
    lcd_p = Image.open(os.path.join(folder, "lcd.gif"))
    if "transparency" in lcd_p.info:
        err("lcd.gif must be opaque")
    lcd = lcd_p.convert("RGB")
    lx, ly = mk.LCD_BOX[:2]

    def under(x, y, k):
        """Colour below window point (x/k, y/k): the LCD if inside it, else the case."""
        wx, wy = x / k, y / k
        if lx <= wx < lx + mk.LCD_BOX[2] and ly <= wy < ly + mk.LCD_BOX[3]:
            return lcd.getpixel((int((wx - lx) * mk.HIDPI), int((wy - ly) * mk.HIDPI)))
        return base.getpixel((int(wx), int(wy)))

    for name in mk.SKIN_FILES:
        if name == "base.gif":
            continue
        img = Image.open(os.path.join(folder, name))
        boxes = boxes_for(name)
        size = tuple(v * mk.HIDPI for v in boxes[0][2:])
        if img.size != size:
            err("%s is %s, expected %s" % (name, img.size, size))
            continue
        if name == "lcd.gif":
            continue
        t = img.info.get("transparency")
        if t is None:
            err("%s has no transparent colour" % name)
            continue
        pal = img.getpalette()
        clear = tuple(pal[3 * t: 3 * t + 3])
        for box in boxes:
            x0, y0, w, h = (v * mk.HIDPI for v in box)
            wrong = {under(x, y, mk.HIDPI) for x, y in perimeter(x0, y0, w, h)} - {clear}
            if wrong:
                err("%s: transparent colour %s but %s lies under its box edge at %s"
                    % (name, clear, sorted(wrong)[:3], box))
                break

    sx, sy, sw, sh = mk.STATUS_BOX
    strip = lcd.crop(((sx - lx) * 2, (sy - ly) * 2, (sx - lx + sw) * 2, (sy - ly + sh) * 2))
    if len(strip.getcolors(1 << 16)) != 1:
        err("the alarm-text strip of lcd.gif is not plain")

    bg = lcd.getpixel((2 * (sx - lx), 2 * (sy - ly)))
    for files, kind in ON_LCD:
        x0 = mk.BIG_DIGIT_XS[0] if kind == "big" else mk.SMALL_DIGIT_XS[0]
        y0 = mk.BIG_DIGIT_Y if kind == "big" else mk.SMALL_DIGIT_Y
        ox, oy = (x0 - lx) * 2, (y0 - ly) * 2
        for name in files:
            img = Image.open(os.path.join(folder, name))
            colours = img.convert("RGB")
            # the segment colour: the one farthest from the panel's
            core = max((c for _, c in colours.getcolors(1 << 16)),
                       key=lambda c: sum(abs(c[i] - bg[i]) for i in range(3)))
            stray = sum(1 for y in range(img.height) for x in range(img.width)
                        if colours.getpixel((x, y)) == core and lcd.getpixel((ox + x, oy + y)) == bg)
            if stray:
                err("%s: %d lit pixels fall outside the ghost segments of lcd.gif" % (name, stray))


def check_extras(data, errors):
    expect = {"splash.gif": ((145, 47), None), "icon.png": ((64, 64), "RGBA"),
              "icon.gif": ((32, 32), None)}
    for name, (size, mode) in expect.items():
        path = os.path.join(data, name)
        if not os.path.exists(path):
            errors.append("missing " + path)
            continue
        img = Image.open(path)
        if img.size != size or (mode and img.mode != mode):
            errors.append("%s is %s %s, expected %s %s" % (path, img.size, img.mode, size, mode))


def same_tree(a, b, errors):
    for root, _, files in os.walk(b):
        for f in files:
            theirs = os.path.join(root, f)
            ours = os.path.join(a, os.path.relpath(theirs, b))
            if not os.path.exists(ours) or not filecmp.cmp(ours, theirs, shallow=False):
                errors.append("%s differs from a fresh run of make_skins.py" % ours)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("skins", nargs="*", help="skin folders (default: every folder in data/Skins)")
    ap.add_argument("--data", default=os.path.join(mk.REPO, "data"))
    ap.add_argument("--regenerate", action="store_true",
                    help="also redraw everything and require identical bytes")
    args = ap.parse_args()
    skins_dir = os.path.join(args.data, "Skins")
    folders = args.skins or [os.path.join(skins_dir, n) for n in sorted(os.listdir(skins_dir))]
    errors = []
    for folder in folders:
        check_skin(folder, errors)
    check_extras(args.data, errors)
    if args.regenerate:
        with tempfile.TemporaryDirectory() as tmp:
            mk.main(["--out", os.path.join(tmp, "Skins"), "--data", tmp])
            same_tree(skins_dir, os.path.join(tmp, "Skins"), errors)
            for f in ("splash.gif", "icon.png", "icon.gif"):
                if not filecmp.cmp(os.path.join(args.data, f), os.path.join(tmp, f), shallow=False):
                    errors.append("%s differs from a fresh run of make_skins.py" % f)
    for e in errors:
        print("FAIL", e)
    print("checked %d skin(s): %s" % (len(folders), "ok" if not errors else "%d problem(s)" % len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
