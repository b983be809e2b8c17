"""Kitchen tools of the regular cooking steps: the grill with its glow, the
cutting board, the knife and its shadow, the napkin, bread crumbs and the
dashed cutting line drawn over a bun."""

import math

import cairo

from . import draw as d
from .registry import kind


def _lw(w, h, f=0.02):
    return max(2.0, min(w, h) * f)


@kind("grill", required=("size",))
def grill(ctx, w, h, blueprint):
    """A barbecue grill seen from above at an angle: a dark firebox with
    glowing coals under silver bars, legs below."""
    lw = _lw(w, h)
    body = d.color(blueprint.get("color", "#3b3f46"))
    top, box_h = h * 0.06, h * 0.78
    for lx in (w * 0.16, w * 0.84):
        d.rounded_rect(ctx, lx - w * 0.03, top + box_h - h * 0.04, w * 0.06, h * 0.2, w * 0.02)
        d.fill_stroke(ctx, d.shade(body, -0.2), d.shade(body, -0.6), lw * 0.7)
    d.rounded_rect(ctx, lw, top, w - 2 * lw, box_h, h * 0.08)
    d.fill_stroke(ctx, d.vgradient(top, top + box_h, [(0, d.shade(body, 0.25)), (1, d.shade(body, -0.3))]),
                  d.shade(body, -0.6), lw)
    inset = w * 0.06
    d.rounded_rect(ctx, inset, top + inset * 0.8, w - 2 * inset, box_h - inset * 1.6, h * 0.05)
    ctx.set_source(d.radial(w / 2, top + box_h / 2, w * 0.55,
                            [(0, d.color("#ffb347")), (0.55, d.color("#e8590c")), (1, d.color("#5c1d04"))]))
    ctx.fill()
    r = d.rng("coals%r" % w)
    for _ in range(int(w * h / 2500)):
        cx, cy = r.uniform(inset * 1.5, w - inset * 1.5), r.uniform(top + inset * 1.3, top + box_h - inset * 1.3)
        d.ellipse(ctx, cx, cy, r.uniform(6, 14), r.uniform(4, 9))
        ctx.set_source_rgba(0.25, 0.08, 0.02, 0.55)
        ctx.fill()
    bar = d.color("#ced4da")
    n = int(blueprint.get("bars", 7))
    for i in range(n):
        y = top + inset + (box_h - 2 * inset) * (i + 0.5) / n
        ctx.move_to(inset * 0.7, y)
        ctx.line_to(w - inset * 0.7, y)
        ctx.set_line_cap(1)
        ctx.set_line_width(h * 0.022)
        ctx.set_source_rgba(*d.shade(bar, -0.45))
        ctx.stroke()
        ctx.move_to(inset * 0.7, y - h * 0.004)
        ctx.line_to(w - inset * 0.7, y - h * 0.004)
        ctx.set_line_width(h * 0.012)
        d.set_color(ctx, bar)
        ctx.stroke()


@kind("glow", required=("size",))
def glow(ctx, w, h, blueprint):
    """A soft round glow, bright in the middle and clear at the edge."""
    c = d.color(blueprint.get("color", "#ff922b"))
    alpha = float(blueprint.get("alpha", 0.6))
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2, h / 2)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, max(w, h) / 2)
    g.add_color_stop_rgba(0, c[0], c[1], c[2], alpha)
    g.add_color_stop_rgba(0.6, c[0], c[1], c[2], alpha * 0.5)
    g.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
    ctx.set_source(g)
    ctx.fill()


@kind("cutting-board", required=("size",))
def cutting_board(ctx, w, h, blueprint):
    """A wooden board with a handle hole and grain lines."""
    wood = d.color(blueprint.get("color", "#d9a066"))
    lw = _lw(w, h)
    d.soft_shadow(ctx, w / 2, h * 0.55, w * 0.5, h * 0.45, 0.2)
    d.rounded_rect(ctx, lw, lw, w - 2 * lw, h - 2 * lw, h * 0.14)
    d.shaded_fill(ctx, wood, 0, h, lw, 0.2, -0.2)
    r = d.rng("grain%r" % w)
    for _ in range(9):
        y = r.uniform(h * 0.15, h * 0.85)
        ctx.move_to(w * 0.08, y)
        ctx.curve_to(w * 0.35, y + r.uniform(-8, 8), w * 0.65, y + r.uniform(-8, 8), w * 0.9, y)
        ctx.set_source_rgba(*d.shade(wood, -0.25)[:3], 0.5)
        ctx.set_line_width(lw * 0.6)
        ctx.stroke()
    d.ellipse(ctx, w * 0.93, h * 0.5, w * 0.02, h * 0.08)
    d.fill_stroke(ctx, d.shade(wood, -0.45), None)


@kind("knife", required=("size",))
def knife(ctx, w, h, blueprint):
    """A bread knife lying flat, its serrated blade pointing left along the
    top of the picture and its wooden handle at the right. The blade covers
    the band blade_top..blade_bottom (fractions of the height, from the top),
    so that the working point the game gives the knife lies on the blade."""
    lw = _lw(w, h, 0.02)
    steel = d.color("#dee2e6")
    top, bottom = h * float(blueprint.get("blade_top", 0.06)), h * float(blueprint.get("blade_bottom", 0.3))
    tip, hilt = w * 0.03, w * 0.66
    ctx.move_to(hilt, top)
    ctx.line_to(tip + (bottom - top) * 0.6, top)
    ctx.curve_to(tip, top, tip, bottom, tip + lw, bottom)
    teeth = 14
    for i in range(teeth):
        x = tip + (hilt - tip) * (i + 1) / teeth
        ctx.line_to(x - (hilt - tip) / teeth / 2, bottom + (lw * 1.5 if i % 2 == 0 else 0))
        ctx.line_to(x, bottom)
    ctx.close_path()
    d.fill_stroke(ctx, d.vgradient(top, bottom, [(0, d.shade(steel, 0.4)), (1, d.shade(steel, -0.3))]),
                  d.color("#495057"), lw)
    ctx.move_to(tip + (bottom - top), top + (bottom - top) * 0.3)
    ctx.line_to(hilt - lw * 2, top + (bottom - top) * 0.3)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.set_line_width(lw)
    ctx.stroke()
    hy, hh = top - lw * 0.5, bottom - top + lw * 2
    d.rounded_rect(ctx, hilt - lw, hy, w - hilt - lw, hh, hh * 0.45)
    d.shaded_fill(ctx, d.color("#a0522d"), hy, hy + hh, lw)
    for x in (hilt + (w - hilt) * 0.3, hilt + (w - hilt) * 0.65):
        d.ellipse(ctx, x, hy + hh / 2, hh * 0.13, hh * 0.13)
        d.fill_stroke(ctx, d.color("#f1f3f5"), d.color("#495057"), lw * 0.5)


@kind("napkin", required=("size",))
def napkin(ctx, w, h, blueprint):
    """A folded checked napkin."""
    c = d.color(blueprint.get("color", "#ff8787"))
    lw = _lw(w, h)
    d.rounded_rect(ctx, lw, lw, w - 2 * lw, h - 2 * lw, min(w, h) * 0.08)
    d.fill_stroke(ctx, d.color("#ffffff"), d.shade(c, -0.3), lw)
    n = 6
    ctx.save()
    d.rounded_rect(ctx, lw, lw, w - 2 * lw, h - 2 * lw, min(w, h) * 0.08)
    ctx.clip()
    for i in range(n):
        ctx.rectangle(lw + (w - 2 * lw) * i / n, 0, (w - 2 * lw) / (2 * n), h)
        ctx.rectangle(0, lw + (h - 2 * lw) * i / n, w, (h - 2 * lw) / (2 * n))
    ctx.set_source_rgba(c[0], c[1], c[2], 0.45)
    ctx.fill()
    ctx.restore()


@kind("crumbs", required=("size",))
def crumbs(ctx, w, h, blueprint):
    """Bread crumbs scattered over an area."""
    r = d.rng("crumbs%r" % w)
    for _ in range(int(blueprint.get("count", 40))):
        cx, cy = r.uniform(w * 0.1, w * 0.9), r.uniform(h * 0.2, h * 0.8)
        d.ellipse(ctx, cx, cy, r.uniform(2, 6), r.uniform(2, 4))
        d.fill_stroke(ctx, d.color(r.choice(["#e09a4a", "#ffe7b8", "#c47a34"])), None)


@kind("cut-line", required=("size",))
def cut_line(ctx, w, h, blueprint):
    """The dashed line that shows where to saw a bun open, with a small
    scissors-like arrow at the right."""
    c = d.color(blueprint.get("color", "#ffffff"))
    y = h / 2
    ctx.set_dash([w * 0.05, w * 0.03])
    ctx.move_to(w * 0.05, y)
    ctx.line_to(w * 0.95, y)
    ctx.set_line_width(h * 0.16)
    ctx.set_line_cap(1)
    ctx.set_source_rgba(0.2, 0.1, 0.05, 0.6)
    ctx.stroke_preserve()
    ctx.set_line_width(h * 0.09)
    d.set_color(ctx, c)
    ctx.stroke()
