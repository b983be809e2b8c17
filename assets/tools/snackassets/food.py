"""Food and kitchen pictures: sausages, buns, plates, pans and the
decoration items."""

import math

from . import draw as d
from .registry import kind


def _lw(w, h, f=0.025):
    return max(2.0, min(w, h) * f)


# -------------------------------------------------------------- sausage

def grill_marks(ctx, x, y, w, h, strength):
    """Slanted dark stripes across the box (x, y, w, h), where the hot bars
    touched the food; strength 0..1. The caller clips to the food's shape."""
    ctx.new_path()
    step = h * 0.9
    xx = x + step * 0.6
    while xx < x + w - step * 0.3:
        ctx.move_to(xx, y)
        ctx.line_to(xx - h * 0.45, y + h)
        xx += step
    ctx.set_line_width(h * 0.14)
    ctx.set_line_cap(1)
    ctx.set_source_rgba(0.2, 0.08, 0.02, 0.75 * strength)
    ctx.stroke()

def sausage_at(ctx, x, y, w, h, base, char=0.0, marks=0.0):
    """A sausage lying in the box (x, y, w, h): capsule with rounded shading,
    tied ends and optional grill marks (marks 0..1) and charring (0..1)."""
    lw = _lw(w, h, 0.05)
    knot = h * 0.16
    for kx in (x + knot * 0.2, x + w - knot * 1.2):
        d.ellipse(ctx, kx + knot * 0.5, y + h / 2, knot * 0.6, knot * 0.45)
        d.fill_stroke(ctx, d.shade(base, -0.1), d.outline_of(base), lw * 0.6)
    bx, bw = x + knot * 0.8, w - knot * 1.6
    d.capsule(ctx, bx, y, bw, h)
    ctx.set_source(d.vgradient(y, y + h, [(0, d.shade(base, 0.3)), (0.35, base), (1, d.shade(base, -0.35))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    if marks > 0:
        grill_marks(ctx, bx, y, bw, h, marks)
    if char > 0:
        ctx.new_path()
        ctx.rectangle(bx, y, bw, h)
        ctx.set_source_rgba(0.08, 0.04, 0.02, 0.55 * char)
        ctx.fill()
    ctx.restore()
    ctx.new_path()
    d.capsule(ctx, bx, y, bw, h)
    d.set_color(ctx, d.outline_of(base))
    ctx.set_line_width(lw)
    ctx.stroke()
    d.capsule(ctx, bx + h * 0.3, y + h * 0.18, bw - h * 0.6, h * 0.16)
    ctx.set_source_rgba(1, 1, 1, 0.45 * (1 - char))
    ctx.fill()


@kind("sausage", required=("size", "color"))
def sausage(ctx, w, h, blueprint):
    m = float(blueprint.get("margin", 4))
    sausage_at(ctx, m, m, w - 2 * m, h - 2 * m, d.color(blueprint["color"]),
               float(blueprint.get("char", 0)), float(blueprint.get("marks", 0)))


# ------------------------------------------------------------------ bun

CRUST = "#e09a4a"
CRUMB = "#ffe7b8"
# Share of the box's height left under a bun that casts a shadow.
BUN_SHADOW_ROOM = 0.14


@kind("bun", required=("size", "part"))
def bun(ctx, w, h, blueprint):
    """A hot-dog bun seen from the front and a little above.
    part "back": the open back half with its soft inside ("marks" 0..1:
    toasted stripes across the inside, where the grill's bars pressed);
    part "front": the front lip alone, in the lower part of the box;
    part "whole": the closed bun; part "mask"/"front-mask": stencils.
    "shadow" (0..1) lays a soft shadow under the bun, on whatever it lies on:
    the bun then takes the upper part of the box."""
    crust = d.color(blueprint.get("color", CRUST))
    crumb = d.color(blueprint.get("crumb", CRUMB))
    part = blueprint["part"]
    shadow = float(blueprint.get("shadow", 0))
    if shadow > 0:
        d.soft_shadow(ctx, w * 0.5, h * 0.58, w * 0.48, h * 0.42, shadow)
        h *= 1 - BUN_SHADOW_ROOM
    lw = _lw(w, h, 0.025)
    m = lw
    if part == "back":
        d.capsule(ctx, m, m + h * 0.02, w - 2 * m, h * 0.86)
        d.shaded_fill(ctx, crust, 0, h, lw, 0.3, -0.2)
        d.capsule(ctx, w * 0.05, h * 0.2, w * 0.9, h * 0.48)
        d.fill_stroke(ctx, d.vgradient(h * 0.2, h * 0.7, [(0, d.shade(crumb, -0.12)), (1, crumb)]),
                      d.shade(crust, -0.2), lw * 0.6)
        marks = float(blueprint.get("marks", 0))
        if marks > 0:
            ctx.save()
            d.capsule(ctx, w * 0.05, h * 0.2, w * 0.9, h * 0.48)
            ctx.clip()
            grill_marks(ctx, w * 0.05, h * 0.2, w * 0.9, h * 0.48, marks)
            ctx.restore()
        d.gloss(ctx, w * 0.5, h * 0.1, w * 0.36, h * 0.05, 0.4)
    elif part == "front":
        top = h * 0.6
        ctx.move_to(m + h * 0.1, top)
        ctx.curve_to(w * 0.3, top + h * 0.07, w * 0.7, top + h * 0.07, w - m - h * 0.1, top)
        ctx.curve_to(w - m + h * 0.05, top + h * 0.2, w - m - h * 0.05, h - m - h * 0.06, w * 0.82, h - m)
        ctx.line_to(w * 0.18, h - m)
        ctx.curve_to(m + h * 0.05, h - m - h * 0.06, m - h * 0.05, top + h * 0.2, m + h * 0.1, top)
        ctx.close_path()
        d.shaded_fill(ctx, crust, top, h, lw, 0.28, -0.25)
        ctx.move_to(m + h * 0.14, top + 2)
        ctx.curve_to(w * 0.3, top + h * 0.09, w * 0.7, top + h * 0.09, w - m - h * 0.14, top + 2)
        ctx.set_source_rgba(*d.shade(crumb, -0.05))
        ctx.set_line_width(h * 0.05)
        ctx.set_line_cap(1)
        ctx.stroke()
        d.gloss(ctx, w * 0.5, top + h * 0.2, w * 0.34, h * 0.06, 0.4)
        r = d.rng("seeds%r" % w)
        for _ in range(int(w / 28)):
            sx, sy = r.uniform(w * 0.15, w * 0.85), r.uniform(top + h * 0.14, h * 0.9)
            d.ellipse(ctx, sx, sy, 4, 2.2)
            ctx.set_source_rgba(1, 0.97, 0.85, 0.9)
            ctx.fill()
    elif part == "whole":
        d.capsule(ctx, m, h * 0.08, w - 2 * m, h * 0.84)
        d.shaded_fill(ctx, crust, 0, h, lw, 0.3, -0.25)
        ctx.move_to(w * 0.1, h * 0.5)
        ctx.curve_to(w * 0.35, h * 0.58, w * 0.65, h * 0.58, w * 0.9, h * 0.5)
        ctx.set_source_rgba(*d.outline_of(crust))
        ctx.set_line_width(lw)
        ctx.stroke()
        d.gloss(ctx, w * 0.5, h * 0.25, w * 0.36, h * 0.1, 0.45)
    elif part == "mask":
        d.capsule(ctx, w * 0.04, h * 0.12, w * 0.92, h * 0.7)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()
    else:
        raise ValueError("unknown bun part %s" % part)


# ------------------------------------------------------------ tableware

@kind("plate", required=("size",))
def plate(ctx, w, h, blueprint):
    """An oval plate seen from above at an angle."""
    rim = d.color(blueprint.get("color", "#ffffff"))
    band = d.color(blueprint.get("band", "#7cc8f2"))
    lw = _lw(w, h, 0.02)
    cx, cy = w / 2, h / 2
    d.soft_shadow(ctx, cx, cy + h * 0.06, w * 0.5, h * 0.46, 0.25)
    d.ellipse(ctx, cx, cy, w / 2 - lw, h / 2 - lw - h * 0.03)
    d.fill_stroke(ctx, d.vgradient(0, h, [(0, rim), (1, d.shade(rim, -0.15))]), d.shade(band, -0.3), lw)
    d.ellipse(ctx, cx, cy, w / 2 - lw * 3.5, h / 2 - lw * 3.5 - h * 0.03)
    d.set_color(ctx, band)
    ctx.set_line_width(lw * 1.5)
    ctx.stroke()
    d.ellipse(ctx, cx, cy + h * 0.02, w * 0.34, h * 0.3)
    d.fill_stroke(ctx, d.vgradient(0, h, [(0, d.shade(rim, -0.1)), (1, rim)]), None)
    d.gloss(ctx, cx - w * 0.12, cy - h * 0.3, w * 0.16, h * 0.05, 0.7)


@kind("pan", required=("size",))
def pan(ctx, w, h, blueprint):
    """A frying pan seen from above: a dark disc with a handle to the right."""
    body = d.color(blueprint.get("color", "#4a4f57"))
    lw = _lw(w, h, 0.025)
    r = min(h / 2 - lw, w * 0.34)
    cx, cy = r + lw, h / 2
    d.rounded_rect(ctx, cx + r * 0.8, cy - h * 0.07, w - cx - r * 0.8 - lw, h * 0.14, h * 0.06)
    d.shaded_fill(ctx, d.color(blueprint.get("handle", "#b5652b")), cy - h * 0.07, cy + h * 0.07, lw)
    d.ellipse(ctx, cx, cy, r, r)
    d.fill_stroke(ctx, d.radial(cx, cy - r * 0.4, r * 1.4, [(0, d.shade(body, 0.4)), (1, d.shade(body, -0.2))]),
                  d.shade(body, -0.6), lw)
    d.ellipse(ctx, cx, cy, r * 0.8, r * 0.8)
    d.fill_stroke(ctx, d.radial(cx, cy, r, [(0, d.shade(body, -0.1)), (1, d.shade(body, -0.35))]), None)
    d.gloss(ctx, cx - r * 0.3, cy - r * 0.45, r * 0.3, r * 0.1, 0.35)


# ------------------------------------------------------------ snacks

@kind("hotdog", required=("size",))
def hotdog(ctx, w, h, blueprint):
    """A bun with its sausage and a ketchup zigzag (the regular style)."""
    ctx.save()
    ctx.translate(0, h * 0.12)
    bun(ctx, w, h * 0.8, {"part": "back"})
    sausage_at(ctx, w * 0.0, h * 0.16, w, h * 0.26, d.color("#d2693a"), 0, 0.8)
    bun(ctx, w, h * 0.8, {"part": "front"})
    ctx.restore()
    ctx.move_to(w * 0.15, h * 0.33)
    for i in range(9):
        x = w * (0.15 + 0.0875 * (i + 1))
        ctx.line_to(x, h * (0.25 if i % 2 == 0 else 0.38))
    ctx.set_line_cap(1)
    ctx.set_line_join(1)
    ctx.set_line_width(h * 0.06)
    ctx.set_source_rgba(*d.color("#e8202a"))
    ctx.stroke()


@kind("pancake-roll", required=("size",))
def pancake_roll(ctx, w, h, blueprint):
    """A sausage rolled in a pancake, with sauce, mayonnaise and green flakes
    (the Japanese style)."""
    lw = _lw(w, h, 0.025)
    cake = d.color("#f2c46b")
    body_y, body_h = h * 0.28, h * 0.5
    d.capsule(ctx, w * 0.12, body_y, w * 0.8, body_h)
    d.shaded_fill(ctx, cake, body_y, body_y + body_h, lw, 0.3, -0.25)
    for i in range(4):
        x = w * (0.28 + 0.16 * i)
        ctx.move_to(x, body_y + lw)
        ctx.curve_to(x - w * 0.04, body_y + body_h * 0.4, x - w * 0.04, body_y + body_h * 0.6, x, body_y + body_h - lw)
    ctx.set_source_rgba(*d.with_alpha(d.shade(cake, -0.35), 0.6))
    ctx.set_line_width(lw)
    ctx.stroke()
    # the open end shows the spiral and the sausage
    ex, ey, er = w * 0.14, body_y + body_h / 2, body_h / 2
    d.ellipse(ctx, ex, ey, er * 0.55, er)
    d.fill_stroke(ctx, d.shade(cake, 0.35), d.outline_of(cake), lw)
    d.ellipse(ctx, ex, ey, er * 0.3, er * 0.55)
    d.fill_stroke(ctx, d.color("#d2693a"), d.color("#7a2e12"), lw * 0.8)
    # sauce on top
    ctx.move_to(w * 0.22, body_y + body_h * 0.05)
    ctx.curve_to(w * 0.4, body_y - body_h * 0.12, w * 0.65, body_y - body_h * 0.12, w * 0.86, body_y + body_h * 0.08)
    ctx.line_to(w * 0.84, body_y + body_h * 0.3)
    ctx.curve_to(w * 0.65, body_y + body_h * 0.18, w * 0.4, body_y + body_h * 0.2, w * 0.24, body_y + body_h * 0.3)
    ctx.close_path()
    d.fill_stroke(ctx, d.color("#6b2e14"), d.color("#3d180a"), lw * 0.6)
    ctx.move_to(w * 0.26, body_y + body_h * 0.12)
    for i in range(8):
        ctx.line_to(w * (0.26 + 0.075 * (i + 1)), body_y + body_h * (0.0 if i % 2 == 0 else 0.22))
    ctx.set_line_width(h * 0.035)
    ctx.set_line_cap(1)
    ctx.set_line_join(1)
    ctx.set_source_rgba(1, 0.98, 0.88, 1)
    ctx.stroke()
    r = d.rng("flakes")
    for _ in range(18):
        d.ellipse(ctx, r.uniform(w * 0.28, w * 0.82), r.uniform(body_y - body_h * 0.02, body_y + body_h * 0.24), 3, 2)
        d.set_color(ctx, d.color("#2f9e44"))
        ctx.fill()
    for k in range(3):
        kx = w * (0.5 + 0.12 * k)
        ctx.move_to(kx, body_y + body_h * 0.05)
        ctx.line_to(kx + w * 0.04, body_y + body_h * 0.15)
    ctx.set_source_rgba(*d.color("#ff5c8a"))
    ctx.set_line_width(h * 0.03)
    ctx.stroke()


# ---------------------------------------------------- decoration items

def _disc(ctx, cx, cy, rx, ry, base, lw):
    d.ellipse(ctx, cx, cy, rx, ry)
    d.fill_stroke(ctx, d.radial(cx, cy - ry * 0.3, max(rx, ry) * 1.2, [(0, d.shade(base, 0.3)), (1, base)]),
                  d.outline_of(base), lw)


def _holes(ctx, r, n, x0, y0, x1, y1, colour, smin, smax):
    for _ in range(n):
        s = r.uniform(smin, smax)
        d.ellipse(ctx, r.uniform(x0, x1), r.uniform(y0, y1), s, s * 0.8)
        d.set_color(ctx, colour)
        ctx.fill()


@kind("topping", required=("size", "item"))
def topping(ctx, w, h, blueprint):
    """The decoration items. "item" says which; "color" tints most of them."""
    item = blueprint["item"]
    fn = TOPPINGS.get(item)
    if fn is None:
        raise ValueError("unknown topping %s" % item)
    r = d.rng("%s%r%r" % (item, w, h))
    base = d.color(blueprint.get("color", DEFAULT_COLORS.get(item, "#ffcc33")))
    fn(ctx, w, h, base, _lw(w, h, 0.03), r)


def _cheese_slice(ctx, w, h, base, lw, r):
    m = lw * 1.5
    ctx.move_to(m, m)
    ctx.line_to(w - m, m)
    ctx.line_to(w - m, h * 0.62)
    for i in range(4, -1, -1):
        x = m + (w - 2 * m) * i / 4.0
        ctx.curve_to(x + w * 0.05, h * 0.7, x + w * 0.02, h - m - (i % 2) * h * 0.16, x - w * 0.06, h * 0.66)
    ctx.line_to(m, m)
    ctx.close_path()
    d.shaded_fill(ctx, base, 0, h, lw, 0.3, -0.15)
    _holes(ctx, r, 5, w * 0.15, h * 0.12, w * 0.85, h * 0.55, d.shade(base, -0.15), w * 0.04, w * 0.08)


def _cheese_wedge(ctx, w, h, base, lw, r):
    m = lw * 1.5
    ctx.move_to(m, h - m)
    ctx.line_to(w - m, h - m)
    ctx.line_to(w - m, h * 0.3)
    ctx.line_to(w * 0.2, m + h * 0.08)
    ctx.close_path()
    d.shaded_fill(ctx, base, 0, h, lw, 0.35, -0.1)
    ctx.move_to(m, h - m)
    ctx.line_to(w - m, h * 0.3)
    ctx.line_to(w - m, h - m)
    ctx.close_path()
    d.fill_stroke(ctx, d.shade(base, -0.08), d.outline_of(base), lw)
    _holes(ctx, r, 4, w * 0.45, h * 0.55, w * 0.85, h * 0.85, d.shade(base, -0.25), w * 0.03, w * 0.07)


def _cheese_cubes(ctx, w, h, base, lw, r):
    for k in range(5):
        s = min(w, h) * 0.34
        x, y = r.uniform(0.05, 0.6) * w, r.uniform(0.05, 0.6) * h
        d.rounded_rect(ctx, x, y, s, s, s * 0.15)
        d.shaded_fill(ctx, base, y, y + s, lw, 0.35, -0.2)
        d.rounded_rect(ctx, x + s * 0.12, y + s * 0.1, s * 0.76, s * 0.18, s * 0.08)
        ctx.set_source_rgba(1, 1, 1, 0.4)
        ctx.fill()


def _cheese_grated(ctx, w, h, base, lw, r):
    ctx.set_line_cap(1)
    for _ in range(26):
        x, y = r.uniform(0.12, 0.88) * w, r.uniform(0.12, 0.88) * h
        a = r.uniform(0, math.pi)
        ln = min(w, h) * r.uniform(0.14, 0.24)
        ctx.move_to(x - ln / 2 * math.cos(a), y - ln / 2 * math.sin(a))
        ctx.line_to(x + ln / 2 * math.cos(a), y + ln / 2 * math.sin(a))
        ctx.set_line_width(min(w, h) * 0.07 + 2 * lw * 0.6)
        d.set_color(ctx, d.outline_of(base))
        ctx.stroke_preserve()
        ctx.set_line_width(min(w, h) * 0.07)
        d.set_color(ctx, d.shade(base, r.uniform(0, 0.3)))
        ctx.stroke()


def _cheese_drizzle(ctx, w, h, base, lw, r):
    ctx.move_to(w * 0.06, h * 0.5)
    for i in range(1, 9):
        x = w * (0.06 + 0.11 * i)
        ctx.curve_to(x - w * 0.08, h * (0.15 if i % 2 else 0.85), x - w * 0.03, h * (0.15 if i % 2 else 0.85),
                     x, h * 0.5)
    ctx.set_line_cap(1)
    ctx.set_line_width(h * 0.2 + lw * 2)
    d.set_color(ctx, d.outline_of(base))
    ctx.stroke_preserve()
    ctx.set_line_width(h * 0.2)
    d.set_color(ctx, base)
    ctx.stroke_preserve()
    ctx.set_line_width(h * 0.06)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.stroke()


def _bacon(ctx, w, h, base, lw, r):
    def wave(offset):
        pts = []
        for i in range(0, 41):
            x = w * (0.05 + 0.9 * i / 40.0)
            y = h * 0.5 + h * 0.16 * math.sin(i / 40.0 * 4 * math.pi) + offset
            pts.append((x, y))
        return pts
    top, bottom = wave(-h * 0.22), wave(h * 0.22)
    ctx.move_to(*top[0])
    for p in top[1:]:
        ctx.line_to(*p)
    for p in reversed(bottom):
        ctx.line_to(*p)
    ctx.close_path()
    d.fill_stroke(ctx, base, d.outline_of(base), lw)
    for off in (-0.08, 0.08):
        line = wave(h * off)
        ctx.move_to(*line[0])
        for p in line[1:]:
            ctx.line_to(*p)
        ctx.set_line_width(h * 0.07)
        ctx.set_source_rgba(1, 0.9, 0.85, 0.9)
        ctx.stroke()


def _ham(ctx, w, h, base, lw, r):
    _disc(ctx, w / 2, h / 2, w / 2 - lw * 1.5, h / 2 - lw * 1.5, d.shade(base, 0.5), lw)
    d.ellipse(ctx, w / 2, h / 2, w * 0.4, h * 0.4)
    d.fill_stroke(ctx, d.radial(w / 2, h * 0.4, w * 0.5, [(0, d.shade(base, 0.25)), (1, base)]), None)
    _holes(ctx, r, 6, w * 0.25, h * 0.25, w * 0.75, h * 0.75, d.with_alpha(d.shade(base, 0.5), 0.7), w * 0.02, w * 0.05)


def _salami(ctx, w, h, base, lw, r):
    _disc(ctx, w / 2, h / 2, w / 2 - lw * 1.5, h / 2 - lw * 1.5, base, lw)
    _holes(ctx, r, 12, w * 0.2, h * 0.2, w * 0.8, h * 0.8, d.color("#fbe3d2"), w * 0.025, w * 0.055)


def _meatball(ctx, w, h, base, lw, r):
    for k, (fx, fy) in enumerate(((0.32, 0.6), (0.68, 0.6), (0.5, 0.36))):
        s = min(w, h) * 0.27
        _disc(ctx, w * fx, h * fy, s, s, base, lw)
        d.gloss(ctx, w * fx - s * 0.2, h * fy - s * 0.45, s * 0.4, s * 0.18, 0.4)
        _holes(ctx, r, 5, w * fx - s * 0.6, h * fy - s * 0.5, w * fx + s * 0.6, h * fy + s * 0.6,
               d.shade(base, -0.25), s * 0.05, s * 0.1)


def _fried_egg(ctx, w, h, base, lw, r):
    pts = []
    for i in range(12):
        a = i * math.pi / 6
        rr = r.uniform(0.38, 0.47)
        pts.append((w / 2 + rr * w * math.cos(a), h / 2 + rr * h * math.sin(a)))
    ctx.move_to(*pts[0])
    for i in range(12):
        p1, p2 = pts[i], pts[(i + 1) % 12]
        ctx.curve_to(p1[0] + (p2[0] - p1[0]) * 0.2, p1[1] + (p2[1] - p1[1]) * 0.8,
                     p1[0] + (p2[0] - p1[0]) * 0.8, p1[1] + (p2[1] - p1[1]) * 0.2, p2[0], p2[1])
    ctx.close_path()
    d.fill_stroke(ctx, (1, 1, 1, 1), d.color("#c9c0b0"), lw)
    _disc(ctx, w * 0.48, h * 0.46, w * 0.18, h * 0.18, base, lw)
    d.gloss(ctx, w * 0.44, h * 0.38, w * 0.07, h * 0.04, 0.8)


def _chicken(ctx, w, h, base, lw, r):
    for k, (fx, fy, a) in enumerate(((0.3, 0.55, -20), (0.62, 0.42, 15), (0.6, 0.72, 40))):
        ctx.save()
        ctx.translate(w * fx, h * fy)
        ctx.rotate(math.radians(a))
        d.rounded_rect(ctx, -w * 0.22, -h * 0.14, w * 0.44, h * 0.28, h * 0.12)
        d.shaded_fill(ctx, base, -h * 0.14, h * 0.14, lw, 0.3, -0.2)
        _holes(ctx, r, 6, -w * 0.18, -h * 0.1, w * 0.18, h * 0.1, d.shade(base, -0.15), 2, 4)
        ctx.restore()


def _tomato(ctx, w, h, base, lw, r):
    cx, cy, rx, ry = w / 2, h / 2, w / 2 - lw * 1.5, h / 2 - lw * 1.5
    _disc(ctx, cx, cy, rx, ry, base, lw)
    for k in range(5):
        a = k * 2 * math.pi / 5 + 0.3
        ex, ey = cx + rx * 0.5 * math.cos(a), cy + ry * 0.5 * math.sin(a)
        d.ellipse(ctx, ex, ey, rx * 0.26, ry * 0.26)
        d.set_color(ctx, d.shade(base, 0.35))
        ctx.fill()
        for s in range(3):
            d.ellipse(ctx, ex + r.uniform(-4, 4), ey + r.uniform(-4, 4), 2.5, 3.5)
            d.set_color(ctx, d.color("#fff2b0"))
            ctx.fill()
    d.ellipse(ctx, cx, cy, rx * 0.16, ry * 0.16)
    d.set_color(ctx, d.shade(base, 0.5))
    ctx.fill()


def _lettuce(ctx, w, h, base, lw, r):
    n = 14
    ctx.move_to(w * 0.5, h * 0.05)
    for i in range(1, n + 1):
        a = -math.pi / 2 + i * 2 * math.pi / n
        rr = 0.45 if i % 2 else 0.36
        x, y = w / 2 + rr * w * math.cos(a), h / 2 + rr * h * math.sin(a)
        pa = a - math.pi / n
        ctx.curve_to(w / 2 + 0.5 * w * math.cos(pa), h / 2 + 0.5 * h * math.sin(pa),
                     w / 2 + 0.5 * w * math.cos(pa), h / 2 + 0.5 * h * math.sin(pa), x, y)
    ctx.close_path()
    d.fill_stroke(ctx, d.radial(w / 2, h / 2, w * 0.5, [(0, d.shade(base, 0.5)), (1, base)]), d.outline_of(base), lw)
    ctx.move_to(w * 0.5, h * 0.85)
    ctx.line_to(w * 0.5, h * 0.2)
    for k in range(3):
        y = h * (0.35 + 0.15 * k)
        ctx.move_to(w * 0.5, y + h * 0.08)
        ctx.line_to(w * 0.3, y)
        ctx.move_to(w * 0.5, y + h * 0.08)
        ctx.line_to(w * 0.7, y)
    ctx.set_source_rgba(1, 1, 1, 0.5)
    ctx.set_line_width(lw)
    ctx.stroke()


def _ring(ctx, w, h, base, lw, r, thickness=0.12):
    cx, cy = w / 2, h / 2
    ro = min(w, h) / 2 - lw * 1.5
    ri = ro * (1 - thickness * 2.6)
    ctx.arc(cx, cy, ro, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, ri, 2 * math.pi, 0)
    d.fill_stroke(ctx, d.radial(cx, cy - ro * 0.3, ro * 1.3, [(0, d.shade(base, 0.35)), (1, base)]),
                  d.outline_of(base), lw)


def _onion(ctx, w, h, base, lw, r):
    _ring(ctx, w, h, base, lw, r, 0.1)
    ctx.arc(w / 2, h / 2, min(w, h) / 2 * 0.72, 0, 2 * math.pi)
    ctx.set_line_width(lw)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.stroke()


def _pepper(ctx, w, h, base, lw, r):
    cx, cy = w / 2, h / 2
    pts_o, pts_i = [], []
    for i in range(24):
        a = i * 2 * math.pi / 24
        k = 1 - 0.1 * (1 + math.cos(3 * a))
        pts_o.append((cx + (w / 2 - lw * 1.5) * k * math.cos(a), cy + (h / 2 - lw * 1.5) * k * math.sin(a)))
        pts_i.append((cx + (w / 2 - lw * 1.5) * k * 0.72 * math.cos(a), cy + (h / 2 - lw * 1.5) * k * 0.72 * math.sin(a)))
    ctx.move_to(*pts_o[0])
    for p in pts_o[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.move_to(*pts_i[0])
    for p in reversed(pts_i[1:]):
        ctx.line_to(*p)
    ctx.close_path()
    d.fill_stroke(ctx, base, d.outline_of(base), lw)


def _pickle(ctx, w, h, base, lw, r):
    cx, cy = w / 2, h / 2
    _disc(ctx, cx, cy, w / 2 - lw * 1.5, h / 2 - lw * 1.5, base, lw)
    d.ellipse(ctx, cx, cy, w * 0.38, h * 0.38)
    d.set_color(ctx, d.shade(base, 0.45))
    ctx.fill()
    for k in range(6):
        a = k * math.pi / 3
        d.ellipse(ctx, cx + w * 0.18 * math.cos(a), cy + h * 0.18 * math.sin(a), w * 0.035, h * 0.055)
        d.set_color(ctx, d.color("#fdf6d8"))
        ctx.fill()


def _olive(ctx, w, h, base, lw, r):
    _ring(ctx, w, h, base, lw, r, 0.16)
    d.gloss(ctx, w * 0.4, h * 0.25, w * 0.16, h * 0.06, 0.5)


def _corn(ctx, w, h, base, lw, r):
    for _ in range(16):
        x, y = r.uniform(0.15, 0.85) * w, r.uniform(0.15, 0.85) * h
        s = min(w, h) * 0.12
        d.rounded_rect(ctx, x - s, y - s * 0.8, 2 * s, 1.6 * s, s * 0.6)
        d.shaded_fill(ctx, base, y - s, y + s, lw * 0.7, 0.4, -0.15)


def _mushroom(ctx, w, h, base, lw, r):
    ctx.move_to(w * 0.08, h * 0.55)
    ctx.curve_to(w * 0.08, h * 0.02, w * 0.92, h * 0.02, w * 0.92, h * 0.55)
    ctx.curve_to(w * 0.75, h * 0.62, w * 0.65, h * 0.6, w * 0.62, h * 0.6)
    ctx.line_to(w * 0.66, h * 0.92)
    ctx.line_to(w * 0.34, h * 0.92)
    ctx.line_to(w * 0.38, h * 0.6)
    ctx.curve_to(w * 0.3, h * 0.6, w * 0.25, h * 0.62, w * 0.08, h * 0.55)
    ctx.close_path()
    d.fill_stroke(ctx, d.color("#f7e9d7"), d.outline_of(base), lw)
    ctx.move_to(w * 0.08, h * 0.55)
    ctx.curve_to(w * 0.08, h * 0.02, w * 0.92, h * 0.02, w * 0.92, h * 0.55)
    ctx.curve_to(w * 0.6, h * 0.46, w * 0.4, h * 0.46, w * 0.08, h * 0.55)
    ctx.close_path()
    d.shaded_fill(ctx, base, 0, h * 0.55, lw, 0.3, -0.1)


def _sauce_dot(ctx, w, h, base, lw, r):
    d.ellipse(ctx, w / 2, h / 2, w / 2, h / 2)
    ctx.set_source(d.radial(w / 2, h / 2, w / 2, [(0, base), (0.75, base), (1, d.with_alpha(base, 0))]))
    ctx.fill()
    d.ellipse(ctx, w * 0.4, h * 0.36, w * 0.14, h * 0.1)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()


def _sauce_bottle(ctx, w, h, base, lw, r):
    """A squeeze bottle with its nozzle at the top centre."""
    nz = h * 0.16
    ctx.move_to(w / 2 - w * 0.06, nz)
    ctx.line_to(w / 2 - w * 0.02, lw)
    ctx.line_to(w / 2 + w * 0.02, lw)
    ctx.line_to(w / 2 + w * 0.06, nz)
    ctx.close_path()
    d.fill_stroke(ctx, d.color("#f5f5f5"), d.color("#8a8a8a"), lw * 0.8)
    d.rounded_rect(ctx, w * 0.22, nz, w * 0.56, h * 0.1, w * 0.06)
    d.shaded_fill(ctx, d.color("#ffffff"), nz, nz + h * 0.1, lw * 0.8)
    top = nz + h * 0.08
    ctx.move_to(w * 0.3, top)
    ctx.line_to(w * 0.7, top)
    ctx.curve_to(w * 0.95, top + h * 0.05, w * 0.95, top + h * 0.1, w * 0.94, top + h * 0.2)
    ctx.line_to(w * 0.92, h - lw - h * 0.05)
    ctx.curve_to(w * 0.92, h - lw, w * 0.08, h - lw, w * 0.08, h - lw - h * 0.05)
    ctx.line_to(w * 0.06, top + h * 0.2)
    ctx.curve_to(w * 0.05, top + h * 0.1, w * 0.05, top + h * 0.05, w * 0.3, top)
    ctx.close_path()
    d.fill_stroke(ctx, d.hgradient(0, w, [(0, d.shade(base, -0.2)), (0.35, d.shade(base, 0.25)), (1, d.shade(base, -0.3))]),
                  d.outline_of(base), lw)
    ly = top + h * 0.3
    d.rounded_rect(ctx, w * 0.16, ly, w * 0.68, h * 0.26, w * 0.1)
    d.fill_stroke(ctx, (1, 1, 1, 0.95), d.outline_of(base), lw * 0.6)
    ctx.new_path()
    d.heart_path(ctx, w / 2, ly + h * 0.13, w * 0.38)
    d.set_color(ctx, base)
    ctx.fill()
    d.rounded_rect(ctx, w * 0.18, top + h * 0.06, w * 0.1, h * 0.5, w * 0.05)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def _flag(ctx, w, h, base, lw, r):
    ctx.move_to(w * 0.3, h * 0.08)
    ctx.line_to(w * 0.3, h * 0.95)
    ctx.set_line_width(w * 0.06)
    ctx.set_line_cap(1)
    d.set_color(ctx, d.color("#c08a4a"))
    ctx.stroke()
    ctx.move_to(w * 0.32, h * 0.1)
    ctx.curve_to(w * 0.55, h * 0.02, w * 0.7, h * 0.2, w * 0.92, h * 0.12)
    ctx.line_to(w * 0.92, h * 0.42)
    ctx.curve_to(w * 0.7, h * 0.5, w * 0.55, h * 0.32, w * 0.32, h * 0.4)
    ctx.close_path()
    d.shaded_fill(ctx, base, 0, h * 0.5, lw)
    ctx.new_path()
    d.star_path(ctx, w * 0.6, h * 0.25, w * 0.1, w * 0.045)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
    d.ellipse(ctx, w * 0.3, h * 0.08, w * 0.06, w * 0.06)
    d.fill_stroke(ctx, d.color("#ffd23a"), d.color("#b8860b"), lw * 0.6)


def _heart(ctx, w, h, base, lw, r):
    d.heart_path(ctx, w / 2, h / 2 + h * 0.02, min(w, h) * 1.05)
    d.shaded_fill(ctx, base, 0, h, lw)
    d.gloss(ctx, w * 0.33, h * 0.3, w * 0.12, h * 0.07, 0.6)


def _star(ctx, w, h, base, lw, r):
    d.star_path(ctx, w / 2, h / 2 + h * 0.04, min(w, h) * 0.48, min(w, h) * 0.22)
    d.shaded_fill(ctx, base, 0, h, lw)
    ctx.new_path()
    d.ellipse(ctx, w * 0.42, h * 0.48, w * 0.04, h * 0.06)
    d.ellipse(ctx, w * 0.58, h * 0.48, w * 0.04, h * 0.06)
    d.set_color(ctx, d.color("#3b2a1a"))
    ctx.fill()


def _smiley(ctx, w, h, base, lw, r):
    _disc(ctx, w / 2, h / 2, w / 2 - lw * 1.5, h / 2 - lw * 1.5, base, lw)
    d.ellipse(ctx, w * 0.36, h * 0.4, w * 0.06, h * 0.09)
    d.ellipse(ctx, w * 0.64, h * 0.4, w * 0.06, h * 0.09)
    d.set_color(ctx, d.color("#3b2a1a"))
    ctx.fill()
    ctx.arc(w / 2, h * 0.52, w * 0.24, math.radians(20), math.radians(160))
    ctx.set_line_width(lw * 1.4)
    ctx.set_line_cap(1)
    ctx.stroke()
    for x in (0.24, 0.76):
        d.ellipse(ctx, w * x, h * 0.58, w * 0.07, h * 0.045)
        ctx.set_source_rgba(1, 0.45, 0.45, 0.6)
        ctx.fill()


def _flower(ctx, w, h, base, lw, r):
    cx, cy = w / 2, h / 2
    for k in range(6):
        a = k * math.pi / 3
        d.ellipse(ctx, cx + w * 0.25 * math.cos(a), cy + h * 0.25 * math.sin(a), w * 0.2, h * 0.2)
        d.fill_stroke(ctx, base, d.outline_of(base), lw)
    _disc(ctx, cx, cy, w * 0.18, h * 0.18, d.color("#ffd23a"), lw)


def _crown(ctx, w, h, base, lw, r):
    ctx.move_to(w * 0.1, h * 0.8)
    ctx.line_to(w * 0.06, h * 0.25)
    ctx.line_to(w * 0.3, h * 0.5)
    ctx.line_to(w * 0.5, h * 0.12)
    ctx.line_to(w * 0.7, h * 0.5)
    ctx.line_to(w * 0.94, h * 0.25)
    ctx.line_to(w * 0.9, h * 0.8)
    ctx.close_path()
    d.shaded_fill(ctx, base, 0, h, lw)
    for x, col in ((0.3, "#ff4d6d"), (0.5, "#4dabf7"), (0.7, "#51cf66")):
        d.ellipse(ctx, w * x, h * 0.66, w * 0.06, w * 0.06)
        d.fill_stroke(ctx, d.color(col), d.outline_of(base), lw * 0.6)


def _rainbow(ctx, w, h, base, lw, r):
    cx, cy = w / 2, h * 0.85
    for k, col in enumerate(("#ff5c5c", "#ffa94d", "#ffe066", "#69db7c", "#4dabf7", "#9775fa")):
        rr = w * 0.46 - k * w * 0.055
        ctx.arc(cx, cy, rr, math.pi, 2 * math.pi)
        ctx.set_line_width(w * 0.055)
        d.set_color(ctx, d.color(col))
        ctx.stroke()
    for x in (0.12, 0.88):
        d.ellipse(ctx, w * x, h * 0.82, w * 0.12, h * 0.1)
        d.fill_stroke(ctx, (1, 1, 1, 1), d.color("#b0c4de"), lw)


def _fries(ctx, w, h, base, lw, r):
    for k in range(8):
        x = w * (0.24 + 0.07 * k) + r.uniform(-4, 4)
        top = h * r.uniform(0.04, 0.2)
        ctx.save()
        ctx.translate(x, h * 0.5)
        ctx.rotate(math.radians(r.uniform(-12, 12)))
        d.rounded_rect(ctx, -w * 0.04, top - h * 0.5, w * 0.08, h * 0.5, w * 0.02)
        d.shaded_fill(ctx, d.color("#ffd43b"), top - h * 0.5, 0, lw * 0.6, 0.3, -0.1)
        ctx.restore()
    ctx.move_to(w * 0.14, h * 0.38)
    ctx.line_to(w * 0.86, h * 0.38)
    ctx.line_to(w * 0.76, h - lw)
    ctx.line_to(w * 0.24, h - lw)
    ctx.close_path()
    d.shaded_fill(ctx, base, h * 0.38, h, lw)
    ctx.new_path()
    d.heart_path(ctx, w / 2, h * 0.66, w * 0.26)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()


def _bowl(ctx, w, h, base, lw, r, fill_fn):
    fill_fn()
    ctx.move_to(w * 0.05, h * 0.45)
    ctx.curve_to(w * 0.08, h * 1.02, w * 0.92, h * 1.02, w * 0.95, h * 0.45)
    ctx.close_path()
    d.shaded_fill(ctx, base, h * 0.45, h, lw)
    d.ellipse(ctx, w / 2, h * 0.45, w * 0.45, h * 0.06)
    d.fill_stroke(ctx, d.shade(base, 0.3), d.outline_of(base), lw * 0.7)


def _salad(ctx, w, h, base, lw, r):
    def leaves():
        for _ in range(9):
            x, y = r.uniform(0.15, 0.85) * w, r.uniform(0.18, 0.42) * h
            s = w * r.uniform(0.1, 0.16)
            d.ellipse(ctx, x, y, s, s * 0.7)
            d.fill_stroke(ctx, d.color(r.choice(["#69db7c", "#40c057", "#8ce99a"])), d.color("#2b8a3e"), lw * 0.6)
        for _ in range(3):
            x, y = r.uniform(0.25, 0.75) * w, r.uniform(0.2, 0.38) * h
            d.ellipse(ctx, x, y, w * 0.06, w * 0.06)
            d.fill_stroke(ctx, d.color("#ff6b6b"), d.color("#a51d24"), lw * 0.6)
    _bowl(ctx, w, h, base, lw, r, leaves)


def _nuggets(ctx, w, h, base, lw, r):
    def pieces():
        for k in range(5):
            x, y = w * (0.22 + 0.14 * k), h * (0.36 + 0.06 * (k % 2))
            d.ellipse(ctx, x, y, w * 0.11, h * 0.09)
            d.shaded_fill(ctx, d.color("#e8a23c"), y - h * 0.1, y + h * 0.1, lw * 0.7, 0.35, -0.2)
    _bowl(ctx, w, h, base, lw, r, pieces)


def _onion_rings(ctx, w, h, base, lw, r):
    for k, (fx, fy) in enumerate(((0.3, 0.4), (0.62, 0.34), (0.45, 0.62), (0.72, 0.64))):
        s = min(w, h) * 0.24
        ctx.save()
        ctx.translate(w * fx - s, h * fy - s)
        _ring(ctx, 2 * s, 2 * s, base, lw, r, 0.14)
        ctx.restore()


def _drink(ctx, w, h, base, lw, r):
    ctx.move_to(w * 0.56, h * 0.02)
    ctx.line_to(w * 0.48, h * 0.3)
    ctx.set_line_width(w * 0.07)
    ctx.set_line_cap(1)
    d.set_color(ctx, d.color("#ff6b9a"))
    ctx.stroke()
    ctx.move_to(w * 0.2, h * 0.22)
    ctx.line_to(w * 0.8, h * 0.22)
    ctx.line_to(w * 0.7, h - lw)
    ctx.line_to(w * 0.3, h - lw)
    ctx.close_path()
    d.shaded_fill(ctx, base, h * 0.2, h, lw)
    d.rounded_rect(ctx, w * 0.16, h * 0.16, w * 0.68, h * 0.08, h * 0.03)
    d.fill_stroke(ctx, (1, 1, 1, 1), d.outline_of(base), lw * 0.7)
    for k in range(3):
        d.ellipse(ctx, w * (0.4 + 0.1 * k), h * (0.5 + 0.1 * (k % 2)), w * 0.04, w * 0.04)
        ctx.set_source_rgba(1, 1, 1, 0.6)
        ctx.fill()


def _corn_cob(ctx, w, h, base, lw, r):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.radians(-30))
    for side in (-1, 1):
        ctx.move_to(0, h * 0.42)
        ctx.curve_to(side * w * 0.42, h * 0.3, side * w * 0.36, -h * 0.05, side * w * 0.26, -h * 0.16)
        ctx.curve_to(side * w * 0.18, h * 0.05, side * w * 0.1, h * 0.2, 0, h * 0.3)
        ctx.close_path()
        d.fill_stroke(ctx, d.color("#8ce99a"), d.color("#2b8a3e"), lw)
    d.capsule(ctx, -w * 0.17, -h * 0.44, w * 0.34, h * 0.74)
    d.shaded_fill(ctx, base, -h * 0.44, h * 0.3, lw)
    for i in range(7):
        for j in range(3):
            d.ellipse(ctx, -w * 0.1 + j * w * 0.1, -h * 0.35 + i * h * 0.09, w * 0.04, h * 0.035)
            d.set_color(ctx, d.shade(base, 0.3))
            ctx.fill()
    ctx.restore()


TOPPINGS = {
    "cheese-slice": _cheese_slice, "cheese-wedge": _cheese_wedge, "cheese-cubes": _cheese_cubes,
    "cheese-grated": _cheese_grated, "cheese-drizzle": _cheese_drizzle,
    "bacon": _bacon, "ham": _ham, "salami": _salami, "meatball": _meatball, "fried-egg": _fried_egg,
    "chicken": _chicken,
    "tomato": _tomato, "lettuce": _lettuce, "onion": _onion, "pepper": _pepper, "pickle": _pickle,
    "olive": _olive, "corn": _corn, "mushroom": _mushroom,
    "sauce-dot": _sauce_dot, "sauce-bottle": _sauce_bottle,
    "flag": _flag, "heart": _heart, "star": _star, "smiley": _smiley, "flower": _flower, "crown": _crown,
    "rainbow": _rainbow,
    "fries": _fries, "salad": _salad, "nuggets": _nuggets, "onion-rings": _onion_rings, "drink": _drink,
    "corn-cob": _corn_cob,
}

DEFAULT_COLORS = {
    "cheese-slice": "#ffd43b", "cheese-wedge": "#ffc933", "cheese-cubes": "#ffd43b", "cheese-grated": "#ffcf40",
    "cheese-drizzle": "#ffb820", "bacon": "#d9485f", "ham": "#f59fb0", "salami": "#c92a2a",
    "meatball": "#8b4513", "fried-egg": "#ffb703", "chicken": "#e8a23c", "tomato": "#f03e3e",
    "lettuce": "#51cf66", "onion": "#cc5de8", "pepper": "#37b24d", "pickle": "#74b816", "olive": "#343a40",
    "corn": "#fcc419", "mushroom": "#a0522d", "sauce-dot": "#e8202a", "sauce-bottle": "#e8202a",
    "flag": "#fa5252", "heart": "#ff6b9a", "star": "#ffd43b", "smiley": "#ffd43b", "flower": "#f783ac",
    "crown": "#ffd43b", "rainbow": "#ffffff", "fries": "#e03131", "salad": "#74c0fc", "nuggets": "#ffa94d",
    "onion-rings": "#e8a23c", "drink": "#4dabf7", "corn-cob": "#fcc419",
}


@kind("box-tray", required=("size", "part"))
def box_tray(ctx, w, h, blueprint):
    """A paper tray around the snack: part "back" (back wall and floor, drawn
    behind the food) and "front" (the front wall, in the lower part)."""
    base = d.color(blueprint.get("color", "#ff6b6b"))
    trim = d.color(blueprint.get("trim", "#ffffff"))
    pattern = blueprint.get("pattern", "stripes")
    lw = _lw(w, h, 0.015)
    if blueprint["part"] == "back":
        ctx.move_to(w * 0.06, h * 0.62)
        ctx.line_to(w * 0.02, h * 0.14)
        ctx.curve_to(w * 0.3, h * 0.04, w * 0.7, h * 0.04, w * 0.98, h * 0.14)
        ctx.line_to(w * 0.94, h * 0.62)
        ctx.close_path()
        d.shaded_fill(ctx, d.shade(base, -0.12), 0, h * 0.6, lw, 0.1, -0.2)
        d.ellipse(ctx, w / 2, h * 0.62, w * 0.44, h * 0.2)
        d.fill_stroke(ctx, d.shade(base, -0.3), d.outline_of(base), lw)
        ctx.move_to(w * 0.02, h * 0.14)
        ctx.curve_to(w * 0.3, h * 0.04, w * 0.7, h * 0.04, w * 0.98, h * 0.14)
        ctx.set_line_width(h * 0.04)
        ctx.set_line_cap(1)
        d.set_color(ctx, trim)
        ctx.stroke()
        return
    top = h * 0.5
    ctx.move_to(w * 0.02, top)
    ctx.curve_to(w * 0.3, top + h * 0.1, w * 0.7, top + h * 0.1, w * 0.98, top)
    ctx.line_to(w * 0.9, h - lw)
    ctx.curve_to(w * 0.7, h - lw + h * 0.02, w * 0.3, h - lw + h * 0.02, w * 0.1, h - lw)
    ctx.close_path()
    ctx.save()
    d.shaded_fill(ctx, base, top, h, 0, 0.2, -0.2)
    ctx.move_to(w * 0.02, top)
    ctx.curve_to(w * 0.3, top + h * 0.1, w * 0.7, top + h * 0.1, w * 0.98, top)
    ctx.line_to(w * 0.9, h - lw)
    ctx.curve_to(w * 0.7, h - lw + h * 0.02, w * 0.3, h - lw + h * 0.02, w * 0.1, h - lw)
    ctx.close_path()
    ctx.clip_preserve()
    ctx.new_path()
    pc = d.with_alpha(trim, 0.55)
    if pattern == "stripes":
        x = -h
        while x < w + h:
            ctx.move_to(x, h)
            ctx.line_to(x + h * 0.5, top)
            x += w * 0.08
        ctx.set_line_width(w * 0.025)
        d.set_color(ctx, pc)
        ctx.stroke()
    elif pattern == "dots":
        for i in range(16):
            for j in range(3):
                d.ellipse(ctx, w * (0.06 + 0.06 * i) + (j % 2) * w * 0.03, top + h * (0.16 + 0.1 * j), w * 0.012, w * 0.012)
        d.set_color(ctx, pc)
        ctx.fill()
    elif pattern == "checks":
        s = w * 0.05
        for i in range(int(w / s) + 1):
            for j in range(int(h / s) + 1):
                if (i + j) % 2 == 0:
                    ctx.rectangle(i * s, top + j * s, s, s)
        d.set_color(ctx, pc)
        ctx.fill()
    elif pattern == "hearts":
        for i in range(7):
            d.heart_path(ctx, w * (0.16 + 0.115 * i), top + h * 0.28, w * 0.06)
        d.set_color(ctx, pc)
        ctx.fill()
    elif pattern == "stars":
        for i in range(7):
            d.star_path(ctx, w * (0.16 + 0.115 * i), top + h * 0.27, w * 0.03, w * 0.013)
        d.set_color(ctx, pc)
        ctx.fill()
    ctx.restore()
    ctx.move_to(w * 0.02, top)
    ctx.curve_to(w * 0.3, top + h * 0.1, w * 0.7, top + h * 0.1, w * 0.98, top)
    ctx.line_to(w * 0.9, h - lw)
    ctx.curve_to(w * 0.7, h - lw + h * 0.02, w * 0.3, h - lw + h * 0.02, w * 0.1, h - lw)
    ctx.close_path()
    d.set_color(ctx, d.outline_of(base))
    ctx.set_line_width(lw)
    ctx.stroke()
    ctx.move_to(w * 0.02, top)
    ctx.curve_to(w * 0.3, top + h * 0.1, w * 0.7, top + h * 0.1, w * 0.98, top)
    ctx.set_line_width(h * 0.04)
    ctx.set_line_cap(1)
    d.set_color(ctx, trim)
    ctx.stroke()


BOX_PATTERNS = {"stripes", "dots", "checks", "hearts", "stars", "plain"}
