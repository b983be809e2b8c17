"""Drawing helpers shared by every picture kind (Cairo, anti-aliased).

Coordinates are Cairo's: origin at the top left, y down, in pixels.
"""

import math
import random

import cairo

from .description import parse_color

FONT_FAMILY = "eurofurence"


def color(value, default="#ffffff"):
    return parse_color(value if value is not None else default)


def shade(c, amount):
    """amount < 0 darkens towards black, > 0 lightens towards white."""
    r, g, b, a = c
    if amount < 0:
        f = 1.0 + amount
        return (r * f, g * f, b * f, a)
    return (r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a)


def with_alpha(c, alpha):
    return (c[0], c[1], c[2], alpha)


def outline_of(c):
    return shade(c, -0.55)


def set_color(ctx, c):
    ctx.set_source_rgba(*c)


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rotation=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rotation + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def heart_path(ctx, cx, cy, s):
    """Heart about s wide, centred on (cx, cy)."""
    ctx.move_to(cx, cy + 0.42 * s)
    ctx.curve_to(cx - 0.62 * s, cy - 0.02 * s, cx - 0.42 * s, cy - 0.62 * s, cx, cy - 0.24 * s)
    ctx.curve_to(cx + 0.42 * s, cy - 0.62 * s, cx + 0.62 * s, cy - 0.02 * s, cx, cy + 0.42 * s)
    ctx.close_path()


def capsule(ctx, x, y, w, h):
    rounded_rect(ctx, x, y, w, h, min(w, h) / 2.0)


def vgradient(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *c)
    return g


def hgradient(x0, x1, stops):
    g = cairo.LinearGradient(x0, 0, x1, 0)
    for off, c in stops:
        g.add_color_stop_rgba(off, *c)
    return g


def radial(cx, cy, r, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, 0, cx, cy, r)
    for off, c in stops:
        g.add_color_stop_rgba(off, *c)
    return g


def fill_stroke(ctx, fill, stroke=None, width=0.0):
    """Fills the current path with a colour or pattern and outlines it."""
    if isinstance(fill, tuple):
        set_color(ctx, fill)
    else:
        ctx.set_source(fill)
    if stroke is not None and width > 0:
        ctx.fill_preserve()
        set_color(ctx, stroke)
        ctx.set_line_width(width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    else:
        ctx.fill()


def shaded_fill(ctx, base, y0, y1, stroke_width, light=0.35, dark=-0.18):
    """Cartoon fill: lighter at the top, darker at the bottom, dark outline."""
    fill_stroke(ctx, vgradient(y0, y1, [(0, shade(base, light)), (0.55, base), (1, shade(base, dark))]),
                outline_of(base), stroke_width)


def gloss(ctx, cx, cy, rx, ry, alpha=0.45):
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source(vgradient(cy - ry, cy + ry, [(0, (1, 1, 1, alpha)), (1, (1, 1, 1, 0))]))
    ctx.fill()


def soft_shadow(ctx, cx, cy, rx, ry, alpha=0.25):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1.0, ry / max(rx, 0.01))
    ctx.set_source(radial(0, 0, rx, [(0, (0, 0, 0, alpha)), (0.7, (0, 0, 0, alpha * 0.6)), (1, (0, 0, 0, 0))]))
    ctx.arc(0, 0, rx, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def text(ctx, s, cx, cy, size, fill=(1, 1, 1, 1), stroke=None, stroke_width=0.0, halo=None,
         halo_width=0.0):
    """Centred text in the game's font, optionally outlined."""
    ctx.save()
    ctx.select_font_face(FONT_FAMILY, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    x = cx - ext.x_advance / 2.0
    fe = ctx.font_extents()
    y = cy + (fe[0] - fe[1]) / 2.0
    ctx.move_to(x, y)
    ctx.text_path(s)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    if halo is not None and halo_width > 0:
        set_color(ctx, halo)
        ctx.set_line_width(halo_width)
        ctx.stroke_preserve()
    if stroke is not None and stroke_width > 0:
        set_color(ctx, stroke)
        ctx.set_line_width(stroke_width)
        ctx.stroke_preserve()
    if isinstance(fill, tuple):
        set_color(ctx, fill)
    else:
        ctx.set_source(fill)
    ctx.fill()
    ctx.restore()


def text_width(ctx, s, size):
    ctx.save()
    ctx.select_font_face(FONT_FAMILY, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    w = ctx.text_extents(s).x_advance
    ctx.restore()
    return w


def fit_text_size(ctx, s, size, max_width):
    w = text_width(ctx, s, size)
    return size if w <= max_width else size * max_width / w


def rng(seed_text):
    return random.Random(seed_text)
