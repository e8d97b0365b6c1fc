#!/usr/bin/python3
"""Compose a skin into a picture of the whole clock face, as the program would.

Pictures are stretched to their boxes (at 1x or 2x) with a smooth filter and
laid over base.gif, so a skin can be judged without building the program.

    /usr/bin/python3 tools/skins/preview.py "data/Skins/Digital Age" /tmp/da.png --scale 2
    /usr/bin/python3 tools/skins/preview.py SKIN OUT.png --time 08:17:09 --am \
        --date "03 21 sun 2027" --lamp off --pressed options
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_skins as mk  # noqa: E402

PRESSABLE = {
    "alarm": ("alarmbutton", [mk.ALARM_KEY_BOX]),
    "options": ("OptionButton", [mk.OPTIONS_BOX]),
    "exit": ("OptionButton", [mk.EXIT_BOX]),
    "skin": ("but", [mk.SMALL_KEY_BOXES[0]]),
    "speak": ("but", [mk.SMALL_KEY_BOXES[1]]),
    "about": ("but", [mk.SMALL_KEY_BOXES[2]]),
}


def load(folder, name):
    img = Image.open(os.path.join(folder, name))
    return img.convert("RGBA")


def put(face, img, box, k):
    x, y, w, h = box
    # premultiplied so transparent pixels do not bleed into the edges
    scaled = img.convert("RGBa").resize((w * k, h * k), Image.LANCZOS).convert("RGBA")
    face.alpha_composite(scaled, (x * k, y * k))


def compose(folder, k, time="12:34:56", pm=True, date="12 09 wed 2026", lamp=True,
            pressed="speak", status="Alarm 07:30  Mon-Fri"):
    base = load(folder, "base.gif")
    face = base.resize((base.width * k, base.height * k), Image.LANCZOS)
    put(face, load(folder, "lcd.gif"), mk.LCD_BOX, k)
    with open(os.path.join(folder, "info.txt"), "rb") as f:
        first = f.readline().decode("ascii")
    colour = tuple(int(first[i:i + 3]) for i in (0, 4, 8))
    d = ImageDraw.Draw(face)
    f = ImageFont.truetype(mk.font_path("bold"), 11 * k)
    sx, sy, sw, sh = mk.STATUS_BOX
    d.text((sx * k, (sy + sh / 2) * k), status, font=f, fill=colour, anchor="lm")

    digits = time.replace(":", "")
    for ch, x in zip(digits, mk.BIG_DIGIT_XS):
        if ch != " ":
            put(face, load(folder, ch + ".gif"), (x, mk.BIG_DIGIT_Y) + mk.BIG_DIGIT_SIZE, k)
    for box in mk.DOT_BOXES:
        put(face, load(folder, "dot.gif"), box, k)
    put(face, load(folder, "pm.gif" if pm else "am.gif"), mk.PM_BOX if pm else mk.AM_BOX, k)

    month, day, weekday, year = date.split()
    for ch, x in zip(month + day + year, mk.SMALL_DIGIT_XS):
        put(face, load(folder, ch + "s.gif"), (x, mk.SMALL_DIGIT_Y) + mk.SMALL_DIGIT_SIZE, k)
    put(face, load(folder, weekday.lower() + ".gif"), mk.WEEKDAY_BOX, k)

    put(face, load(folder, "alarmon.gif" if lamp else "alarmoff.gif"), mk.LAMP_BOX, k)
    keys = [("alarm", mk.ALARM_KEY_BOX), ("options", mk.OPTIONS_BOX), ("exit", mk.EXIT_BOX),
            ("skin", mk.SMALL_KEY_BOXES[0]), ("speak", mk.SMALL_KEY_BOXES[1]),
            ("about", mk.SMALL_KEY_BOXES[2])]
    for name, box in keys:
        stem = PRESSABLE[name][0]
        put(face, load(folder, stem + ("p.gif" if name == pressed else ".gif")), box, k)
    return face.convert("RGB")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("skin", help="skin folder")
    ap.add_argument("out", help="PNG to write")
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--time", default="12:34:56")
    ap.add_argument("--am", action="store_true")
    ap.add_argument("--date", default="12 09 wed 2026")
    ap.add_argument("--lamp", choices=["on", "off"], default="on")
    ap.add_argument("--pressed", choices=sorted(PRESSABLE) + ["none"], default="speak")
    args = ap.parse_args()
    face = compose(args.skin, args.scale, args.time, not args.am, args.date,
                   args.lamp == "on", args.pressed)
    face.save(args.out)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
