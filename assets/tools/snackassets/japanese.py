"""The Japanese decoration table: the plain rolled snack, the mayonnaise
zigzag it gets, the spoon and its squeeze frames, the seaweed and pickled
ginger in their dishes, their falling flakes and the layers they leave on the
snack. Pictures that lie on the snack are drawn for the snack's own size, so
that they line up with it when centred on it."""

import math

from . import draw as d
from .registry import kind

CAKE = "#f2c46b"
MAYO = "#fff6d8"
MAYO_EDGE = "#e8d49a"
SEAWEED = "#2f9e44"
GINGER = "#ff4f7b"


def _lw(w, h, f=0.025):
    return max(2.0, min(w, h) * f)


def _body(w, h):
    """The snack's outline box: what the toppings must stay inside."""
    return w * 0.03, h * 0.06, w * 0.94, h * 0.88


@kind("gorvin", required=("size",))
def gorvin(ctx, w, h, blueprint):
    """The plain rolled snack: a golden pancake wrapped round a sausage, seen
    from the side, its open end on the left showing the sausage."""
    lw = _lw(w, h, 0.02)
    cake = d.color(blueprint.get("color", CAKE))
    x, y, bw, bh = _body(w, h)
    d.capsule(ctx, x, y, bw, bh)
    d.shaded_fill(ctx, cake, y, y + bh, lw, 0.3, -0.25)
    # the pancake's wrap lines and a few browned spots
    for i in range(5):
        sx = x + bw * (0.22 + 0.15 * i)
        ctx.move_to(sx, y + lw * 2)
        ctx.curve_to(sx - bw * 0.05, y + bh * 0.4, sx - bw * 0.05, y + bh * 0.6, sx, y + bh - lw * 2)
    ctx.set_source_rgba(*d.with_alpha(d.shade(cake, -0.35), 0.55))
    ctx.set_line_width(lw)
    ctx.stroke()
    r = d.rng("gorvin-spots")
    for _ in range(14):
        d.ellipse(ctx, r.uniform(x + bw * 0.2, x + bw * 0.92), r.uniform(y + bh * 0.15, y + bh * 0.85),
                  r.uniform(5, 12), r.uniform(3, 7))
        ctx.set_source_rgba(*d.with_alpha(d.shade(cake, -0.3), 0.35))
        ctx.fill()
    # the open end: pancake spiral round the sausage
    ex, ey, er = x + bh * 0.42, y + bh / 2, bh / 2 - lw
    d.ellipse(ctx, ex, ey, er * 0.62, er)
    d.fill_stroke(ctx, d.shade(cake, 0.3), d.outline_of(cake), lw)
    d.ellipse(ctx, ex, ey, er * 0.4, er * 0.66)
    d.set_color(ctx, d.shade(cake, -0.25))
    ctx.set_line_width(lw * 0.8)
    ctx.stroke()
    d.ellipse(ctx, ex, ey, er * 0.26, er * 0.42)
    d.fill_stroke(ctx, d.color("#d2693a"), d.color("#7a2e12"), lw * 0.8)
    d.gloss(ctx, x + bw * 0.6, y + bh * 0.18, bw * 0.25, bh * 0.06, 0.5)


def _zigzag_points(w, h, blueprint):
    """The six strokes the spoon lays, in picture coordinates (y down)."""
    sx, sy = blueprint.get("start", [44, 130])
    px, py = float(sx), float(sy)
    segments = []
    for _ in range(6):
        segments.append(((px, py), (px + 48, py - 94)))
        px, py = px + 48, py - 95
        segments.append(((px, py), (px + 18, py + 94)))
        px, py = px + 8, py + 96
    return [((a[0], h - a[1]), (b[0], h - b[1])) for a, b in segments]


@kind("mayonnaise-zigzag", required=("size",))
def mayonnaise_zigzag(ctx, w, h, blueprint):
    """The whole mayonnaise on the snack: a creamy zigzag of six strokes
    along the spoon's path, over a transparent picture of the snack's size."""
    width = float(blueprint.get("width", 14))
    segments = _zigzag_points(w, h, blueprint)
    ctx.set_line_cap(1)
    ctx.set_line_join(1)
    for colour, grow in ((d.color(MAYO_EDGE), 3.0), (d.color(MAYO), 0.0)):
        ctx.move_to(*segments[0][0])
        for a, b in segments:
            ctx.line_to(*a)
            ctx.line_to(*b)
        ctx.set_line_width(width + grow)
        d.set_color(ctx, colour)
        ctx.stroke()
    ctx.move_to(*segments[0][0])
    for a, b in segments:
        ctx.line_to(a[0] - 2, a[1] - 2)
        ctx.line_to(b[0] - 2, b[1] - 2)
    ctx.set_line_width(width * 0.3)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.stroke()


def _dollop(ctx, cx, cy, rx, ry, lw):
    """A swirl of mayonnaise."""
    for k in range(3):
        f = 1.0 - 0.28 * k
        d.ellipse(ctx, cx, cy - ry * 0.55 * k, rx * f, ry * 0.6 * f)
        d.fill_stroke(ctx, d.color(MAYO), d.color(MAYO_EDGE), lw)
    d.gloss(ctx, cx - rx * 0.25, cy - ry * 0.9, rx * 0.3, ry * 0.12, 0.8)


@kind("mayonnaise-heap", required=("size",))
def mayonnaise_heap(ctx, w, h, blueprint):
    """Mayonnaise lying on its little plate."""
    _dollop(ctx, w / 2, h * 0.68, w * 0.45, h * 0.5, _lw(w, h, 0.03))


@kind("mayonnaise-squeeze", required=("size",))
def mayonnaise_squeeze(ctx, w, h, blueprint):
    """The mayonnaise carried in the spoon's bowl (the picture's centre),
    frame 1 full; later frames smaller, with a stream running down-left to
    where the zigzag is laid (80 points left, 200 below the bowl)."""
    frame = int(blueprint.get("frame", 1))
    lw = _lw(w, h, 0.012)
    cx, cy = w / 2, h / 2
    left = 1.0 - (frame - 1) / 7.0
    if frame > 1:
        ctx.move_to(cx - 4, cy + 6)
        ctx.curve_to(cx - 20, cy + 80, cx - 70, cy + 130, cx - 80, cy + 200)
        ctx.set_line_cap(1)
        ctx.set_line_width(10 + 6 * left)
        d.set_color(ctx, d.color(MAYO_EDGE))
        ctx.stroke_preserve()
        ctx.set_line_width(6 + 6 * left)
        d.set_color(ctx, d.color(MAYO))
        ctx.stroke()
    _dollop(ctx, cx, cy, 48 * (0.35 + 0.65 * left), 34 * (0.35 + 0.65 * left), lw)


@kind("spoon-bowl", required=("size",))
def spoon_bowl(ctx, w, h, blueprint):
    """The stencil of the spoon's bowl, centred, for the carried mayonnaise."""
    d.ellipse(ctx, w / 2, h / 2, 52, 36)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()


@kind("spoon", required=("size",))
def spoon(ctx, w, h, blueprint):
    """A big silver spoon, its bowl at the picture's centre and the handle
    running to the top right; "full" heaps mayonnaise in the bowl."""
    lw = _lw(w, h, 0.02)
    steel = d.color("#cfd6de")
    cx, cy = w / 2, h / 2
    ctx.move_to(cx + 40, cy - 12)
    ctx.line_to(w - 12, 14)
    ctx.set_line_cap(1)
    ctx.set_line_width(20)
    d.set_color(ctx, d.outline_of(steel))
    ctx.stroke_preserve()
    ctx.set_line_width(14)
    d.set_color(ctx, steel)
    ctx.stroke()
    d.ellipse(ctx, cx, cy, 56, 40)
    d.fill_stroke(ctx, d.radial(cx - 12, cy - 12, 70, [(0, d.shade(steel, 0.4)), (1, d.shade(steel, -0.2))]),
                  d.outline_of(steel), lw)
    if blueprint.get("full"):
        _dollop(ctx, cx, cy + 6, 44, 32, lw * 0.8)
    else:
        d.gloss(ctx, cx - 14, cy - 16, 20, 8, 0.8)


@kind("dish", required=("size",))
def dish(ctx, w, h, blueprint):
    """A small round dish seen from the side."""
    base = d.color(blueprint.get("color", "#ffffff"))
    band = d.color(blueprint.get("band", "#4dabf7"))
    lw = _lw(w, h, 0.03)
    d.soft_shadow(ctx, w / 2, h * 0.86, w * 0.42, h * 0.1, 0.25)
    ctx.move_to(w * 0.06, h * 0.36)
    ctx.curve_to(w * 0.1, h * 0.95, w * 0.9, h * 0.95, w * 0.94, h * 0.36)
    ctx.close_path()
    d.fill_stroke(ctx, d.vgradient(0, h, [(0, base), (1, d.shade(base, -0.18))]), d.shade(band, -0.3), lw)
    d.ellipse(ctx, w / 2, h * 0.36, w * 0.44, h * 0.16)
    d.fill_stroke(ctx, d.shade(base, -0.06), d.shade(band, -0.3), lw)
    ctx.move_to(w * 0.12, h * 0.6)
    ctx.curve_to(w * 0.3, h * 0.72, w * 0.7, h * 0.72, w * 0.88, h * 0.6)
    d.set_color(ctx, band)
    ctx.set_line_width(lw * 1.4)
    ctx.stroke()


def _flake(ctx, cx, cy, s, colour, r):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(r.uniform(0, math.pi))
    ctx.move_to(-s, 0)
    ctx.line_to(-s * 0.2, -s * 0.7)
    ctx.line_to(s, -s * 0.2)
    ctx.line_to(s * 0.3, s * 0.6)
    ctx.close_path()
    d.fill_stroke(ctx, colour, d.shade(colour, -0.35), 1.0)
    ctx.restore()


def _strip(ctx, cx, cy, length, colour, r):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(r.uniform(-0.8, 0.8))
    d.capsule(ctx, -length / 2, -length * 0.13, length, length * 0.26)
    d.fill_stroke(ctx, colour, d.shade(colour, -0.3), 1.0)
    ctx.restore()


TOPPINGS = {"seaweed": SEAWEED, "ginger": GINGER}


def _pieces(ctx, what, count, box, size, seed):
    r = d.rng(seed)
    colour = d.color(TOPPINGS[what])
    x0, y0, x1, y1 = box
    for _ in range(count):
        px, py = r.uniform(x0, x1), r.uniform(y0, y1)
        tint = d.shade(colour, r.uniform(-0.15, 0.2))
        if what == "seaweed":
            _flake(ctx, px, py, r.uniform(size * 0.6, size), tint, r)
        else:
            _strip(ctx, px, py, r.uniform(size * 0.8, size * 1.3), tint, r)


@kind("topping-heap", required=("size", "topping"))
def topping_heap(ctx, w, h, blueprint):
    """Seaweed flakes or ginger strips heaped in a dish."""
    what = blueprint["topping"]
    d.ellipse(ctx, w / 2, h * 0.6, w * 0.46, h * 0.38)
    d.set_color(ctx, d.shade(d.color(TOPPINGS[what]), -0.2))
    ctx.fill()
    _pieces(ctx, what, 40, (w * 0.15, h * 0.3, w * 0.85, h * 0.85), h * 0.14, "heap-" + what)


@kind("topping-flake", required=("size", "topping"))
def topping_flake(ctx, w, h, blueprint):
    """One falling flake or strip; "seed" varies its shape."""
    what = blueprint["topping"]
    r = d.rng("flake-%s-%s" % (what, blueprint.get("seed", 0)))
    colour = d.shade(d.color(TOPPINGS[what]), r.uniform(-0.1, 0.15))
    if what == "seaweed":
        _flake(ctx, w / 2, h / 2, min(w, h) * 0.45, colour, r)
    else:
        _strip(ctx, w / 2, h / 2, w * 0.8, colour, r)


@kind("topping-layer", required=("size", "topping"))
def topping_layer(ctx, w, h, blueprint):
    """What a dish leaves on the snack, over a transparent picture of the
    snack's size: seaweed over the whole top, ginger heaped in the middle."""
    what = blueprint["topping"]
    x, y, bw, bh = _body(w, h)
    if what == "seaweed":
        _pieces(ctx, what, 90, (x + bw * 0.12, y + bh * 0.08, x + bw * 0.95, y + bh * 0.75), 7, "layer-seaweed")
    else:
        _pieces(ctx, what, 22, (x + bw * 0.42, y + bh * 0.12, x + bw * 0.66, y + bh * 0.5), 26, "layer-ginger")


@kind("round-brush", required=("size",))
def round_brush(ctx, w, h, blueprint):
    """A solid white disc: a stamp that copies what lies under it."""
    d.ellipse(ctx, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
