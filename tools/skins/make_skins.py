#!/usr/bin/python3
"""Draw Tempolite's skins, splash picture and icon from scratch.

Every picture is rendered here (a seven-segment LCD renderer, keys, lamp and
case drawn from shapes and gradients) and saved as palette GIF files:

    data/Skins/<skin>/   base.gif, lcd.gif, digits, keys, lamp, ... + info.txt
    data/splash.gif      145 x 47 product picture on RGB 0,50,101
    data/icon.png        64 x 64 with alpha
    data/icon.gif        32 x 32

Pictures that the program stretches to a box are drawn at twice the box size
(base.gif excepted), so they stay sharp on HiDPI screens. Pictures lying over
the LCD or the case are anti-aliased against the exact colour under them and
that colour is made the GIF's transparent index.

Needs only Debian's python3-pil and the DejaVu fonts (fonts-dejavu-core; the
logotype prefers URW Gothic from fonts-urw-base35 when present). Output is
byte-for-byte the same on every run.

    /usr/bin/python3 tools/skins/make_skins.py               # everything
    /usr/bin/python3 tools/skins/make_skins.py --skin "Blue Night"
    /usr/bin/python3 tools/skins/make_skins.py --out /tmp/skins --data /tmp/data
"""

import argparse
import os
import random
import sys
from dataclasses import dataclass
from typing import Optional, Tuple

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

RGB = Tuple[int, int, int]

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

WINDOW = (575, 240)
HIDPI = 2   # every stretched picture is drawn at this multiple of its box
SS = 8      # supersampling for anti-aliased shapes

# Boxes in window pixels (left, top, width, height).
LCD_BOX = (142, 41, 288, 134)
LAMP_BOX = (40, 33, 17, 17)
ALARM_KEY_BOX = (61, 30, 50, 23)
OPTIONS_BOX = (25, 152, 85, 22)
EXIT_BOX = (467, 167, 85, 22)
SMALL_KEY_BOXES = [(464, 33, 91, 12), (464, 64, 91, 12), (464, 98, 91, 12)]
SMALL_KEY_CAPTIONS = ["SKIN", "SPEAK", "ABOUT"]
BIG_DIGIT_XS = [178, 211, 259, 292, 340, 373]
BIG_DIGIT_Y = 70
BIG_DIGIT_SIZE = (33, 47)
DOT_BOXES = [(245, 91, 10, 21), (326, 91, 10, 21)]
AM_BOX = (152, 94, 19, 10)
PM_BOX = (152, 108, 19, 10)
SMALL_DIGIT_XS = [151, 167, 209, 225, 353, 369, 386, 403]
SMALL_DIGIT_Y = 142
SMALL_DIGIT_SIZE = (16, 22)
WEEKDAY_BOX = (279, 142, 49, 22)
STATUS_BOX = (152, 48, 273, 17)   # alarm text, drawn by the program

WEEKDAYS = ["sun", "mon", "tue", "wed", "thu", "fri", "sat"]

SKIN_FILES = (
    ["base.gif", "lcd.gif", "alarmbutton.gif", "alarmbuttonp.gif",
     "OptionButton.gif", "OptionButtonp.gif", "but.gif", "butp.gif",
     "alarmon.gif", "alarmoff.gif", "am.gif", "pm.gif"]
    + ["%d.gif" % d for d in range(10)]
    + ["%ds.gif" % d for d in range(10)]
    + ["dot.gif"] + ["%s.gif" % d for d in WEEKDAYS]
)

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = {
    "bold": [FONT_DIR + "/DejaVuSans-Bold.ttf"],
    "cond_bold": [FONT_DIR + "/DejaVuSansCondensed-Bold.ttf"],
    "cond": [FONT_DIR + "/DejaVuSansCondensed.ttf"],
    "logo": ["/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf",
             FONT_DIR + "/DejaVuSans-Bold.ttf"],
    "logo_light": ["/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf",
                   FONT_DIR + "/DejaVuSans.ttf"],
}


def font_path(kind):
    for path in FONTS[kind]:
        if os.path.exists(path):
            return path
    sys.exit("make_skins: no font for %r; install fonts-dejavu-core" % kind)


def font(kind, size):
    return ImageFont.truetype(font_path(kind), size)


# ---------------------------------------------------------------- skins

@dataclass(frozen=True)
class Skin:
    name: str
    description: str
    # case
    corner: RGB            # outside the rounded body
    case_top: RGB
    case_bottom: RGB
    case_edge: RGB
    case_light: RGB        # bevel highlight
    case_dark: RGB         # bevel shade
    brush: int             # brushed-metal streak strength
    bezel: RGB             # frame around the LCD
    bezel_light: RGB
    bezel_dark: RGB
    well: RGB              # flat recess under keys and the lamp
    well_light: RGB
    well_dark: RGB
    caption: RGB
    caption_emboss: RGB
    emboss_dy: int         # +1: highlight below (engraved), -1: shadow above
    logo: RGB
    logo_accent: RGB
    grille_hole: RGB
    # LCD
    lcd_bg: RGB
    lcd_seg: RGB
    lcd_ghost: RGB
    lcd_shade: RGB         # inner shadow at the panel's top and left edge
    glow: Optional[RGB]    # halo around lit segments (backlit look)
    # keys
    key_top: RGB
    key_bottom: RGB
    key_edge: RGB
    key_light: RGB
    key_text: RGB
    key_pressed_top: RGB
    key_pressed_bottom: RGB
    key_shadow: RGB
    # lamp
    led_off: RGB
    led_on: RGB
    led_hot: RGB
    led_ring: RGB
    led_ring_light: RGB
    # alarm status text colour written to info.txt
    info: RGB
    weekday_font: str = "cond"


DIGITAL_AGE = Skin(
    name="Digital Age",
    description="Brushed silver case, grey-green LCD; the default skin",
    corner=(40, 42, 46),
    case_top=(214, 217, 221),
    case_bottom=(163, 167, 173),
    case_edge=(74, 77, 82),
    case_light=(244, 246, 248),
    case_dark=(120, 124, 130),
    brush=7,
    bezel=(56, 59, 64),
    bezel_light=(150, 154, 160),
    bezel_dark=(26, 28, 31),
    well=(70, 73, 79),
    well_light=(236, 238, 241),
    well_dark=(40, 42, 46),
    caption=(52, 56, 62),
    caption_emboss=(236, 238, 241),
    emboss_dy=1,
    logo=(48, 52, 58),
    logo_accent=(36, 120, 92),
    grille_hole=(48, 51, 56),
    lcd_bg=(182, 194, 170),
    lcd_seg=(30, 38, 34),
    lcd_ghost=(172, 185, 160),
    lcd_shade=(128, 138, 120),
    glow=None,
    key_top=(236, 238, 241),
    key_bottom=(182, 186, 192),
    key_edge=(38, 40, 44),
    key_light=(255, 255, 255),
    key_text=(44, 48, 54),
    key_pressed_top=(150, 154, 160),
    key_pressed_bottom=(190, 194, 199),
    key_shadow=(36, 38, 42),
    led_off=(78, 16, 14),
    led_on=(255, 52, 28),
    led_hot=(255, 214, 170),
    led_ring=(30, 32, 35),
    led_ring_light=(140, 144, 150),
    info=(30, 38, 34),
)

NIGHTFALL = Skin(
    name="Blue Night",
    description="Black anodised case, blue-black LCD with cyan glow",
    corner=(4, 5, 7),
    case_top=(50, 54, 62),
    case_bottom=(22, 24, 29),
    case_edge=(2, 3, 4),
    case_light=(104, 112, 126),
    case_dark=(10, 11, 14),
    brush=5,
    bezel=(12, 13, 17),
    bezel_light=(70, 76, 88),
    bezel_dark=(0, 0, 0),
    well=(14, 15, 19),
    well_light=(78, 84, 96),
    well_dark=(0, 0, 0),
    caption=(150, 162, 178),
    caption_emboss=(4, 5, 7),
    emboss_dy=-1,
    logo=(176, 188, 204),
    logo_accent=(70, 220, 255),
    grille_hole=(6, 7, 9),
    lcd_bg=(6, 13, 28),
    lcd_seg=(120, 240, 255),
    lcd_ghost=(13, 25, 45),
    lcd_shade=(0, 3, 10),
    glow=(20, 150, 220),
    key_top=(78, 84, 96),
    key_bottom=(40, 43, 51),
    key_edge=(0, 0, 0),
    key_light=(128, 136, 152),
    key_text=(150, 230, 250),
    key_pressed_top=(14, 15, 19),
    key_pressed_bottom=(34, 37, 44),
    key_shadow=(0, 0, 0),
    led_off=(60, 30, 6),
    led_on=(255, 150, 24),
    led_hot=(255, 236, 180),
    led_ring=(6, 7, 9),
    led_ring_light=(96, 104, 118),
    info=(120, 240, 255),
)

SKINS = [DIGITAL_AGE, NIGHTFALL]


# ---------------------------------------------------------------- raster helpers

def scaled(box, k=HIDPI):
    return tuple(v * k for v in box)


# Output scale of the shape helpers: 1, or 2 while base.gif's 2x picture is drawn (sizes and coordinates stay in
# window pixels; masks, gradients and captions come out K times as large).
K = 1


def mask_of(size, draw_fn, ss=SS):
    """Coverage mask: draw_fn(draw, s) paints at s times size in white."""
    big = Image.new("L", (size[0] * ss, size[1] * ss), 0)
    draw_fn(ImageDraw.Draw(big), ss)
    return big.resize((size[0] * K, size[1] * K), Image.BOX)


def poly_mask(size, polys, ss=SS):
    def draw(d, s):
        for poly in polys:
            d.polygon([(x * s, y * s) for x, y in poly], fill=255)
    return mask_of(size, draw, ss)


def rrect_mask(size, rect, radius, ss=SS):
    def draw(d, s):
        x0, y0, x1, y1 = rect
        d.rounded_rectangle((x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), radius * s, fill=255)
    return mask_of(size, draw, ss)


def ellipse_mask(size, rect, ss=SS):
    def draw(d, s):
        x0, y0, x1, y1 = rect
        d.ellipse((x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), fill=255)
    return mask_of(size, draw, ss)


def paint(img, colour, mask):
    img.paste(colour, (0, 0), mask)


def vgradient(size, top, bottom):
    grad = Image.linear_gradient("L").resize(size, Image.BILINEAR)  # device pixels
    return ImageOps.colorize(grad, top, bottom)


def paint_gradient(img, top, bottom, mask, rect=None):
    """Vertical gradient from top to bottom across rect (window pixels; default: the image)."""
    x0, y0, x1, y1 = tuple(v * K for v in rect) if rect else (0, 0) + img.size
    grad = vgradient((max(1, x1 - x0), max(1, y1 - y0)), top, bottom)
    layer = img.copy()
    layer.paste(grad, (x0, y0))
    img.paste(layer, (0, 0), mask)


def scale_mask(mask, factor):
    return mask.point(lambda v: int(v * factor + 0.5))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def exact_mask(img, colour):
    """255 where img is exactly colour, else 0."""
    diff = ImageChops.difference(img, Image.new("RGB", img.size, colour))
    r, g, b = diff.split()
    worst = ImageChops.lighter(ImageChops.lighter(r, g), b)
    return worst.point(lambda v: 255 if v == 0 else 0)


def shear(points, slant, y_ref):
    """Lean shapes right: x moves by slant per pixel above y_ref."""
    return [(x + slant * (y_ref - y), y) for x, y in points]


# ---------------------------------------------------------------- GIF output

def palette_image(colours):
    pal = Image.new("P", (1, 1))
    flat = []
    for c in colours:
        flat.extend(c)
    flat.extend(flat[:3] * (256 - len(colours)))
    pal.putpalette(flat)
    return pal


def reduce_colours(colours, n):
    """Deterministic median-cut palette of at most n colours."""
    colours = sorted(colours)
    if len(colours) <= n:
        return colours
    strip = Image.new("RGB", (len(colours), 1))
    strip.putdata(colours)
    q = strip.quantize(n, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = q.getpalette()[: 3 * n]
    used = sorted(set(q.getdata()))
    return [tuple(pal[3 * i: 3 * i + 3]) for i in used]


def to_palette(img, transparent=None, keep=()):
    """Palette image; `transparent` gets index 0, `keep` colours stay exact.

    Pillow's own palette mapping goes through a coarse colour cache and may
    hand an exact colour a neighbouring entry, so the mapping is done here:
    listed colours by exact match, the rest by Pillow's nearest match among
    entries other than the transparent one."""
    img = img.convert("RGB")
    counts = img.getcolors(1 << 24)
    reserved = ([transparent] if transparent else []) + [c for c in keep if c != transparent]
    rest = [c for _, c in counts if c not in reserved]
    colours = reserved + reduce_colours(rest, 256 - len(reserved))
    lut = {c: i for i, c in enumerate(colours)}
    if rest:
        # index 0 stands in for itself only when it is not the transparent one
        choices = ([colours[1]] if transparent else []) + colours[1 if transparent else 0:]
        strip = Image.new("RGB", (len(rest), 1))
        strip.putdata(rest)
        near = strip.quantize(palette=palette_image(choices), dither=Image.Dither.NONE)
        for c, i in zip(rest, near.getdata()):
            lut.setdefault(c, i if i or not transparent else 1)
    p = Image.new("P", img.size)
    p.putdata([lut[c] for c in img.getdata()])
    flat = [v for c in colours for v in c]
    p.putpalette(flat + flat[:3] * (256 - len(colours)))
    return p


def save_gif(img, path, transparent=None, keep=()):
    p = to_palette(img, transparent, keep)
    if transparent:
        p.save(path, format="GIF", transparency=0, optimize=False)
        check = Image.open(path)
        idx = check.info.get("transparency")
        pal = check.getpalette()
        assert idx is not None and tuple(pal[3 * idx: 3 * idx + 3]) == tuple(transparent), path
    else:
        p.save(path, format="GIF", optimize=False)


# ---------------------------------------------------------------- seven segments

SEGMENTS = {
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
    5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}

SLANT = 0.09


@dataclass(frozen=True)
class DigitShape:
    cell: Tuple[int, int]   # picture size (2x box)
    top: float
    bottom: float
    width: float
    thick: float
    gap: float


BIG = DigitShape(cell=scaled(BIG_DIGIT_SIZE), top=5, bottom=5, width=44, thick=9.5, gap=1.6)
SMALL = DigitShape(cell=scaled(SMALL_DIGIT_SIZE), top=3.5, bottom=3.5, width=21, thick=5, gap=1.1)


def segment_polys(shape, ox=0.0, oy=0.0):
    """Polygons of the seven segments a..g of one cell placed at (ox, oy)."""
    cw, ch = shape.cell
    h = ch - shape.top - shape.bottom
    w, t, g = shape.width, shape.thick, shape.gap
    x = ox + (cw - (w + SLANT * h)) / 2
    y = oy + shape.top
    xl, xr = x + t / 2, x + w - t / 2
    yt, ym, yb = y + t / 2, y + h / 2, y + h - t / 2
    hh = t / 2

    def hseg(x1, x2, yc):
        return [(x1 + g, yc), (x1 + g + hh, yc - hh), (x2 - g - hh, yc - hh),
                (x2 - g, yc), (x2 - g - hh, yc + hh), (x1 + g + hh, yc + hh)]

    def vseg(xc, y1, y2):
        return [(xc, y1 + g), (xc + hh, y1 + g + hh), (xc + hh, y2 - g - hh),
                (xc, y2 - g), (xc - hh, y2 - g - hh), (xc - hh, y1 + g + hh)]

    segs = {
        "a": hseg(xl, xr, yt), "g": hseg(xl, xr, ym), "d": hseg(xl, xr, yb),
        "f": vseg(xl, yt, ym), "b": vseg(xr, yt, ym),
        "e": vseg(xl, ym, yb), "c": vseg(xr, ym, yb),
    }
    return {k: shear(v, SLANT, y + h) for k, v in segs.items()}


def colon_polys(box_size, ox=0.0, oy=0.0, dot=BIG.thick):
    """Two slanted square dots, as wide as the large digits' strokes."""
    w, h = box_size
    s = dot
    cx, y_ref = ox + w / 2, oy + h / 2
    polys = []
    for cy in (oy + 0.26 * h, oy + 0.74 * h):
        sq = [(cx - s / 2, cy - s / 2), (cx + s / 2, cy - s / 2),
              (cx + s / 2, cy + s / 2), (cx - s / 2, cy + s / 2)]
        polys.append(shear(sq, SLANT, y_ref))
    return polys


def lit_picture(skin, size, mask):
    """Segment colour over the LCD background, with a halo on backlit skins."""
    img = Image.new("RGB", size, skin.lcd_bg)
    if skin.glow:
        halo = mask.filter(ImageFilter.GaussianBlur(size[0] / 14.0))
        paint(img, skin.glow, scale_mask(halo, 0.7))
        paint(img, mix(skin.glow, skin.lcd_seg, 0.5), scale_mask(mask.filter(ImageFilter.GaussianBlur(1.2)), 0.9))
    paint(img, skin.lcd_seg, mask)
    return img


def text_mask(size, text, kind, cap, slant=SLANT, tracking=0.0, xscale=1.0, embolden=0):
    """Text centred in size, cap-height `cap` px, leaning like the digits.

    embolden thickens strokes by that many 1/4 px on each side, to match
    the weight of the segments without a bolder (wider) font."""
    s = 4
    f = font(kind, 10 * s)
    hb = f.getbbox("H")
    fsize = int(round(10 * s * cap * s / (hb[3] - hb[1])))
    f = font(kind, fsize)
    hb = f.getbbox("H")
    widths = [f.getlength(ch) for ch in text]
    total = sum(widths) + tracking * s * (len(text) - 1)
    big_w = int(total + 4 * cap * s)
    big_h = size[1] * s
    canvas = Image.new("L", (big_w, big_h), 0)
    d = ImageDraw.Draw(canvas)
    base_y = (big_h - cap * s) / 2 - hb[1]
    x = (big_w - total) / 2
    for ch, wd in zip(text, widths):
        d.text((x, base_y), ch, font=f, fill=255)
        x += wd + tracking * s
    if embolden:
        canvas = canvas.filter(ImageFilter.MaxFilter(2 * embolden + 1))
    new_w = int(round(big_w * xscale))
    canvas = canvas.resize((new_w, big_h), Image.LANCZOS)
    if slant:
        y_ref = (big_h + cap * s) / 2
        canvas = canvas.transform(canvas.size, Image.AFFINE,
                                  (1, slant, -slant * y_ref, 0, 1, 0), Image.BICUBIC)
    out = Image.new("L", (size[0] * s, big_h), 0)
    out.paste(canvas, ((size[0] * s - new_w) // 2, 0))
    return out.resize(size, Image.BOX)


def text_width(text, kind, cap, tracking=0.0):
    f = font(kind, 100)
    hb = f.getbbox("H")
    k = cap / (hb[3] - hb[1])
    return sum(f.getlength(ch) for ch in text) * k + tracking * (len(text) - 1)


# ---------------------------------------------------------------- LCD pictures

AMPM_CAP = 13.0


def weekday_cap_and_scale(skin):
    w, h = scaled(WEEKDAY_BOX[2:])
    cap = SMALL.cell[1] - SMALL.top - SMALL.bottom
    room = w - 6 - SLANT * cap
    widest = max(text_width(d.upper(), skin.weekday_font, cap, 1.5) for d in WEEKDAYS)
    return cap, min(1.0, room / widest)


def draw_lcd(skin):
    size = scaled(LCD_BOX[2:])
    lx, ly = LCD_BOX[:2]
    img = Image.new("RGB", size, skin.lcd_bg)

    def rel(x, y):
        return (x - lx) * HIDPI, (y - ly) * HIDPI

    ghosts = []
    for x in BIG_DIGIT_XS:
        ghosts += segment_polys(BIG, *rel(x, BIG_DIGIT_Y)).values()
    for x in SMALL_DIGIT_XS:
        ghosts += segment_polys(SMALL, *rel(x, SMALL_DIGIT_Y)).values()
    for box in DOT_BOXES:
        ghosts += colon_polys(scaled(box[2:]), *rel(*box[:2]))
    paint(img, skin.lcd_ghost, poly_mask(size, ghosts))

    for box, word in ((AM_BOX, "AM"), (PM_BOX, "PM")):
        m = text_mask(scaled(box[2:]), word, "bold", AMPM_CAP, tracking=1)
        layer = Image.new("L", size, 0)
        layer.paste(m, rel(*box[:2]))
        paint(img, skin.lcd_ghost, layer)

    # Glass set into the case: a soft shadow along the top and left edges.
    shade = Image.new("L", size, 0)
    d = ImageDraw.Draw(shade)
    for i in range(6):
        v = int(200 * (1 - i / 6) ** 1.6)
        d.line((0, i, size[0], i), fill=v)
        d.line((i, i, i, size[1]), fill=v)
    paint(img, skin.lcd_shade, shade)
    edge = Image.new("L", size, 0)
    ImageDraw.Draw(edge).rectangle((0, 0, size[0] - 1, size[1] - 1), outline=255, width=2)
    paint(img, skin.lcd_shade, edge)
    return img


def draw_digit(skin, shape, n):
    polys = segment_polys(shape)
    mask = poly_mask(shape.cell, [polys[s] for s in SEGMENTS[n]])
    return lit_picture(skin, shape.cell, mask)


def draw_colon(skin):
    size = scaled(DOT_BOXES[0][2:])
    return lit_picture(skin, size, poly_mask(size, colon_polys(size)))


def draw_ampm(skin, word):
    size = scaled(AM_BOX[2:])
    return lit_picture(skin, size, text_mask(size, word, "bold", AMPM_CAP, tracking=1))


def draw_weekday(skin, day, cap, xscale):
    size = scaled(WEEKDAY_BOX[2:])
    m = text_mask(size, day.upper(), skin.weekday_font, cap, tracking=1.5, xscale=xscale,
                  embolden=2)
    return lit_picture(skin, size, m)


# ---------------------------------------------------------------- keys and lamp

def draw_key(skin, box, pressed, label=None):
    """A caption-less (or labelled) key sitting in a flat recess."""
    w, h = size = scaled(box[2:])
    img = Image.new("RGB", size, skin.well)
    r = min(8, h / 3)
    dy = 2 if pressed else 0
    body = (2, 1 + dy, w - 2, h - 4 + dy)
    if not pressed:
        paint(img, skin.key_shadow, scale_mask(rrect_mask(size, (2, 3, w - 2, h), r), 0.8))
    paint(img, skin.key_edge, rrect_mask(size, body, r))
    face = (body[0] + 2, body[1] + 2, body[2] - 2, body[3] - 2)
    face_mask = rrect_mask(size, face, r - 2)
    if pressed:
        paint_gradient(img, skin.key_pressed_top, skin.key_pressed_bottom, face_mask, face)
        # inset shadow along the top and left inner edge
        inner = rrect_mask(size, (face[0] + 2, face[1] + 3, face[2] + 2, face[3] + 3), r - 2)
        shadow = ImageChops.subtract(face_mask, inner)
        paint(img, skin.key_edge, scale_mask(shadow, 0.55))
    else:
        paint_gradient(img, skin.key_top, skin.key_bottom, face_mask, face)
        inner = rrect_mask(size, (face[0], face[1] + 2, face[2], face[3] + 2), r - 2)
        light = ImageChops.subtract(face_mask, inner)
        paint(img, skin.key_light, scale_mask(light, 0.7))
    if label:
        cap = 12
        m = text_mask(size, label, "bold", cap, slant=0, tracking=1.5)
        shift = Image.new("L", size, 0)
        shift.paste(m, (2 if pressed else 0, dy - 1))
        colour = mix(skin.key_text, skin.key_pressed_top, 0.25) if pressed else skin.key_text
        paint(img, colour, shift)
    return img


def draw_lamp(skin, lit):
    w, h = size = scaled(LAMP_BOX[2:])
    img = Image.new("RGB", size, skin.well)
    paint_gradient(img, skin.led_ring_light, skin.led_ring, ellipse_mask(size, (1, 1, w - 1, h - 1)))
    paint(img, skin.led_ring, ellipse_mask(size, (4, 4, w - 4, h - 4)))
    lens = (6, 6, w - 6, h - 6)
    lens_mask = ellipse_mask(size, lens)
    if lit:
        paint(img, skin.led_on, lens_mask)
        hot = ellipse_mask(size, (11, 11, w - 11, h - 11)).filter(ImageFilter.GaussianBlur(4))
        paint(img, skin.led_hot, ImageChops.multiply(hot, lens_mask))
        glow = ellipse_mask(size, (3, 3, w - 3, h - 3)).filter(ImageFilter.GaussianBlur(2))
        ring_glow = ImageChops.subtract(glow, lens_mask)
        paint(img, skin.led_on, scale_mask(ring_glow, 0.45))
    else:
        paint_gradient(img, mix(skin.led_off, (0, 0, 0), 0.5), skin.led_off, lens_mask, lens)
    glint = ellipse_mask(size, (10, 8, 19, 15)).filter(ImageFilter.GaussianBlur(1.2))
    paint(img, (255, 255, 255), scale_mask(ImageChops.multiply(glint, lens_mask), 0.75 if lit else 0.35))
    return img


# ---------------------------------------------------------------- case (base.gif)

def grow(box, n):
    x, y, w, h = box
    return (x - n, y - n, x + w + n, y + h + n)


def brushed(size, strength, seed):
    """Horizontal hairline streaks, centred on 128."""
    rnd = random.Random(seed)
    cols = 48
    data = bytes(rnd.randrange(256) for _ in range(cols * size[1]))
    noise = Image.frombytes("L", (cols, size[1]), data).resize(size, Image.BICUBIC)
    return noise.point(lambda v: int(128 + (v - 128) * strength / 128))


def inset_frame(img, rect, radius, light, dark, width=1):
    """Recess edge: shade above-left, light below-right, 1x pixels."""
    size = (img.size[0] // K, img.size[1] // K)
    x0, y0, x1, y1 = rect
    outer = rrect_mask(size, (x0 - width, y0 - width, x1 + width, y1 + width), radius + width, ss=4)
    hole = rrect_mask(size, rect, radius, ss=4)
    ring = ImageChops.subtract(outer, hole)
    upper = rrect_mask(size, (x0 - width, y0 - width, x1, y1), radius + width, ss=4)
    paint(img, light, ring)
    paint(img, dark, ImageChops.multiply(ring, upper))


def caption(img, d, cx, y, text, skin, size=8, tracking=1.0, kind="bold"):
    f = font(kind, size * K)
    widths = [f.getlength(ch) for ch in text]
    total = sum(widths) + tracking * K * (len(text) - 1)
    for colour, dy in ((skin.caption_emboss, skin.emboss_dy), (skin.caption, 0)):
        x = cx * K - total / 2
        for ch, wd in zip(text, widths):
            d.text((round(x), (y + dy) * K), ch, font=f, fill=colour)
            x += wd + tracking * K


def draw_base(skin, k=1):
    """The case at window size, or at k times it (k=2: base@2x.gif), drawn afresh at that size."""
    global K
    K = k
    try:
        return draw_base_at_k(skin)
    finally:
        K = 1


def draw_base_at_k(skin):
    W, H = WINDOW
    device = (W * K, H * K)
    img = Image.new("RGB", device, skin.corner)
    body = rrect_mask(WINDOW, (0, 0, W, H), 12)
    paint(img, skin.case_edge, body)
    face_rect = (2, 2, W - 2, H - 2)
    face = rrect_mask(WINDOW, face_rect, 10)
    metal = vgradient(device, skin.case_top, skin.case_bottom)
    streaks = brushed(device, skin.brush, 7).convert("RGB")
    metal = ImageChops.add(metal, streaks, 1.0, -128)
    img.paste(metal, (0, 0), face)
    # bevel: light rim top-left, shade bottom-right
    rim = ImageChops.subtract(face, rrect_mask(WINDOW, (3, 3, W - 3, H - 3), 9))
    lower = ImageChops.subtract(face, rrect_mask(WINDOW, (2, 2, W - 2, H - 3), 10))
    paint(img, skin.case_light, scale_mask(rim, 0.8))
    paint(img, skin.case_dark, lower)

    # LCD bezel: a raised frame with the glass sunk into it
    bezel = grow(LCD_BOX, 9)
    bmask = rrect_mask(WINDOW, bezel, 7)
    paint(img, skin.case_dark, scale_mask(rrect_mask(WINDOW, (bezel[0], bezel[1] + 2, bezel[2] + 1, bezel[3] + 2), 7), 0.6))
    paint_gradient(img, mix(skin.bezel, skin.bezel_light, 0.25), skin.bezel, bmask, bezel)
    rim = ImageChops.subtract(bmask, rrect_mask(WINDOW, (bezel[0], bezel[1] + 1, bezel[2], bezel[3] + 1), 7))
    paint(img, skin.bezel_light, rim)
    inset_frame(img, grow(LCD_BOX, 0), 0, skin.bezel_light, skin.bezel_dark, width=2)

    # flat recesses under the keys and the lamp; the key pictures blend into these
    wells = [((35, 26, 115, 57), 6), (grow(OPTIONS_BOX, 3), 5), (grow(EXIT_BOX, 3), 5)]
    wells += [(grow(b, 3), 4) for b in SMALL_KEY_BOXES]
    for rect, r in wells:
        inset_frame(img, rect, r, skin.well_light, skin.well_dark)
        paint(img, skin.well, rrect_mask(WINDOW, rect, r, ss=4))

    d = ImageDraw.Draw(img)
    for box, text in zip(SMALL_KEY_BOXES, SMALL_KEY_CAPTIONS):
        caption(img, d, box[0] + box[2] / 2, box[1] + box[3] + 5, text, skin)
    caption(img, d, OPTIONS_BOX[0] + OPTIONS_BOX[2] / 2, 180, "OPTIONS", skin)
    caption(img, d, EXIT_BOX[0] + EXIT_BOX[2] / 2, 195, "EXIT", skin)

    # speaker grille for the talking clock
    holes = []
    for row in range(9):
        for col in range(11):
            cx = 32 + col * 7 + (3.5 if row % 2 else 0)
            cy = 74 + row * 7
            if col == 10 and row % 2:
                continue
            holes.append((cx, cy))
    hole_mask = mask_of(WINDOW, lambda dr, s: [dr.ellipse(((x - 1.7) * s, (y - 1.7) * s, (x + 1.7) * s, (y + 1.7) * s), fill=255) for x, y in holes], ss=4)
    lip = mask_of(WINDOW, lambda dr, s: [dr.ellipse(((x - 1.7) * s, (y - 1.0) * s, (x + 1.7) * s, (y + 2.4) * s), fill=255) for x, y in holes], ss=4)
    paint(img, skin.case_light if skin.emboss_dy > 0 else skin.well_light, scale_mask(lip, 0.6))
    paint(img, skin.grille_hole, hole_mask)

    # logotype under the LCD
    logo_font = font("logo", 20 * K)
    text = "Tempolite"
    tw = logo_font.getlength(text)
    x = (LCD_BOX[0] + LCD_BOX[2] / 2) * K - tw / 2
    y = 196 * K
    d.text((x, y + skin.emboss_dy * K), text, font=logo_font, fill=skin.caption_emboss)
    d.text((x, y), text, font=logo_font, fill=skin.logo)
    small = font("logo_light", 8 * K)
    tag = "DIGITAL  LCD  CLOCK"
    tag_w = sum(small.getlength(c) + 1.2 * K for c in tag)
    tx = (LCD_BOX[0] + LCD_BOX[2] / 2) * K - tag_w / 2
    for c in tag:
        d.text((round(tx), 222 * K), c, font=small, fill=skin.caption)
        tx += small.getlength(c) + 1.2 * K
    for row in range(K):  # one window pixel thick
        accent_y = 219 * K + row
        d.line((x, accent_y, x + tw, accent_y), fill=skin.logo_accent)

    # screws in the corners
    for sx, sy in ((12, 12), (W - 13, 12), (12, H - 13), (W - 13, H - 13)):
        m = ellipse_mask(WINDOW, (sx - 4, sy - 4, sx + 5, sy + 5), ss=4)
        paint_gradient(img, skin.case_light, skin.case_dark, m, (sx - 4, sy - 4, sx + 5, sy + 5))
        ring = ImageChops.subtract(m, ellipse_mask(WINDOW, (sx - 3, sy - 3, sx + 4, sy + 4), ss=4))
        paint(img, skin.case_edge, scale_mask(ring, 0.6))
        slot = mask_of(WINDOW, lambda dr, s: dr.line(((sx - 2.3) * s, (sy + 2.8) * s, (sx + 3.3) * s, (sy - 1.8) * s), fill=255, width=int(1.3 * s)), ss=4)
        paint(img, skin.case_edge, slot)
    return img


# ---------------------------------------------------------------- writing a skin

def two_x(name):
    """The 2x picture's name, which the clock uses above a device pixel ratio of 1: "0.gif" -> "0@2x.gif"."""
    stem, ext = os.path.splitext(name)
    return stem + "@2x" + ext


def write_skin(skin, out_dir):
    folder = os.path.join(out_dir, skin.name)
    os.makedirs(folder, exist_ok=True)
    wanted = set(SKIN_FILES) | {two_x(n) for n in SKIN_FILES} | {"info.txt"}
    for stale in os.listdir(folder):
        if stale not in wanted:
            os.remove(os.path.join(folder, stale))

    def put(name, img, transparent=None):
        save_gif(img, os.path.join(folder, name), transparent, keep=(skin.well, skin.lcd_bg))
        # Stretched pictures are drawn at HIDPI times their box, which is what a 200 % screen shows 1:1: the
        # same drawing is their 2x picture. base.gif is drawn again at twice the window's size below.
        if name != "base.gif" and "@2x" not in name and HIDPI == 2:
            save_gif(img, os.path.join(folder, two_x(name)), transparent, keep=(skin.well, skin.lcd_bg))

    put("base.gif", draw_base(skin))
    put(two_x("base.gif"), draw_base(skin, 2))
    put("lcd.gif", draw_lcd(skin))
    for n in range(10):
        put("%d.gif" % n, draw_digit(skin, BIG, n), skin.lcd_bg)
        put("%ds.gif" % n, draw_digit(skin, SMALL, n), skin.lcd_bg)
    put("dot.gif", draw_colon(skin), skin.lcd_bg)
    put("am.gif", draw_ampm(skin, "AM"), skin.lcd_bg)
    put("pm.gif", draw_ampm(skin, "PM"), skin.lcd_bg)
    cap, xscale = weekday_cap_and_scale(skin)
    for day in WEEKDAYS:
        put(day + ".gif", draw_weekday(skin, day, cap, xscale), skin.lcd_bg)
    put("alarmon.gif", draw_lamp(skin, True), skin.well)
    put("alarmoff.gif", draw_lamp(skin, False), skin.well)
    put("alarmbutton.gif", draw_key(skin, ALARM_KEY_BOX, False, "ALARM"), skin.well)
    put("alarmbuttonp.gif", draw_key(skin, ALARM_KEY_BOX, True, "ALARM"), skin.well)
    put("OptionButton.gif", draw_key(skin, OPTIONS_BOX, False), skin.well)
    put("OptionButtonp.gif", draw_key(skin, OPTIONS_BOX, True), skin.well)
    put("but.gif", draw_key(skin, SMALL_KEY_BOXES[0], False), skin.well)
    put("butp.gif", draw_key(skin, SMALL_KEY_BOXES[0], True), skin.well)
    with open(os.path.join(folder, "info.txt"), "w", newline="") as f:
        f.write("%03d %03d %03d %s\r\n" % (skin.info + (skin.description,)))
    return folder


# ---------------------------------------------------------------- splash and icon

SPLASH_BG = (0, 50, 101)


def draw_splash():
    k = 4
    W, H = 145, 47
    big = Image.new("RGB", (W * k, H * k), SPLASH_BG)
    f = font("logo", 26 * k)
    text = "Tempolite"
    bbox = f.getbbox(text)
    tw = bbox[2] - bbox[0]
    x = (W * k - tw) / 2 - bbox[0]
    y = 6 * k - bbox[1]
    m = Image.new("L", big.size, 0)
    ImageDraw.Draw(m).text((x, y), text, font=f, fill=255)
    m = m.transform(m.size, Image.AFFINE, (1, 0.12, -0.12 * 30 * k, 0, 1, 0), Image.BICUBIC)
    glow = m.filter(ImageFilter.GaussianBlur(5 * k))
    paint(big, (40, 150, 230), scale_mask(glow, 0.55))
    shadow = Image.new("L", big.size, 0)
    shadow.paste(m, (k, k))
    paint(big, (0, 20, 48), shadow)
    grad = vgradient(big.size, (255, 255, 255), (150, 215, 255))
    big.paste(grad, (0, 0), m)
    # a row of little LCD segments as an underline
    d = ImageDraw.Draw(big)
    sy = 37 * k
    x0 = (W * k - tw) / 2
    n = 13
    seg_w = tw / n
    for i in range(n):
        sx = x0 + i * seg_w
        pts = [(sx + 1.2 * k, sy), (sx + seg_w - 1.2 * k, sy), (sx + seg_w - 2.2 * k, sy + 1.6 * k), (sx + 0.2 * k, sy + 1.6 * k)]
        d.polygon(pts, fill=(90, 230, 255) if i % 4 != 3 else (40, 120, 190))
    img = big.resize((W, H), Image.LANCZOS)
    return img


def draw_icon(px):
    """A tiny Digital Age clock: silver body, grey-green LCD reading 12:30."""
    k = SS
    size = (px * k, px * k)
    u = px * k / 64.0   # design units are 1/64 of the icon
    img = Image.new("RGBA", size, (0, 0, 0, 0))

    def rr(rect, r):
        m = Image.new("L", size, 0)
        ImageDraw.Draw(m).rounded_rectangle([v * u for v in rect], r * u, fill=255)
        return m

    shadow = rr((2, 12, 63, 60), 8).filter(ImageFilter.GaussianBlur(2 * u))
    img.paste((0, 0, 0, 100), (0, 0), shadow)
    body_mask = rr((1, 9, 63, 57), 8)
    rgb = vgradient(size, (240, 242, 246), (132, 137, 145))
    img.paste(rgb, (0, 0), body_mask)
    edge = ImageChops.subtract(body_mask, rr((2.4, 10.4, 61.6, 55.6), 7))
    img.paste((56, 58, 64, 255), (0, 0), edge)
    img.paste((44, 46, 51, 255), (0, 0), rr((4, 15, 60, 51), 4))
    img.paste((182, 194, 170, 255), (0, 0), rr((6.5, 17.5, 57.5, 48.5), 2))
    digit = DigitShape(cell=(11.5, 26), top=2.5, bottom=2.5, width=9.4, thick=2.8, gap=0.3)
    polys = []
    for i, n in enumerate((1, 2, 3, 0)):
        ox = 7.2 + i * 11.5 + (3.6 if i >= 2 else 0)
        segs = segment_polys(digit, ox, 19.5)
        polys += [segs[s] for s in SEGMENTS[n]]
    polys += colon_polys((3.6, 12), 30.2, 26.5, dot=2.6)
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    for p in polys:
        d.polygon([(x * u, y * u) for x, y in p], fill=255)
    img.paste((30, 38, 34, 255), (0, 0), m)
    # the alarm lamp, lit, on the top edge
    img.paste((255, 60, 30, 255), (0, 0), rr((47, 11.6, 56, 14.2), 1.3))
    return img.resize((px, px), Image.LANCZOS)


def icon_gif(img):
    """GIF has one-bit alpha: keep mostly-opaque pixels, drop the rest."""
    rgb = Image.new("RGB", img.size, (0, 0, 0))
    rgb.paste(img.convert("RGB"), (0, 0))
    alpha = img.getchannel("A")
    key = (255, 0, 255)
    rgb.paste(key, (0, 0), alpha.point(lambda v: 255 if v < 128 else 0))
    return rgb, key


def write_extras(data_dir):
    os.makedirs(data_dir, exist_ok=True)
    save_gif(draw_splash(), os.path.join(data_dir, "splash.gif"), keep=(SPLASH_BG,))
    draw_icon(64).save(os.path.join(data_dir, "icon.png"), optimize=True)
    rgb, key = icon_gif(draw_icon(32))
    save_gif(rgb, os.path.join(data_dir, "icon.gif"), key)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(REPO, "data", "Skins"),
                    help="folder that receives one sub-folder per skin (default: data/Skins)")
    ap.add_argument("--data", default=os.path.join(REPO, "data"),
                    help="folder for splash.gif, icon.png and icon.gif (default: data)")
    ap.add_argument("--skin", action="append", metavar="NAME",
                    help="write only this skin (repeatable); splash and icon are then skipped")
    args = ap.parse_args(argv)
    names = {s.name: s for s in SKINS}
    chosen = SKINS
    if args.skin:
        unknown = [n for n in args.skin if n not in names]
        if unknown:
            ap.error("unknown skin %s; known: %s" % (", ".join(unknown), ", ".join(names)))
        chosen = [names[n] for n in args.skin]
    for skin in chosen:
        print("wrote", write_skin(skin, args.out))
    if not args.skin:
        write_extras(args.data)
        print("wrote splash.gif, icon.png, icon.gif in", args.data)


if __name__ == "__main__":
    main()
