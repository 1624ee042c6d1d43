#!/usr/bin/env python3
"""Draws the Lumivue Effects Pack installer pictures with the standard library only.

Writes setup.bmp (584x289), top.bmp (600x60), use.bmp (184x125) and main.ico
(16/32/48, 32-bit with alpha) next to this script.  All artwork, including the
lettering, is drawn here: shapes are convex polygons rasterised into a 4x4
supersampled coverage mask and averaged down, so every edge is anti-aliased.
"""
import math
import os
import struct

SS = 4  # supersampling factor per axis (16 coverage samples per pixel)
HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------- image & colour
class Image:
    """Float RGB(A) pixel planes; floats avoid rounding drift while layering."""

    def __init__(self, w, h, alpha=False):
        self.w, self.h = w, h
        n = w * h
        self.r, self.g, self.b = [0.0] * n, [0.0] * n, [0.0] * n
        self.a = [0.0] * n if alpha else None


def mix(c1, c2, t):
    return tuple(p + (q - p) * t for p, q in zip(c1, c2))


def ramp(stops, t):
    """Colour at t along [(t, rgb), ...]; smoothstep between stops hides seams."""
    t = min(1.0, max(0.0, t))
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0) if t1 > t0 else 0.0
            return mix(c0, c1, u * u * (3 - 2 * u))
    return stops[-1][1]


def fill(img, func):
    """Sets every pixel to func(x, y) evaluated at the pixel centre."""
    i = 0
    for y in range(img.h):
        for x in range(img.w):
            img.r[i], img.g[i], img.b[i] = func(x + 0.5, y + 0.5)
            i += 1


def blend(img, i, col, a):
    """Source-over blend of an opaque colour with coverage a at pixel index i."""
    if img.a is None:
        img.r[i] += (col[0] - img.r[i]) * a
        img.g[i] += (col[1] - img.g[i]) * a
        img.b[i] += (col[2] - img.b[i]) * a
        return
    da = img.a[i]
    na = a + da * (1 - a)
    if na <= 0:
        return
    k = da * (1 - a)
    img.r[i] = (col[0] * a + img.r[i] * k) / na
    img.g[i] = (col[1] * a + img.g[i] * k) / na
    img.b[i] = (col[2] * a + img.b[i] * k) / na
    img.a[i] = na


def glow(img, cx, cy, radius, col, strength):
    """Soft gaussian light; analytic, so it needs no supersampling."""
    reach = radius * 2.3
    for y in range(max(0, int(cy - reach)), min(img.h, int(cy + reach) + 1)):
        dy = (y + 0.5 - cy) ** 2
        for x in range(max(0, int(cx - reach)), min(img.w, int(cx + reach) + 1)):
            d2 = (dy + (x + 0.5 - cx) ** 2) / (radius * radius)
            if d2 < 5.3:
                blend(img, y * img.w + x, col, strength * math.exp(-d2))


# ---------------------------------------------------------------- coverage mask
class Mask:
    """Binary mask at SS x SS resolution; shapes are unioned (or erased) into it."""

    def __init__(self, w, h):
        self.sw, self.sh = w * SS, h * SS
        self.rows = [bytearray(self.sw) for _ in range(self.sh)]
        self.box = [self.sw, self.sh, 0, 0]  # dirty area, so painting stays fast

    def poly(self, pts, on=True):
        """Scanline-fills a convex polygon given in pixel coordinates."""
        p = [(x * SS, y * SS) for x, y in pts]
        edges = list(zip(p, p[1:] + p[:1]))
        top = max(0, math.floor(min(q[1] for q in p)))
        bot = min(self.sh, math.ceil(max(q[1] for q in p)))
        ink = b"\x01" if on else b"\x00"
        for sy in range(top, bot):
            yc = sy + 0.5
            xs = [x0 + (yc - y0) * (x1 - x0) / (y1 - y0)
                  for (x0, y0), (x1, y1) in edges if (y0 <= yc < y1) or (y1 <= yc < y0)]
            if not xs:
                continue
            a = max(0, math.ceil(min(xs) - 0.5))
            b = min(self.sw, math.floor(max(xs) - 0.5) + 1)
            if b > a:
                self.rows[sy][a:b] = ink * (b - a)
                if on:
                    bx = self.box
                    bx[0], bx[1] = min(bx[0], a), min(bx[1], sy)
                    bx[2], bx[3] = max(bx[2], b), max(bx[3], sy + 1)

    def clip(self, other):
        """Keeps only samples also set in other (big-int AND is fast in CPython)."""
        for sy in range(self.box[1], self.box[3]):
            v = int.from_bytes(self.rows[sy], "little") & int.from_bytes(other.rows[sy], "little")
            self.rows[sy] = bytearray(v.to_bytes(self.sw, "little"))


def paint(img, mask, col, opacity=1.0):
    """Averages the mask down to pixel coverage and blends col in.
    col and opacity may be functions of (x, y) for gradients and fades."""
    x0, y0, x1, y1 = mask.box
    if x1 <= x0:
        return
    px0, px1 = x0 // SS, min(img.w, -(-x1 // SS))
    py0, py1 = y0 // SS, min(img.h, -(-y1 // SS))
    a, b = px0 * SS, px1 * SS
    for py in range(py0, py1):
        sub = mask.rows[py * SS:(py + 1) * SS]
        if all(r.find(1, a, b) < 0 for r in sub):
            continue
        cols = list(map(sum, zip(*(r[a:b] for r in sub))))
        for k in range(px1 - px0):
            c = sum(cols[k * SS:(k + 1) * SS])
            if c:
                x, cx, cy = px0 + k, px0 + k + 0.5, py + 0.5
                cc = col(cx, cy) if callable(col) else col
                op = opacity(cx, cy) if callable(opacity) else opacity
                blend(img, py * img.w + x, cc, op * c / (SS * SS))


def shape(img, draw, col, opacity=1.0, clip=None):
    """Convenience: run draw(mask) on a fresh mask, optionally clip, then paint."""
    m = Mask(img.w, img.h)
    draw(m)
    if clip is not None:
        m.clip(clip)
    paint(img, m, col, opacity)
    return m


# ---------------------------------------------------------------- geometry
def arc(cx, cy, rx, ry, a0, a1, n=None):
    """Points along an elliptical arc, angles in degrees, end point included."""
    n = n or max(3, int(abs(a1 - a0) / 10))
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def rrect(x0, y0, x1, y1, r, xf=None):
    """Rounded rectangle outline; xf maps points (used for rotation)."""
    pts = []
    for cx, cy, a in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0),
                      (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        pts += arc(cx, cy, r, r, a, a + 90, 8)
    return [xf(p) for p in pts] if xf else pts


def rotor(cx, cy, deg):
    """Maps local (u, v) around the origin to the image, rotated by deg."""
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return lambda p: (cx + p[0] * c - p[1] * s, cy + p[0] * s + p[1] * c)


def circle(cx, cy, r):
    return arc(cx, cy, r, r, 0, 360, max(12, int(r * 4)))


def capsule(p, q, r):
    """Segment with round caps: a convex polygon, so strokes join smoothly."""
    ang = math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))
    n = max(4, min(16, int(r * 3)))
    return arc(q[0], q[1], r, r, ang - 90, ang + 90, n) + arc(p[0], p[1], r, r, ang + 90, ang + 270, n)


def stroke(mask, pts, width):
    if len(pts) == 1:
        mask.poly(circle(pts[0][0], pts[0][1], width * 0.55))
    for p, q in zip(pts, pts[1:]):
        mask.poly(capsule(p, q, width / 2))


def ring(mask, x0, y0, x1, y1, r, width, xf=None):
    """Outline of a rounded rectangle: outer shape minus the inset one."""
    mask.poly(rrect(x0, y0, x1, y1, r, xf))
    mask.poly(rrect(x0 + width, y0 + width, x1 - width, y1 - width, max(0.5, r - width), xf), on=False)


def sparkle(mask, cx, cy, size, thin=0.2):
    """Four-pointed star from two slim diamonds."""
    t = size * thin
    mask.poly([(cx, cy - size), (cx + t, cy), (cx, cy + size), (cx - t, cy)])
    mask.poly([(cx - size, cy), (cx, cy - t), (cx + size, cy), (cx, cy + t)])


# ---------------------------------------------------------------- stroke font
# Skeleton glyphs on a grid: baseline 0, x-height 7, cap height 10, y up.
# Each glyph is (width, [polyline, ...]); a one-point polyline is a dot.
def _glyphs():
    A = arc
    return {
        " ": (2.6, []),
        "E": (5.5, [[(5.5, 10), (0, 10), (0, 0), (5.5, 0)], [(0, 5.1), (4.8, 5.1)]]),
        "L": (5.3, [[(0, 10), (0, 0), (5.3, 0)]]),
        "P": (5.9, [[(0, 0), (0, 10), (3, 10)] + A(3, 7.35, 2.9, 2.65, 90, -90) + [(0, 4.7)]]),
        "S": (5.8, [A(2.9, 7.55, 2.7, 2.45, 30, 270) + A(2.9, 2.55, 2.9, 2.55, 90, -150)]),
        "V": (7.0, [[(0, 10), (3.5, 0), (7, 10)]]),
        "a": (6.0, [A(3, 3.5, 3, 3.5, 0, 360, 36), [(6, 7), (6, 0)]]),
        "c": (5.6, [A(3.1, 3.5, 3.1, 3.5, 42, 318)]),
        "d": (6.0, [A(3, 3.5, 3, 3.5, 0, 360, 36), [(6, 10.5), (6, 0)]]),
        "e": (6.0, [[(0.2, 3.5), (6, 3.5)] + A(3, 3.5, 3, 3.5, 0, 318)]),
        "f": (3.6, [[(1.2, 0), (1.2, 8.1)] + A(3.4, 8.1, 2.2, 2.4, 180, 55), [(0, 7), (3.6, 7)]]),
        "i": (0.0, [[(0, 0), (0, 7)], [(0, 9.5)]]),
        "k": (5.0, [[(0, 0), (0, 10.5)], [(5, 7), (0, 2.5)], [(1.9, 4.2), (5.2, 0)]]),
        "l": (0.0, [[(0, 0), (0, 10.5)]]),
        "m": (8.4, [[(0, 0), (0, 7)], [(0, 4.6)] + A(2.1, 4.6, 2.1, 2.4, 180, 0) + [(4.2, 0)],
                    [(4.2, 4.6)] + A(6.3, 4.6, 2.1, 2.4, 180, 0) + [(8.4, 0)]]),
        "n": (5.4, [[(0, 0), (0, 7)], [(0, 4.3)] + A(2.7, 4.3, 2.7, 2.7, 180, 0) + [(5.4, 0)]]),
        "o": (6.4, [A(3.2, 3.5, 3.2, 3.5, 0, 360, 36)]),
        "r": (3.6, [[(0, 0), (0, 7)], [(0, 3.8)] + A(3.2, 3.8, 3.2, 3.2, 180, 78)]),
        "s": (5.0, [A(2.5, 5.25, 2.4, 1.75, 30, 270) + A(2.5, 1.75, 2.6, 1.75, 90, -150)]),
        "t": (3.8, [[(1.3, 10), (1.3, 1.8)] + A(3.3, 1.8, 2.0, 1.8, 180, 300), [(0, 7), (3.8, 7)]]),
        "u": (5.4, [[(0, 7), (0, 2.7)] + A(2.7, 2.7, 2.7, 2.7, 180, 360), [(5.4, 7), (5.4, 0)]]),
        "v": (5.6, [[(0, 7), (2.8, 0), (5.6, 7)]]),
        "x": (5.4, [[(0, 7), (5.4, 0)], [(0, 0), (5.4, 7)]]),
        "y": (5.8, [[(0, 7), (2.9, 0)], [(5.8, 7), (1.6, -3.2)]]),
    }


GLYPHS = _glyphs()
GAP = 1.9  # skeleton gap between letters, in grid units
KERN = {("L", "u"): -1.0, ("V", "a"): -1.3, ("P", "a"): -0.6, ("f", "f"): -0.5,
        ("f", "e"): -0.3, ("r", "a"): -0.4, ("r", "i"): -0.2, ("t", "r"): -0.2}


def _advances(text, size, weight, track):
    k = size / 10.0
    out = []
    for i, ch in enumerate(text):
        kern = KERN.get((ch, text[i + 1]), 0) if i + 1 < len(text) else 0
        out.append((GLYPHS[ch][0] + GAP + kern) * k + weight + track)
    return out


def text_width(text, size, weight, track=0.0):
    """Ink width: skeleton extent plus the stroke weight."""
    return sum(_advances(text, size, weight, track)) - GAP * size / 10.0 - track


def draw_text(mask, text, x, base, size, weight, track=0.0):
    """Draws text with its ink starting at x; size is the cap height in px."""
    k = size / 10.0
    pen = x + weight / 2
    for ch, adv in zip(text, _advances(text, size, weight, track)):
        for line in GLYPHS[ch][1]:
            stroke(mask, [(pen + gx * k, base - gy * k) for gx, gy in line], weight)
        pen += adv
    return pen


# ---------------------------------------------------------------- file writers
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def _q(v, x, y):
    """Ordered dither to 8 bits: keeps the long gradients free of banding."""
    return max(0, min(255, int(v + BAYER[y & 3][x & 3] / 16.0)))


def save_bmp(img, name):
    w, h = img.w, img.h
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):  # bottom-up rows
        for x in range(w):
            i = y * w + x
            data += bytes((_q(img.b[i], x, y), _q(img.g[i], x, y), _q(img.r[i], x, y)))
        data += b"\0" * (stride - w * 3)
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(head + info + data)


def save_ico(images, name):
    """ICO with one 32-bit BGRA DIB (plus 1-bit AND mask) per size."""
    blobs = []
    for img in images:
        w, h = img.w, img.h
        xor, andm = bytearray(), bytearray()
        mstride = ((w + 31) // 32) * 4
        for y in range(h - 1, -1, -1):
            bits = bytearray(mstride)
            for x in range(w):
                i = y * w + x
                al = int(round(img.a[i] * 255))
                xor += bytes((_q(img.b[i], x, y), _q(img.g[i], x, y), _q(img.r[i], x, y), al))
                if al == 0:
                    bits[x >> 3] |= 0x80 >> (x & 7)
            andm += bits
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(andm), 0, 0, 0, 0)
        blobs.append((w, h, info + xor + andm))
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for w, h, blob in blobs:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out + b"".join(blob for _, _, blob in blobs))


# ---------------------------------------------------------------- pictures
WHITE = (255, 255, 255)
NIGHT = [(0.0, (8, 12, 38)), (0.45, (22, 27, 86)), (0.78, (38, 46, 136)), (1.0, (66, 84, 186))]


def slide_frame(img, cx, cy, w, h, deg, edge_op, fill_op):
    """A translucent slide outline, rotated; returns the local->image mapping."""
    xf = rotor(cx, cy, deg)
    shape(img, lambda m: m.poly(rrect(-w / 2, -h / 2, w / 2, h / 2, 7, xf)), WHITE, fill_op)
    shape(img, lambda m: ring(m, -w / 2, -h / 2, w / 2, h / 2, 7, 1.6, xf), WHITE, edge_op)
    return xf


def make_setup():
    img = Image(584, 289)
    fill(img, lambda x, y: ramp(NIGHT, 0.6 * x / 584 + 0.4 * (1 - y / 289)))
    glow(img, 475, 120, 120, (96, 128, 250), 0.32)
    glow(img, 575, 15, 90, (150, 110, 250), 0.25)
    glow(img, 160, 95, 150, (50, 60, 170), 0.18)

    # Two faint swooshes sweeping up behind the slides (kept right of x ~410).
    for off, op in ((0, 0.16), (14, 0.09)):
        pts = arc(655 + off, 330, 245, 262, 180, 262, 40)
        shape(img, lambda m, p=pts: stroke(m, p, 1.6), (190, 205, 255), op)

    # Stack of slides, back to front; the front one carries a little picture.
    slide_frame(img, 524, 84, 116, 76, -11, 0.22, 0.04)
    slide_frame(img, 506, 122, 124, 82, -4, 0.36, 0.06)
    w, h = 144, 92
    xf = slide_frame(img, 500, 170, w, h, 4, 0.75, 0.07)
    iw, ih = w / 2 - 6, h / 2 - 6
    inner = shape(img, lambda m: m.poly(rrect(-iw, -ih, iw, ih, 4, xf)),
                  lambda x, y: mix((120, 150, 255), (200, 150, 250), (y - 120) / 100), 0.28)
    shape(img, lambda m: m.poly([xf(p) for p in circle(36, -14, 10)]), (255, 222, 170), 0.85)
    glow(img, *xf((36, -14)), 18, (255, 210, 170), 0.18)
    for tri, op in (([(-iw - 4, ih), (-28, -8), (18, ih)], 0.45), ([(-12, ih), (26, 6), (iw + 4, ih)], 0.32)):
        shape(img, lambda m, t=tri: m.poly([xf(p) for p in t]), (190, 205, 255), op, clip=inner)

    # Motion streaks: the front slide has just swept in from the left.
    for y, x0, x1 in ((142, 372, 418), (157, 350, 416), (172, 380, 418), (187, 362, 415)):
        shape(img, lambda m, y=y, a=x0, b=x1: stroke(m, [(a, y), (b, y)], 2.2), WHITE,
              lambda x, _y, a=x0, b=x1: 0.45 * (x - a) / (b - a))

    for cx, cy, s in ((568, 132, 11), (452, 52, 5), (566, 248, 5), (420, 238, 3.5)):
        glow(img, cx, cy, s * 1.6, (200, 210, 255), 0.45)
        shape(img, lambda m, c=(cx, cy, s): sparkle(m, *c), WHITE, 0.95)

    # Lettering: brand tag, product name (bold + regular weight), tagline, accent.
    shape(img, lambda m: draw_text(m, "Vantorix", 41, 46, 9, 1.35, 1.6), (160, 178, 240))
    end = text_width("Lumivue", 25, 4.1) + 40
    shape(img, lambda m: draw_text(m, "Lumivue", 40, 99, 25, 4.1), WHITE)
    shape(img, lambda m: draw_text(m, "Effects Pack", end + 12, 99, 25, 2.6), WHITE)
    shape(img, lambda m: draw_text(m, "Slide styles and transitions", 41, 128, 12, 1.6, 0.7),
          (196, 208, 255))
    shape(img, lambda m: stroke(m, [(42, 148), (92, 148)], 3),
          lambda x, y: mix((110, 200, 255), (170, 120, 255), (x - 40) / 54))
    save_bmp(img, "setup.bmp")


def make_top():
    img = Image(600, 60)
    fill(img, lambda x, y: mix(ramp(NIGHT, 0.2 + 0.8 * (x / 600) ** 1.7), (0, 0, 0), 0.12 * y / 60))
    glow(img, 500, 30, 60, (100, 130, 250), 0.22)
    for cx, cy, deg, op in ((470, 25, -10, 0.25), (485, 30, -3, 0.42), (502, 35, 5, 0.8)):
        slide_frame(img, cx, cy, 36, 23, deg, op, 0.07)
    shape(img, lambda m: sparkle(m, 521, 21, 5), WHITE, 0.95)
    glow(img, 521, 21, 7, (200, 210, 255), 0.35)
    tw = text_width("Vantorix", 8, 1.2, 1.2)
    shape(img, lambda m: draw_text(m, "Vantorix", 590 - tw, 34, 8, 1.2, 1.2), (180, 192, 240))
    # Hairline highlight along the bottom edge, fading out to the left.
    shape(img, lambda m: m.poly([(0, 59), (600, 59), (600, 60), (0, 60)]), (130, 150, 240),
          lambda x, y: 0.6 * (x / 600) ** 1.5)
    save_bmp(img, "top.bmp")


def landscape(img, x0, y0, x1, y1, clip):
    """Small day-time slide picture: sky, sun, two hills; used twice."""
    shape(img, lambda m: m.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)]),
          lambda x, y: mix((140, 185, 255), (220, 234, 255), (y - y0) / (y1 - y0)), clip=clip)
    w = x1 - x0
    shape(img, lambda m: m.poly(circle(x0 + w * 0.78, y0 + 11, 5)), (255, 204, 110), clip=clip)
    shape(img, lambda m: m.poly([(x0 - 6, y1), (x0 + w * 0.33, y0 + 18), (x0 + w * 0.7, y1)]),
          (78, 116, 210), clip=clip)
    shape(img, lambda m: m.poly([(x0 + w * 0.36, y1), (x0 + w * 0.66, y0 + 27), (x1 + 6, y1)]),
          (52, 78, 170), clip=clip)


def make_use():
    img = Image(184, 125)
    fill(img, lambda x, y: mix((248, 249, 254), (222, 229, 246), y / 125))
    ink = (88, 98, 140)

    # Toolbar with three tool icons and the highlighted "Effects" button.
    shape(img, lambda m: m.poly(rrect(5, 6, 179, 29, 4)), (40, 50, 100), 0.08)
    shape(img, lambda m: m.poly(rrect(5, 5, 179, 28, 4)), (253, 253, 255))
    shape(img, lambda m: ring(m, 5, 5, 179, 28, 4, 1), (186, 194, 222))
    shape(img, lambda m: m.poly([(13, 11), (21, 16.5), (13, 22)]), ink)
    shape(img, lambda m: ring(m, 28, 11, 42, 22, 2, 1.3), ink)
    shape(img, lambda m: m.poly([(30, 21), (34, 16), (38, 21)]), ink)
    shape(img, lambda m: (ring(m, 48, 10, 60, 22, 6, 1.3), stroke(m, [(54, 13.5), (54, 16), (56.5, 17.5)], 1.2)), ink)
    shape(img, lambda m: m.poly([(67, 9), (68, 9), (68, 24), (67, 24)]), (205, 210, 228))
    shape(img, lambda m: m.poly(rrect(97, 8, 175, 25, 4)),
          lambda x, y: mix((104, 128, 250), (74, 66, 205), (x - 97) / 78))
    tx = 136 - (text_width("Effects", 7.5, 1.15, 0.35) + 12) / 2  # centre icon + label
    shape(img, lambda m: sparkle(m, tx + 4.5, 16.5, 4.6, 0.26), WHITE)
    shape(img, lambda m: draw_text(m, "Effects", tx + 12, 20.5, 7.5, 1.15, 0.35), WHITE)

    # Slide A (day), an arrow with a burst, slide B mid-wipe into a night scene.
    for x0 in (10, 108):
        shape(img, lambda m, a=x0: m.poly(rrect(a + 1, 40, a + 67, 88, 3)), (30, 40, 90), 0.14)
    slide_a = shape(img, lambda m: m.poly(rrect(10, 38, 76, 86, 3)), WHITE)
    landscape(img, 10, 38, 76, 86, slide_a)
    slide_b = shape(img, lambda m: m.poly(rrect(108, 38, 174, 86, 3)),
                    lambda x, y: mix((30, 32, 100), (84, 66, 176), (y - 38) / 48))
    for cx, cy, s in ((160, 48, 3.5), (148, 60, 2), (166, 70, 2.5), (140, 47, 1.8)):
        shape(img, lambda m, c=(cx, cy, s): sparkle(m, *c), (255, 246, 210))
    shape(img, lambda m: m.poly(circle(158, 76, 14)), (120, 110, 220), 0.5, clip=slide_b)
    wipe = Mask(184, 125)
    wipe.poly([(108, 38), (131, 38), (119, 86), (108, 86)])
    wipe.clip(slide_b)
    landscape(img, 108, 38, 174, 86, wipe)
    shape(img, lambda m: stroke(m, [(131, 38), (119, 86)], 1.6), WHITE, 0.95, clip=slide_b)
    glow(img, 125, 62, 6, WHITE, 0.35)
    shape(img, lambda m: stroke(m, [(81, 63), (100, 63)], 2), (96, 112, 220))
    shape(img, lambda m: m.poly([(98, 58.5), (104, 63), (98, 67.5)]), (96, 112, 220))
    glow(img, 92, 50, 5, (170, 150, 255), 0.4)
    shape(img, lambda m: sparkle(m, 92, 50, 6.5, 0.24), (124, 96, 236))

    # Timeline: thumbnails with transition markers, one selected.
    shape(img, lambda m: m.poly(rrect(10, 96, 174, 118, 4)), WHITE, 0.75)
    shape(img, lambda m: ring(m, 10, 96, 174, 118, 4, 1), (196, 204, 228))
    tints = [(120, 160, 240), (70, 60, 160), (150, 190, 250), (96, 110, 210), (180, 150, 240)]
    for i, tint in enumerate(tints):
        x = 16 + i * 32
        shape(img, lambda m, x=x: m.poly(rrect(x, 101, x + 22, 113, 1.5)),
              lambda px, py, t=tint: mix(t, WHITE, 0.35 * (py - 101) / 12))
        if i == 1:
            shape(img, lambda m, x=x: ring(m, x - 2, 99, x + 24, 115, 3, 1.4), (74, 96, 230))
        if i < 4:
            on = i == 1
            shape(img, lambda m, x=x: sparkle(m, x + 27, 107, 3.2 if on else 2.6, 0.45),
                  (124, 96, 236) if on else (150, 158, 190))
    save_bmp(img, "use.bmp")


def make_icon(size):
    """Rounded-square mark: a white slide card on a translucent one, hills and a
    sparkle. Geometry is laid out on a 48 grid and snapped to whole pixels so
    the small sizes stay crisp; 16 px gets its own simpler layout."""
    img = Image(size, size, alpha=True)
    k = size / 48.0

    def S(*v):
        return [round(t * k) for t in v]

    if size < 24:  # hand-placed for 16x16
        sq, back, card, star = (0, 0, 16, 16, 3.5), (5, 3, 14, 10), (2, 6, 11, 13), (12.5, 3.5, 3.2)
    else:
        sq = S(2, 2, 46, 46) + [10 * k]
        back, card, star = S(14, 10, 41, 31), S(7, 17, 35, 39), (39 * k, 11 * k, 8 * k)
    shape(img, lambda m: m.poly(rrect(*sq)),
          lambda x, y: mix((92, 128, 252), (60, 42, 176), (x + y) / (2 * size)))
    shape(img, lambda m: m.poly(rrect(sq[0], sq[1], sq[2], (sq[1] + sq[3]) / 2, sq[4])), WHITE, 0.07)
    r = max(1.0, 3 * k)
    shape(img, lambda m: m.poly(rrect(*back, r)), WHITE, 0.38)
    x0, y0, x1, y1 = card
    slide = shape(img, lambda m: m.poly(rrect(x0, y0, x1, y1, r)), WHITE)
    w, h = x1 - x0, y1 - y0
    peak = (x0 + w * 0.35, y0 + h * 0.36) if size >= 24 else (x0 + 4.5, y0 + 2)
    shape(img, lambda m: m.poly([(x0 - 2, y1), peak, (2 * peak[0] - x0 + 2, y1)]),
          (82, 104, 232), clip=slide)
    if size >= 24:  # 16 px keeps a single hill so the picture stays legible
        shape(img, lambda m: m.poly([(x0 + w * 0.4, y1), (x0 + w * 0.7, y0 + h * 0.55), (x1 + 2, y1)]),
              (62, 60, 190), clip=slide)
        shape(img, lambda m: m.poly(circle(x0 + w * 0.76, y0 + h * 0.27, 2.6 * k)), (255, 196, 96))
    shape(img, lambda m: sparkle(m, *star, 0.26), (255, 238, 176))
    return img


def main():
    make_setup()
    make_top()
    make_use()
    save_ico([make_icon(s) for s in (16, 32, 48)], "main.ico")


if __name__ == "__main__":
    main()
