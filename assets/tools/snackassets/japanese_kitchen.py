"""The Japanese kitchen: the batter's ingredients and their pours, the bowl
and what lies in it, the whisk, the stove, the big pan, the oil and sake
bottles, the spoon and spatula, the pancake from wet batter to golden, the
roll stage by stage, the lid and the bubbles.

One kind, "japanese-kitchen", with "item" naming the thing; "stage" (a number, often
ramped over a series) says how far cooking or rolling has gone.
"""

import math

from . import draw as d
from .food import sausage_at
from .registry import kind

BATTER = "#f3d98b"
PANCAKE_RAW = "#f6e7b0"
PANCAKE_GOLDEN = "#d9953a"
CABBAGE = "#8fd16a"
SAUSAGE = "#c8682e"
WATER = "#8fd0ff"
SAKE = "#e9f4ff"
OIL = "#f2c94c"


def _lw(w, h, f=0.025):
    return max(2.0, min(w, h) * f)


def _mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def _shreds(ctx, r, cx, cy, radius, n, colour, length, width):
    for _ in range(n):
        a = r.uniform(0, 2 * math.pi)
        rr = radius * math.sqrt(r.uniform(0, 1))
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        t = r.uniform(0, math.pi)
        ctx.move_to(x - length / 2 * math.cos(t), y - length / 2 * math.sin(t))
        ctx.curve_to(x, y - width * 2, x, y + width * 2, x + length / 2 * math.cos(t), y + length / 2 * math.sin(t))
        ctx.set_line_width(width)
        ctx.set_line_cap(1)
        d.set_color(ctx, d.shade(colour, r.uniform(-0.2, 0.25)))
        ctx.stroke()


# ------------------------------------------------------------------ bowl

def _bowl(ctx, w, h, bp):
    """A mixing bowl seen from above: a wide rim around a deep inside."""
    lw = _lw(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - lw
    d.soft_shadow(ctx, cx, cy + r * 0.06, r * 1.02, r * 0.98, 0.22)
    rim = d.color(bp.get("color", "#9fd8ff"))
    d.ellipse(ctx, cx, cy, r, r)
    d.fill_stroke(ctx, d.radial(cx - r * 0.3, cy - r * 0.3, r * 1.5, [(0, d.shade(rim, 0.6)), (1, d.shade(rim, -0.15))]),
                  d.outline_of(rim), lw)
    d.ellipse(ctx, cx, cy, r * 0.8, r * 0.8)
    d.fill_stroke(ctx, d.radial(cx + r * 0.2, cy + r * 0.2, r, [(0, (1, 1, 1, 1)), (1, d.shade(rim, 0.3))]),
                  d.shade(rim, -0.3), lw * 0.7)
    d.gloss(ctx, cx - r * 0.45, cy - r * 0.62, r * 0.3, r * 0.08, 0.6)


def _bowl_content(ctx, w, h, bp):
    """What lies in the bowl, a disc as wide as the bowl's inside."""
    what = bp["fill"]
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 * 0.92
    rnd = d.rng("bowl-" + what + str(bp.get("stage", 0)))
    lw = _lw(w, h, 0.012)
    if what == "flour":
        d.ellipse(ctx, cx, cy, r * 0.8, r * 0.72)
        ctx.set_source(d.radial(cx - r * 0.2, cy - r * 0.25, r, [(0, (1, 1, 1, 1)), (0.7, (0.97, 0.95, 0.9, 1)),
                                                                (1, (0.9, 0.87, 0.8, 1))]))
        ctx.fill()
        for _ in range(30):
            d.ellipse(ctx, cx + rnd.uniform(-r, r) * 0.6, cy + rnd.uniform(-r, r) * 0.55, 6, 4)
            ctx.set_source_rgba(0.85, 0.82, 0.75, 0.5)
            ctx.fill()
    elif what == "cabbage":
        _shreds(ctx, rnd, cx + r * 0.1, cy - r * 0.1, r * 0.55, 60, d.color(CABBAGE), r * 0.22, lw * 2.5)
    elif what == "egg":
        d.ellipse(ctx, cx, cy, r * 0.36, r * 0.3)
        d.fill_stroke(ctx, (1, 1, 0.97, 0.95), (0.85, 0.85, 0.8, 1), lw)
        d.ellipse(ctx, cx, cy, r * 0.16, r * 0.15)
        d.fill_stroke(ctx, d.radial(cx - 4, cy - 4, r * 0.16, [(0, d.color("#ffd43b")), (1, d.color("#f08c00"))]),
                      d.color("#c76a00"), lw)
        d.gloss(ctx, cx - r * 0.05, cy - r * 0.08, r * 0.05, r * 0.03, 0.8)
    elif what == "water":
        d.ellipse(ctx, cx, cy, r * 0.92, r * 0.92)
        ctx.set_source(d.radial(cx, cy, r, [(0, d.with_alpha(d.color(WATER), 0.25)), (1, d.with_alpha(d.color(WATER), 0.55))]))
        ctx.fill()
        for k in range(3):
            d.ellipse(ctx, cx - r * 0.2 + k * 12, cy - r * 0.3, r * (0.3 - 0.07 * k), r * (0.08 - 0.02 * k))
            ctx.set_source_rgba(1, 1, 1, 0.5)
            ctx.set_line_width(lw)
            ctx.stroke()
    elif what == "paste":
        d.ellipse(ctx, cx, cy, r * 0.9, r * 0.88)
        ctx.set_source(d.radial(cx, cy, r, [(0, (0.98, 0.95, 0.86, 0.9)), (1, (0.93, 0.88, 0.75, 0.9))]))
        ctx.fill()
    elif what == "batter":
        # stage 1: lumpy, white and green in streaks; stage 7: smooth golden batter
        t = (float(bp.get("stage", 7)) - 1) / 6.0
        base = _mix(d.color("#f7f1dc"), d.color(BATTER), t)
        d.ellipse(ctx, cx, cy, r * 0.92, r * 0.92)
        ctx.set_source(d.radial(cx - r * 0.2, cy - r * 0.2, r * 1.2, [(0, d.shade(base, 0.25)), (1, d.shade(base, -0.1))]))
        ctx.fill()
        for _ in range(int(14 * (1 - t)) + 2):
            a = rnd.uniform(0, 2 * math.pi)
            rr = r * rnd.uniform(0.1, 0.7)
            d.ellipse(ctx, cx + rr * math.cos(a), cy + rr * math.sin(a), r * 0.12, r * 0.08)
            d.set_color(ctx, d.with_alpha(d.color("#fff8e6"), 0.8 * (1 - t)))
            ctx.fill()
        # the swirl the whisk leaves
        ctx.save()
        ctx.translate(cx, cy)
        for k in range(3):
            ctx.new_path()
            for i in range(60):
                a = i / 60.0 * 4 * math.pi + k * 2.1
                rr = r * (0.1 + 0.7 * i / 60.0)
                ctx.line_to(rr * math.cos(a), rr * math.sin(a))
            ctx.set_source_rgba(*d.with_alpha(d.shade(base, -0.2), 0.35))
            ctx.set_line_width(lw * 1.5)
            ctx.stroke()
        ctx.restore()
        _shreds(ctx, rnd, cx, cy, r * 0.75, int(40 - 20 * t), d.color(CABBAGE), r * (0.2 - 0.1 * t), lw * (2.5 - t))
    else:
        raise ValueError("unknown bowl content %s" % what)


# ----------------------------------------------------------- ingredients

def _flour_bag(ctx, w, h, bp):
    """A paper bag of flour with a wheat ear on it, open at the top."""
    lw = _lw(w, h)
    paper = d.color("#f1e3c6")
    ctx.move_to(w * 0.14, h * 0.12)
    ctx.line_to(w * 0.86, h * 0.12)
    ctx.line_to(w * 0.9, h * 0.95)
    ctx.line_to(w * 0.1, h * 0.95)
    ctx.close_path()
    d.shaded_fill(ctx, paper, 0, h, lw, 0.3, -0.2)
    d.ellipse(ctx, w * 0.5, h * 0.12, w * 0.36, h * 0.05)
    d.fill_stroke(ctx, (1, 1, 1, 1), d.outline_of(paper), lw * 0.7)
    d.rounded_rect(ctx, w * 0.2, h * 0.38, w * 0.6, h * 0.36, w * 0.08)
    d.fill_stroke(ctx, d.color("#4dabf7"), d.color("#1c5d99"), lw * 0.7)
    ctx.move_to(w * 0.5, h * 0.7)
    ctx.line_to(w * 0.5, h * 0.44)
    ctx.set_source_rgba(*d.color("#f59f00"))
    ctx.set_line_width(lw)
    ctx.stroke()
    for i in range(4):
        for side in (-1, 1):
            d.ellipse(ctx, w * 0.5 + side * w * 0.05, h * (0.47 + 0.05 * i), w * 0.045, h * 0.022)
            d.fill_stroke(ctx, d.color("#ffd43b"), d.color("#e67700"), lw * 0.4)


def _flour_bag_tipped(ctx, w, h, bp):
    """The bag lying on its side, its opening to the left, flour spilling."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-math.pi / 2)
    bw, bh = h * 0.95, w * 0.75
    ctx.translate(-bw / 2, -bh / 2 - w * 0.05)
    _flour_bag(ctx, bw, bh, bp)
    ctx.restore()
    d.ellipse(ctx, w * 0.12, h * 0.55, w * 0.09, h * 0.2)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()


def _powder_fall(ctx, w, h, bp):
    """White powder pouring from the upper middle down to the lower left."""
    r = d.rng("powder")
    x0, y0, x1, y1 = w * 0.32, h * 0.45, w * 0.15, h * 0.95
    for i in range(140):
        t = r.uniform(0, 1)
        x = x0 + (x1 - x0) * t + r.gauss(0, 8 + 20 * t)
        y = y0 + (y1 - y0) * t + r.gauss(0, 6)
        s = r.uniform(4, 10) * (1 + t)
        d.ellipse(ctx, x, y, s, s)
        ctx.set_source_rgba(1, 1, 1, 0.55 + 0.3 * (1 - t))
        ctx.fill()


def _cabbage_pile(ctx, w, h, bp):
    r = d.rng("cabbage-pile")
    d.ellipse(ctx, w / 2, h * 0.55, w * 0.4, h * 0.3)
    d.fill_stroke(ctx, d.color("#c9f0a8"), d.color("#5c9e3a"), _lw(w, h, 0.02))
    _shreds(ctx, r, w / 2, h * 0.5, min(w, h) * 0.32, 70, d.color(CABBAGE), w * 0.14, max(3, w * 0.02))


def _cabbage_piece(ctx, w, h, bp):
    r = d.rng("piece%s" % bp.get("stage", 1))
    _shreds(ctx, r, w / 2, h / 2, min(w, h) * 0.3, 6, d.color(CABBAGE), w * 0.45, max(3, w * 0.08))


def _shadow(ctx, w, h, bp):
    d.soft_shadow(ctx, w / 2, h / 2, w / 2, h / 2, float(bp.get("alpha", 0.3)))


def _egg(ctx, w, h, bp):
    """A brown egg; stage 2 cracked with its halves opening at the bottom."""
    lw = _lw(w, h)
    shell = d.color("#f2d3ad")
    stage = int(bp.get("stage", 1))
    cx = w / 2
    if stage <= 1:
        ctx.move_to(cx, h * 0.06)
        ctx.curve_to(w * 0.95, h * 0.1, w * 0.95, h * 0.94, cx, h * 0.94)
        ctx.curve_to(w * 0.05, h * 0.94, w * 0.05, h * 0.1, cx, h * 0.06)
        ctx.close_path()
        d.shaded_fill(ctx, shell, 0, h, lw, 0.35, -0.2)
        d.gloss(ctx, w * 0.36, h * 0.3, w * 0.1, h * 0.08, 0.7)
        return
    for side in (-1, 1):
        ctx.save()
        ctx.translate(cx + side * w * 0.14, h * 0.45)
        ctx.rotate(side * 0.35)
        ctx.move_to(-w * 0.22, 0)
        ctx.curve_to(-w * 0.22, -h * 0.45, w * 0.22, -h * 0.45, w * 0.22, 0)
        for i in range(5):
            ctx.line_to(w * 0.22 - (i + 1) * w * 0.088, h * (0.06 if i % 2 == 0 else 0))
        ctx.close_path()
        d.shaded_fill(ctx, shell, -h * 0.4, 0, lw, 0.35, -0.2)
        ctx.restore()
    d.ellipse(ctx, cx, h * 0.72, w * 0.14, h * 0.12)
    d.fill_stroke(ctx, d.color("#ffc933"), d.color("#d08700"), lw * 0.7)


def _yolk_drop(ctx, w, h, bp):
    lw = _lw(w, h)
    ctx.move_to(w / 2, h * 0.05)
    ctx.curve_to(w * 0.75, h * 0.45, w * 0.8, h * 0.95, w / 2, h * 0.95)
    ctx.curve_to(w * 0.2, h * 0.95, w * 0.25, h * 0.45, w / 2, h * 0.05)
    d.fill_stroke(ctx, (1, 1, 0.96, 0.85), (0.85, 0.85, 0.8, 1), lw * 0.6)
    d.ellipse(ctx, w / 2, h * 0.7, w * 0.24, w * 0.22)
    d.fill_stroke(ctx, d.color("#ffc933"), d.color("#d08700"), lw * 0.7)


def _egg_splash(ctx, w, h, bp):
    lw = _lw(w, h, 0.02)
    r = d.rng("splash")
    for _ in range(10):
        a = r.uniform(0, 2 * math.pi)
        d.ellipse(ctx, w / 2 + math.cos(a) * w * 0.38, h / 2 + math.sin(a) * h * 0.34, 6, 5)
        ctx.set_source_rgba(1, 1, 0.96, 0.9)
        ctx.fill()
    d.ellipse(ctx, w / 2, h / 2, w * 0.34, h * 0.28)
    d.fill_stroke(ctx, (1, 1, 0.97, 0.95), (0.85, 0.85, 0.8, 1), lw)
    d.ellipse(ctx, w / 2, h / 2, w * 0.14, w * 0.13)
    d.fill_stroke(ctx, d.color("#ffc933"), d.color("#d08700"), lw)


def _jug_outline(ctx, w, h):
    ctx.move_to(w * 0.1, h * 0.22)
    ctx.line_to(w * 0.3, h * 0.28)
    ctx.line_to(w * 0.3, h * 0.92)
    ctx.line_to(w * 0.86, h * 0.92)
    ctx.line_to(w * 0.86, h * 0.22)
    ctx.close_path()


def _jug(ctx, w, h, bp):
    """A glass jug of water, its spout at the upper left."""
    lw = _lw(w, h)
    ctx.rectangle(w * 0.86, h * 0.3, w * 0.12, h * 0.4)
    ctx.set_source_rgba(*d.color("#74c0fc"))
    ctx.set_line_width(lw * 1.6)
    ctx.stroke()
    _jug_outline(ctx, w, h)
    d.fill_stroke(ctx, (0.92, 0.97, 1, 0.55), d.color("#4f8fc0"), lw)
    d.gloss(ctx, w * 0.42, h * 0.5, w * 0.05, h * 0.3, 0.7)


def _jug_water(ctx, w, h, bp):
    """The water inside the jug (also its own mask)."""
    d.rounded_rect(ctx, w * 0.04, h * 0.04, w * 0.92, h * 0.92, w * 0.06)
    ctx.set_source(d.vgradient(0, h, [(0, d.with_alpha(d.color(WATER), 0.75)), (1, d.with_alpha(d.shade(d.color(WATER), -0.2), 0.9))]))
    ctx.fill()
    ctx.move_to(w * 0.04, h * 0.1)
    ctx.curve_to(w * 0.3, h * 0.02, w * 0.6, h * 0.18, w * 0.96, h * 0.1)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(max(2, h * 0.04))
    ctx.stroke()


def _whisk(ctx, w, h, bp):
    """A whisk standing up, its wire loops at the bottom; with batter when stirring."""
    lw = _lw(w, h, 0.03)
    handle = d.color("#ff8787")
    d.rounded_rect(ctx, w * 0.36, h * 0.02, w * 0.28, h * 0.38, w * 0.12)
    d.shaded_fill(ctx, handle, 0, h * 0.4, lw)
    for k in range(4):
        sx = (k + 1) / 5.0
        ctx.move_to(w / 2 - w * 0.08, h * 0.4)
        ctx.curve_to(w * (0.5 - 0.48 * sx), h * 0.62, w * (0.5 - 0.4 * sx), h * 0.98, w / 2, h * 0.97)
        ctx.curve_to(w * (0.5 + 0.4 * sx), h * 0.98, w * (0.5 + 0.48 * sx), h * 0.62, w / 2 + w * 0.08, h * 0.4)
    ctx.set_source_rgba(0.6, 0.64, 0.7, 1)
    ctx.set_line_width(lw)
    ctx.stroke()
    if bp.get("batter"):
        r = d.rng("whisk-batter")
        for _ in range(16):
            d.ellipse(ctx, w / 2 + r.uniform(-0.35, 0.35) * w, h * r.uniform(0.72, 0.95), w * 0.08, h * 0.02)
            d.set_color(ctx, d.color(BATTER))
            ctx.fill()


# ------------------------------------------------------------ the stove

def _stove(ctx, w, h, bp):
    part = bp.get("part", "top")
    lw = _lw(w, h, 0.015)
    cx, cy = w / 2, h / 2
    if part == "top":
        d.rounded_rect(ctx, lw, h * 0.08, w - 2 * lw, h * 0.84, w * 0.06)
        d.shaded_fill(ctx, d.color("#dee2e6"), 0, h, lw, 0.4, -0.3)
        d.rounded_rect(ctx, w * 0.06, h * 0.14, w * 0.88, h * 0.72, w * 0.04)
        d.fill_stroke(ctx, d.color("#343a40"), None)
        for k in range(3):
            d.ellipse(ctx, w * (0.3 + 0.2 * k), h * 0.9, w * 0.035, w * 0.035)
            d.fill_stroke(ctx, d.color("#fa5252"), d.color("#862e2e"), lw)
    elif part == "burner":
        for rr in (0.32, 0.22):
            d.ellipse(ctx, cx, cy, w * rr, h * rr * w / h * 0.8)
            ctx.set_source_rgba(0.55, 0.58, 0.62, 1)
            ctx.set_line_width(lw * 3)
            ctx.stroke()
        for i in range(16):
            a = i * math.pi / 8
            fx, fy = cx + math.cos(a) * w * 0.27, cy + math.sin(a) * h * 0.27 * 0.8 * w / h
            d.ellipse(ctx, fx, fy, w * 0.02, w * 0.03)
            ctx.set_source_rgba(*d.color("#4dabf7"))
            ctx.fill()
    elif part == "glow":
        d.soft_shadow(ctx, cx, cy, w * 0.45, h * 0.4, 0.0)
        ctx.set_source(d.radial(cx, cy, w * 0.42, [(0, (1, 0.6, 0.2, 0.75)), (0.6, (1, 0.4, 0.1, 0.35)), (1, (1, 0.3, 0.1, 0))]))
        d.ellipse(ctx, cx, cy, w * 0.45, h * 0.42)
        ctx.fill()
    else:
        raise ValueError("unknown stove part %s" % part)


def _big_pan(ctx, w, h, bp):
    """A big frying pan seen from above. "disc" gives the pan's middle and
    radius as shares of the picture; the handle points left."""
    disc = bp.get("disc", [0.6, 0.5, 0.36])
    cx, cy, r = w * disc[0], h * disc[1], w * disc[2]
    lw = _lw(w, h, 0.012)
    body = d.color("#40454d")
    if bp.get("handle", "left") == "left":
        d.rounded_rect(ctx, lw, cy - h * 0.05, cx - r + w * 0.02, h * 0.1, h * 0.05)
        d.shaded_fill(ctx, d.color("#8b5a2b"), cy - h * 0.05, cy + h * 0.05, lw)
    else:
        for side in (-1, 1):
            d.rounded_rect(ctx, cx + side * r - w * 0.06 + side * w * 0.03, cy - h * 0.05, w * 0.12, h * 0.1, h * 0.04)
            d.shaded_fill(ctx, d.color("#8b5a2b"), cy - h * 0.05, cy + h * 0.05, lw)
    d.ellipse(ctx, cx, cy, r, r * float(bp.get("squash", 1.0)))
    d.fill_stroke(ctx, d.radial(cx, cy - r * 0.4, r * 1.4, [(0, d.shade(body, 0.45)), (1, d.shade(body, -0.2))]),
                  d.shade(body, -0.6), lw * 2)
    d.ellipse(ctx, cx, cy, r * 0.88, r * 0.88 * float(bp.get("squash", 1.0)))
    d.fill_stroke(ctx, d.radial(cx, cy, r, [(0, d.shade(body, -0.05)), (1, d.shade(body, -0.35))]), None)
    d.gloss(ctx, cx - r * 0.35, cy - r * 0.55, r * 0.3, r * 0.07, 0.35)


def _liquid(ctx, w, h, bp):
    """Oil or sake lying in the pan: a glossy pool."""
    c = d.color(bp.get("color", OIL))
    alpha = float(bp.get("alpha", 0.7))
    d.ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
    ctx.set_source(d.radial(w * 0.45, h * 0.4, max(w, h) * 0.6, [(0, d.with_alpha(d.shade(c, 0.5), alpha)),
                                                                 (1, d.with_alpha(c, alpha))]))
    ctx.fill()
    for k in range(3):
        d.ellipse(ctx, w * (0.3 + 0.2 * k), h * (0.35 + 0.12 * (k % 2)), w * 0.08, h * 0.03)
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.fill()


# ------------------------------------------------------------ bottles

def _bottle(ctx, w, h, bp):
    """A bottle standing up: oil (yellow-green, olive label) or sake (white
    with a blue label)."""
    lw = _lw(w, h)
    glass = d.color(bp.get("color", "#c5e17a"))
    label = d.color(bp.get("label", "#2f9e44"))
    ctx.move_to(w * 0.4, h * 0.04)
    ctx.line_to(w * 0.6, h * 0.04)
    ctx.line_to(w * 0.6, h * 0.3)
    ctx.curve_to(w * 0.9, h * 0.36, w * 0.9, h * 0.42, w * 0.9, h * 0.5)
    ctx.line_to(w * 0.9, h * 0.93)
    ctx.line_to(w * 0.1, h * 0.93)
    ctx.line_to(w * 0.1, h * 0.5)
    ctx.curve_to(w * 0.1, h * 0.42, w * 0.1, h * 0.36, w * 0.4, h * 0.3)
    ctx.close_path()
    d.fill_stroke(ctx, d.hgradient(0, w, [(0, d.shade(glass, -0.1)), (0.4, d.shade(glass, 0.4)), (1, d.shade(glass, -0.2))]),
                  d.outline_of(glass), lw)
    d.rounded_rect(ctx, w * 0.36, h * 0.0, w * 0.28, h * 0.07, w * 0.04)
    d.fill_stroke(ctx, d.color(bp.get("cap", "#e03131")), d.color("#7a1b1b"), lw * 0.6)
    d.rounded_rect(ctx, w * 0.16, h * 0.55, w * 0.68, h * 0.26, w * 0.06)
    d.fill_stroke(ctx, label, d.outline_of(label), lw * 0.6)
    mark = bp.get("mark", "drop")
    if mark == "drop":
        ctx.move_to(w / 2, h * 0.59)
        ctx.curve_to(w * 0.62, h * 0.68, w * 0.6, h * 0.77, w / 2, h * 0.77)
        ctx.curve_to(w * 0.4, h * 0.77, w * 0.38, h * 0.68, w / 2, h * 0.59)
        d.fill_stroke(ctx, d.color(OIL), None)
    else:
        d.ellipse(ctx, w / 2, h * 0.68, w * 0.14, w * 0.14)
        d.fill_stroke(ctx, (1, 1, 1, 1), None)
        d.ellipse(ctx, w / 2, h * 0.68, w * 0.07, w * 0.07)
        d.fill_stroke(ctx, d.color("#e03131"), None)
    d.gloss(ctx, w * 0.3, h * 0.5, w * 0.05, h * 0.15, 0.7)


def _bottle_tipped(ctx, w, h, bp):
    """The bottle tipped over to the left, its mouth at the lower left."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-math.radians(float(bp.get("tilt", 115))))
    bw, bh = min(w, h) * 0.55, max(w, h) * 0.85
    ctx.translate(-bw / 2, -bh / 2)
    _bottle(ctx, bw, bh, bp)
    ctx.restore()


def _stream(ctx, w, h, bp):
    """Liquid running from the upper middle (the bottle's mouth) down and to
    the left; "stage" 1 or 2 shifts the wave so two frames flow."""
    c = d.color(bp.get("color", OIL))
    phase = float(bp.get("stage", 1)) * math.pi
    x0, y0 = w * float(bp.get("from", 0.3)), h * 0.42
    ctx.move_to(x0, y0)
    pts = []
    for i in range(21):
        t = i / 20.0
        pts.append((x0 - w * 0.12 * t * t + math.sin(phase + t * 9) * 3, y0 + (h - y0) * t))
    for x, y in pts:
        ctx.line_to(x, y)
    for x, y in reversed(pts):
        ctx.line_to(x + 8 + 6 * (y - y0) / h, y)
    ctx.close_path()
    d.fill_stroke(ctx, d.with_alpha(c, float(bp.get("alpha", 0.9))), d.with_alpha(d.shade(c, -0.3), 0.8), 1.5)
    for k in range(4):
        t = ((k + float(bp.get("stage", 1)) * 0.5) % 4) / 4.0 + 0.1
        d.ellipse(ctx, x0 - w * 0.12 * t * t + 4, y0 + (h - y0) * t, 3, 6)
        ctx.set_source_rgba(1, 1, 1, 0.7)
        ctx.fill()


def _coaster(ctx, w, h, bp):
    """A little straw mat the bottle stands on."""
    lw = _lw(w, h, 0.03)
    d.ellipse(ctx, w / 2, h / 2, w / 2 - lw, h / 2 - lw)
    d.fill_stroke(ctx, d.color("#e9c46a"), d.color("#9c6b1f"), lw)
    for i in range(1, 6):
        d.ellipse(ctx, w / 2, h / 2, (w / 2 - lw) * i / 6, (h / 2 - lw) * i / 6)
        ctx.set_source_rgba(0.6, 0.42, 0.12, 0.45)
        ctx.set_line_width(lw * 0.6)
        ctx.stroke()


# ------------------------------------------------------- spoon, spatula

def _spoon(ctx, w, h, bp):
    """A big round spoon, its bowl at the lower left, its handle going up right."""
    lw = _lw(w, h, 0.03)
    metal = d.color("#ced4da")
    ctx.move_to(w * 0.4, h * 0.62)
    ctx.line_to(w * 0.92, h * 0.06)
    ctx.set_line_width(w * 0.09)
    ctx.set_line_cap(1)
    ctx.set_source_rgba(*d.outline_of(metal))
    ctx.stroke_preserve()
    ctx.set_line_width(w * 0.06)
    ctx.set_source_rgba(*metal)
    ctx.stroke()
    d.ellipse(ctx, w * 0.3, h * 0.74, w * 0.25, h * 0.2)
    d.fill_stroke(ctx, d.radial(w * 0.25, h * 0.7, w * 0.3, [(0, (1, 1, 1, 1)), (1, metal)]), d.outline_of(metal), lw)


def _blob(ctx, w, h, bp):
    c = d.color(bp.get("color", BATTER))
    r = d.rng("blob")
    ctx.new_path()
    for i in range(12):
        a = i / 12.0 * 2 * math.pi
        rr = 0.42 + r.uniform(-0.05, 0.05)
        ctx.line_to(w / 2 + math.cos(a) * w * rr, h / 2 + math.sin(a) * h * rr)
    ctx.close_path()
    d.fill_stroke(ctx, d.radial(w * 0.4, h * 0.4, w * 0.5, [(0, d.shade(c, 0.4)), (1, c)]), d.shade(c, -0.3), 2)
    _shreds(ctx, r, w / 2, h / 2, w * 0.28, 5, d.color(CABBAGE), w * 0.15, 2)


def _spatula(ctx, w, h, bp):
    """A flat turner, its blade at the lower left, its handle going up right."""
    lw = _lw(w, h, 0.025)
    ctx.move_to(w * 0.5, h * 0.5)
    ctx.line_to(w * 0.94, h * 0.06)
    ctx.set_line_width(w * 0.1)
    ctx.set_line_cap(1)
    ctx.set_source_rgba(*d.color("#5c3d1e"))
    ctx.stroke_preserve()
    ctx.set_line_width(w * 0.07)
    ctx.set_source_rgba(*d.color("#a0522d"))
    ctx.stroke()
    ctx.save()
    ctx.translate(w * 0.34, h * 0.66)
    ctx.rotate(-math.pi / 4)
    d.rounded_rect(ctx, -w * 0.26, -h * 0.17, w * 0.52, h * 0.34, w * 0.05)
    metal = d.color("#dee2e6")
    d.fill_stroke(ctx, d.vgradient(-h * 0.17, h * 0.17, [(0, (1, 1, 1, 1)), (1, metal)]), d.outline_of(metal), lw)
    for k in range(3):
        d.rounded_rect(ctx, -w * 0.15 + k * w * 0.11, -h * 0.08, w * 0.04, h * 0.16, w * 0.02)
        ctx.set_source_rgba(*d.shade(metal, -0.35))
        ctx.fill()
    ctx.restore()


# ------------------------------------------------------------ pancakes

def _pancake_colour(stage):
    t = min(1.0, max(0.0, (float(stage) - 1) / 6.0))
    return _mix(d.color(PANCAKE_RAW), d.color(PANCAKE_GOLDEN), t), t


def _pancake(ctx, w, h, bp):
    """A round pancake seen from above: pale and wet at stage 1, golden with
    brown spots at stage 7; green cabbage shows in it."""
    c, t = _pancake_colour(bp.get("stage", 7))
    lw = _lw(w, h, 0.02)
    r = d.rng("pancake")
    ctx.new_path()
    for i in range(24):
        a = i / 24.0 * 2 * math.pi
        rr = 0.46 + r.uniform(-0.02, 0.02)
        ctx.line_to(w / 2 + math.cos(a) * w * rr, h / 2 + math.sin(a) * h * rr)
    ctx.close_path()
    d.fill_stroke(ctx, d.radial(w * 0.45, h * 0.42, w * 0.55, [(0, d.shade(c, 0.3 * (1 - t) + 0.1)), (1, d.shade(c, -0.12 * t))]),
                  d.shade(c, -0.35), lw)
    if t < 0.4:
        for _ in range(10):
            d.ellipse(ctx, w / 2 + r.uniform(-0.3, 0.3) * w, h / 2 + r.uniform(-0.3, 0.3) * h, 5, 4)
            ctx.set_source_rgba(1, 1, 1, 0.5 * (1 - t))
            ctx.fill()
    for _ in range(int(16 * t)):
        d.ellipse(ctx, w / 2 + r.uniform(-0.32, 0.32) * w, h / 2 + r.uniform(-0.32, 0.32) * h, w * 0.04, h * 0.03)
        ctx.set_source_rgba(0.55, 0.3, 0.1, 0.45 * t)
        ctx.fill()
    _shreds(ctx, r, w / 2, h / 2, w * 0.33, 18, _mix(d.color(CABBAGE), d.color("#6a8f3a"), t), w * 0.1, max(2, w * 0.012))


def _roll(ctx, w, h, bp):
    """The roll on the pan: stage 1 the flat pancake, 2 with the sausage at
    its near edge, 3 and 4 rolled a third and two thirds, 5 the whole roll."""
    stage = int(bp.get("stage", 5))
    c, _ = _pancake_colour(7)
    lw = _lw(w, h, 0.02)
    sw, sh = w * 0.78, h * 0.2
    sx = (w - sw) / 2
    if stage <= 4:
        flat = {1: 1.0, 2: 1.0, 3: 0.66, 4: 0.36}[stage]
        ph = h * 0.8 * flat
        d.ellipse(ctx, w / 2, h * 0.9 - ph / 2, w * 0.44, ph / 2)
        d.fill_stroke(ctx, d.radial(w / 2, h * 0.9 - ph / 2, w * 0.5, [(0, d.shade(c, 0.2)), (1, c)]), d.shade(c, -0.35), lw)
        r = d.rng("roll")
        _shreds(ctx, r, w / 2, h * 0.9 - ph / 2, min(w * 0.3, ph * 0.35), 12, d.color("#6a8f3a"), w * 0.06, 2)
    if stage == 2:
        sausage_at(ctx, sx, h * 0.06, sw, sh, d.color(SAUSAGE), 0, 0.6)
    elif stage >= 3:
        thick = {3: 0.26, 4: 0.34, 5: 0.42}[stage]
        bh = h * thick
        by = h * 0.06
        sausage_at(ctx, sx - w * 0.06, by + bh / 2 - sh / 2, sw + w * 0.12, sh, d.color(SAUSAGE), 0, 0.6)
        d.capsule(ctx, sx, by, sw, bh)
        d.shaded_fill(ctx, c, by, by + bh, lw, 0.3, -0.25)
        for i in range(stage):
            x = sx + sw * (0.15 + 0.7 * i / max(1, stage - 1))
            ctx.move_to(x, by + lw)
            ctx.curve_to(x - w * 0.02, by + bh * 0.4, x - w * 0.02, by + bh * 0.6, x, by + bh - lw)
        ctx.set_source_rgba(*d.with_alpha(d.shade(c, -0.4), 0.6))
        ctx.set_line_width(lw)
        ctx.stroke()


def _rolled(ctx, w, h, bp):
    """The finished roll seen from the side, sausage ends showing."""
    c, _ = _pancake_colour(7)
    lw = _lw(w, h, 0.03)
    sausage_at(ctx, 0, h * 0.3, w, h * 0.4, d.color(SAUSAGE), 0, 0.6)
    d.capsule(ctx, w * 0.1, h * 0.08, w * 0.8, h * 0.84)
    d.shaded_fill(ctx, c, 0, h, lw, 0.3, -0.25)
    for i in range(5):
        x = w * (0.2 + 0.15 * i)
        ctx.move_to(x, h * 0.1)
        ctx.curve_to(x - w * 0.03, h * 0.4, x - w * 0.03, h * 0.6, x, h * 0.9)
    ctx.set_source_rgba(*d.with_alpha(d.shade(c, -0.4), 0.6))
    ctx.set_line_width(lw)
    ctx.stroke()
    d.gloss(ctx, w / 2, h * 0.25, w * 0.3, h * 0.08, 0.5)


# ------------------------------------------------------------ the lid

def _lid(ctx, w, h, bp):
    """A glass lid seen from above: a steel rim, the glass with a shine, a red
    knob on a steel collar in the middle. The lid's round lies wholly inside
    the picture; "middle" (shares of the picture, default its centre) and
    "radius" (share of the width, the rim's outer edge) fit it to the pan."""
    middle = bp.get("middle", [0.5, 0.5])
    cx, cy = w * float(middle[0]), h * float(middle[1])
    rim = _lw(w, h, 0.02)
    r = w * float(bp.get("radius", 0.46)) - rim / 2
    steel = d.color("#868e96")
    d.ellipse(ctx, cx, cy, r, r)
    ctx.set_source(d.radial(cx - r * 0.3, cy - r * 0.35, r * 1.5,
                            [(0, (0.93, 0.97, 1, 0.5)), (0.6, (0.8, 0.9, 1, 0.38)), (1, (0.65, 0.78, 0.9, 0.5))]))
    ctx.fill_preserve()
    d.set_color(ctx, steel)
    ctx.set_line_width(rim)
    ctx.stroke()
    # the outer edge of the rim, darker, and its inner lip, lighter
    d.ellipse(ctx, cx, cy, r + rim * 0.4, r + rim * 0.4)
    d.set_color(ctx, d.shade(steel, -0.5))
    ctx.set_line_width(rim * 0.2)
    ctx.stroke()
    d.ellipse(ctx, cx, cy, r - rim * 0.6, r - rim * 0.6)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.set_line_width(rim * 0.25)
    ctx.stroke()
    # the shine: a curved streak along the upper left of the glass
    ctx.new_path()
    ctx.arc(cx, cy, r * 0.78, math.radians(200), math.radians(250))
    ctx.set_source_rgba(1, 1, 1, 0.75)
    ctx.set_line_width(r * 0.07)
    ctx.set_line_cap(1)
    ctx.stroke()
    ctx.arc(cx, cy, r * 0.78, math.radians(262), math.radians(272))
    ctx.stroke()
    knob = r * 0.16
    d.soft_shadow(ctx, cx + knob * 0.2, cy + knob * 0.35, knob * 1.5, knob * 1.2, 0.35)
    d.ellipse(ctx, cx, cy, knob * 1.3, knob * 1.3)
    d.fill_stroke(ctx, d.radial(cx - knob * 0.4, cy - knob * 0.4, knob * 1.6,
                                [(0, d.color("#f1f3f5")), (1, steel)]), d.shade(steel, -0.5), rim * 0.3)
    d.ellipse(ctx, cx, cy, knob, knob)
    d.fill_stroke(ctx, d.radial(cx - knob * 0.3, cy - knob * 0.3, knob * 1.2,
                                [(0, d.color("#ff8787")), (1, d.color("#c92a2a"))]), d.color("#6b1414"), rim * 0.3)
    d.gloss(ctx, cx - knob * 0.2, cy - knob * 0.45, knob * 0.5, knob * 0.25, 0.7)


def _bubble(ctx, w, h, bp):
    lw = max(2.0, w * 0.08)
    d.ellipse(ctx, w / 2, h / 2, w / 2 - lw, h / 2 - lw)
    d.fill_stroke(ctx, (1, 1, 1, 0.3), (1, 1, 1, 0.9), lw)
    d.ellipse(ctx, w * 0.38, h * 0.36, w * 0.1, h * 0.07)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()


ITEMS = {
    "bowl": _bowl,
    "bowl-content": _bowl_content,
    "flour-bag": _flour_bag,
    "flour-bag-tipped": _flour_bag_tipped,
    "powder-fall": _powder_fall,
    "cabbage-pile": _cabbage_pile,
    "cabbage-piece": _cabbage_piece,
    "shadow": _shadow,
    "egg": _egg,
    "yolk-drop": _yolk_drop,
    "egg-splash": _egg_splash,
    "jug": _jug,
    "jug-water": _jug_water,
    "whisk": _whisk,
    "stove": _stove,
    "big-pan": _big_pan,
    "liquid": _liquid,
    "bottle": _bottle,
    "bottle-tipped": _bottle_tipped,
    "stream": _stream,
    "coaster": _coaster,
    "spoon": _spoon,
    "blob": _blob,
    "spatula": _spatula,
    "pancake": _pancake,
    "roll": _roll,
    "rolled": _rolled,
    "lid": _lid,
    "bubble": _bubble,
}


@kind("japanese-kitchen", required=("size", "item"))
def japanese_kitchen(ctx, w, h, blueprint):
    item = blueprint["item"]
    fn = ITEMS.get(item)
    if fn is None:
        raise ValueError("unknown kitchen item %s" % item)
    fn(ctx, w, h, blueprint)
