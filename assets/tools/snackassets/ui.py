"""Interface pictures: backgrounds, buttons, panels, masks, hints, bars and
particle textures."""

import math

from . import draw as d
from .registry import kind, draw_spec, size_of


# ------------------------------------------------------------------ icons

def icon_path(ctx, name, cx, cy, s):
    """Adds the path of a button glyph about s wide centred on (cx, cy).
    Returns False for glyphs drawn by icon_custom instead."""
    if name == "play":
        ctx.move_to(cx - 0.3 * s, cy - 0.4 * s)
        ctx.line_to(cx + 0.42 * s, cy)
        ctx.line_to(cx - 0.3 * s, cy + 0.4 * s)
        ctx.close_path()
    elif name == "star":
        d.star_path(ctx, cx, cy, 0.5 * s, 0.22 * s)
    elif name == "heart":
        d.heart_path(ctx, cx, cy + 0.05 * s, 1.1 * s)
    elif name in ("arrow-right", "arrow-left"):
        ctx.save()
        ctx.translate(cx, cy)
        if name == "arrow-left":
            ctx.scale(-1, 1)
        ctx.move_to(-0.42 * s, -0.15 * s)
        ctx.line_to(0.02 * s, -0.15 * s)
        ctx.line_to(0.02 * s, -0.4 * s)
        ctx.line_to(0.46 * s, 0)
        ctx.line_to(0.02 * s, 0.4 * s)
        ctx.line_to(0.02 * s, 0.15 * s)
        ctx.line_to(-0.42 * s, 0.15 * s)
        ctx.close_path()
        ctx.restore()
    elif name == "home":
        ctx.move_to(cx, cy - 0.45 * s)
        ctx.line_to(cx + 0.5 * s, cy - 0.02 * s)
        ctx.line_to(cx + 0.34 * s, cy - 0.02 * s)
        ctx.line_to(cx + 0.34 * s, cy + 0.4 * s)
        ctx.line_to(cx + 0.1 * s, cy + 0.4 * s)
        ctx.line_to(cx + 0.1 * s, cy + 0.12 * s)
        ctx.line_to(cx - 0.1 * s, cy + 0.12 * s)
        ctx.line_to(cx - 0.1 * s, cy + 0.4 * s)
        ctx.line_to(cx - 0.34 * s, cy + 0.4 * s)
        ctx.line_to(cx - 0.34 * s, cy - 0.02 * s)
        ctx.line_to(cx - 0.5 * s, cy - 0.02 * s)
        ctx.close_path()
    elif name == "camera":
        d.rounded_rect(ctx, cx - 0.48 * s, cy - 0.26 * s, 0.96 * s, 0.64 * s, 0.12 * s)
        d.rounded_rect(ctx, cx - 0.2 * s, cy - 0.4 * s, 0.4 * s, 0.2 * s, 0.05 * s)
    elif name == "shield":
        ctx.move_to(cx, cy - 0.48 * s)
        ctx.curve_to(cx + 0.2 * s, cy - 0.36 * s, cx + 0.38 * s, cy - 0.36 * s, cx + 0.42 * s, cy - 0.34 * s)
        ctx.curve_to(cx + 0.44 * s, cy + 0.1 * s, cx + 0.3 * s, cy + 0.34 * s, cx, cy + 0.5 * s)
        ctx.curve_to(cx - 0.3 * s, cy + 0.34 * s, cx - 0.44 * s, cy + 0.1 * s, cx - 0.42 * s, cy - 0.34 * s)
        ctx.curve_to(cx - 0.38 * s, cy - 0.36 * s, cx - 0.2 * s, cy - 0.36 * s, cx, cy - 0.48 * s)
        ctx.close_path()
    elif name == "cloche":
        ctx.move_to(cx - 0.44 * s, cy + 0.18 * s)
        ctx.curve_to(cx - 0.44 * s, cy - 0.36 * s, cx + 0.44 * s, cy - 0.36 * s, cx + 0.44 * s, cy + 0.18 * s)
        ctx.close_path()
        d.rounded_rect(ctx, cx - 0.52 * s, cy + 0.2 * s, 1.04 * s, 0.13 * s, 0.06 * s)
        d.ellipse(ctx, cx, cy - 0.3 * s, 0.08 * s, 0.07 * s)
    elif name == "coin":
        d.ellipse(ctx, cx, cy, 0.44 * s, 0.44 * s)
    elif name == "check":
        ctx.move_to(cx - 0.42 * s, cy + 0.02 * s)
        ctx.line_to(cx - 0.26 * s, cy - 0.14 * s)
        ctx.line_to(cx - 0.1 * s, cy + 0.04 * s)
        ctx.line_to(cx + 0.28 * s, cy - 0.38 * s)
        ctx.line_to(cx + 0.44 * s, cy - 0.22 * s)
        ctx.line_to(cx - 0.1 * s, cy + 0.36 * s)
        ctx.close_path()
    elif name == "zoom":
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(-45))
        ctx.move_to(-0.5 * s, 0)
        ctx.line_to(-0.22 * s, -0.24 * s)
        ctx.line_to(-0.22 * s, -0.09 * s)
        ctx.line_to(0.22 * s, -0.09 * s)
        ctx.line_to(0.22 * s, -0.24 * s)
        ctx.line_to(0.5 * s, 0)
        ctx.line_to(0.22 * s, 0.24 * s)
        ctx.line_to(0.22 * s, 0.09 * s)
        ctx.line_to(-0.22 * s, 0.09 * s)
        ctx.line_to(-0.22 * s, 0.24 * s)
        ctx.close_path()
        ctx.restore()
    elif name == "cross":
        for a in (45, -45):
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(math.radians(a))
            d.rounded_rect(ctx, -0.45 * s, -0.11 * s, 0.9 * s, 0.22 * s, 0.1 * s)
            ctx.restore()
    else:
        return False
    return True


def _reset_arrow(ctx, cx, cy, s, fill, stroke, lw):
    """A round arrow going clockwise, its head at the top right."""
    r = 0.36 * s
    a0, a1 = math.radians(-30), math.radians(250)
    ctx.set_line_cap(1)
    for colour, width in ((stroke, 0.2 * s + 2 * lw), (fill, 0.2 * s)):
        ctx.new_path()
        ctx.arc(cx, cy, r, a0, a1)
        d.set_color(ctx, colour)
        ctx.set_line_width(width)
        ctx.stroke()
    # head at a1, pointing along the direction of travel
    ex, ey = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    head, half = 0.3 * s, 0.24 * s
    ctx.new_path()
    ctx.move_to(ex + tx * head, ey + ty * head)
    ctx.line_to(ex + nx * half, ey + ny * half)
    ctx.line_to(ex - nx * half, ey - ny * half)
    ctx.close_path()
    d.fill_stroke(ctx, fill, stroke, lw)


def _fork(ctx, cx, cy, s, fill, stroke, lw):
    ctx.new_path()
    d.rounded_rect(ctx, cx - 0.06 * s, cy - 0.05 * s, 0.12 * s, 0.5 * s, 0.06 * s)
    d.rounded_rect(ctx, cx - 0.2 * s, cy - 0.2 * s, 0.4 * s, 0.2 * s, 0.08 * s)
    for i in range(4):
        x = cx - 0.2 * s + i * 0.1333 * s
        d.rounded_rect(ctx, x, cy - 0.46 * s, 0.08 * s, 0.32 * s, 0.04 * s)
    d.fill_stroke(ctx, fill, stroke, lw)
    ctx.new_path()
    d.rounded_rect(ctx, cx - 0.06 * s, cy - 0.05 * s, 0.12 * s, 0.5 * s, 0.06 * s)
    d.rounded_rect(ctx, cx - 0.2 * s, cy - 0.2 * s, 0.4 * s, 0.2 * s, 0.08 * s)
    for i in range(4):
        x = cx - 0.2 * s + i * 0.1333 * s
        d.rounded_rect(ctx, x, cy - 0.46 * s, 0.08 * s, 0.32 * s, 0.04 * s)
    d.set_color(ctx, fill)
    ctx.fill()


def draw_icon(ctx, name, cx, cy, s, fill, stroke, lw):
    ctx.new_path()
    if name == "reset":
        _reset_arrow(ctx, cx, cy, s, fill, stroke, lw)
        return
    if name == "eat":
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(-20))
        _fork(ctx, -0.2 * s, 0, s * 0.9, fill, stroke, lw)
        ctx.rotate(math.radians(40))
        ctx.new_path()
        ctx.move_to(0.16 * s, -0.45 * s)
        ctx.curve_to(0.4 * s, -0.3 * s, 0.38 * s, 0.0, 0.26 * s, 0.05 * s)
        ctx.line_to(0.26 * s, 0.42 * s)
        ctx.curve_to(0.26 * s, 0.48 * s, 0.12 * s, 0.48 * s, 0.12 * s, 0.42 * s)
        ctx.close_path()
        d.fill_stroke(ctx, fill, stroke, lw)
        ctx.restore()
        return
    if name in ("eat-again", "sale-again"):
        _reset_arrow(ctx, cx, cy, s * 1.15, fill, stroke, lw)
        inner = "heart" if name == "eat-again" else "coin"
        draw_icon(ctx, inner, cx, cy, s * 0.42, fill if inner == "heart" else (1, 0.85, 0.2, 1), stroke, lw * 0.8)
        return
    if icon_path(ctx, name, cx, cy, s):
        d.fill_stroke(ctx, fill, stroke, lw)
        if name == "camera":
            ctx.new_path()
            d.ellipse(ctx, cx, cy + 0.06 * s, 0.2 * s, 0.2 * s)
            d.fill_stroke(ctx, stroke, None)
            d.ellipse(ctx, cx, cy + 0.06 * s, 0.12 * s, 0.12 * s)
            d.fill_stroke(ctx, fill, None)
        elif name == "shield":
            draw_icon(ctx, "check", cx, cy, s * 0.55, stroke, stroke, 0)
        elif name == "coin":
            d.star_path(ctx, cx, cy, 0.26 * s, 0.11 * s)
            d.fill_stroke(ctx, d.shade(fill, -0.25), None)
        return
    raise ValueError("unknown icon %s" % name)


ICONS = {"play", "star", "heart", "arrow-right", "arrow-left", "home", "camera", "shield", "cloche",
         "coin", "check", "cross", "zoom", "reset", "eat", "eat-again", "sale-again"}


# ------------------------------------------------------------ backgrounds

def _cloud(ctx, cx, cy, s):
    for dx, dy, r in ((-0.5, 0.1, 0.32), (-0.15, -0.12, 0.42), (0.25, -0.05, 0.36), (0.55, 0.12, 0.26),
                      (0.0, 0.15, 0.34)):
        d.ellipse(ctx, cx + dx * s, cy + dy * s, r * s, r * s)
    ctx.set_source_rgba(1, 1, 1, 0.92)
    ctx.fill()


def _meadow(ctx, w, h, r):
    horizon = 0.52 * h
    ctx.rectangle(0, 0, w, horizon + 2)
    ctx.set_source(d.vgradient(0, horizon, [(0, d.color("#52b8f5")), (1, d.color("#cdefff"))]))
    ctx.fill()
    sx, sy, sr = 0.8 * w, 0.13 * h, 0.075 * w
    for i in range(12):
        a = i * math.pi / 6
        ctx.move_to(sx, sy)
        ctx.line_to(sx + 2.6 * sr * math.cos(a - 0.1), sy + 2.6 * sr * math.sin(a - 0.1))
        ctx.line_to(sx + 2.6 * sr * math.cos(a + 0.1), sy + 2.6 * sr * math.sin(a + 0.1))
        ctx.close_path()
    ctx.set_source_rgba(1, 0.95, 0.5, 0.35)
    ctx.fill()
    d.ellipse(ctx, sx, sy, sr, sr)
    d.fill_stroke(ctx, d.radial(sx, sy, sr, [(0, d.color("#fff7a8")), (1, d.color("#ffd23a"))]),
                  d.color("#f4a81c"), 4)
    for cx, cy, s in ((0.2, 0.1, 0.13), (0.55, 0.2, 0.1), (0.12, 0.3, 0.08), (0.9, 0.33, 0.09)):
        _cloud(ctx, cx * w, cy * h, s * w)
    # hills
    for base, col, amp, phase in ((horizon - 40, "#9ed77a", 50, 0.3), (horizon, "#7cc65a", 35, 1.7)):
        ctx.move_to(0, h)
        ctx.line_to(0, base)
        for i in range(0, 41):
            x = w * i / 40.0
            ctx.line_to(x, base - amp * (0.6 + 0.4 * math.sin(i / 40.0 * 6.3 + phase)))
        ctx.line_to(w, h)
        ctx.close_path()
        d.set_color(ctx, d.color(col))
        ctx.fill()
    # trees on the horizon
    for i in range(6):
        tx = (0.08 + 0.17 * i + r.uniform(-0.03, 0.03)) * w
        ty = horizon - 30 + r.uniform(-10, 10)
        ctx.rectangle(tx - 5, ty, 10, 34)
        d.set_color(ctx, d.color("#8a5a33"))
        ctx.fill()
        d.ellipse(ctx, tx, ty - 8, 26, 30)
        d.fill_stroke(ctx, d.color("#4f9d3a"), d.color("#3a7a2a"), 3)
    # grass
    ctx.rectangle(0, horizon, w, h - horizon)
    ctx.set_source(d.vgradient(horizon, h, [(0, d.color("#86d05e")), (1, d.color("#4ea238"))]))
    ctx.fill()
    # road
    top, bottom = 0.56 * h, 0.67 * h
    ctx.rectangle(0, top, w, bottom - top)
    ctx.set_source(d.vgradient(top, bottom, [(0, d.color("#a7a3a0")), (1, d.color("#85817e"))]))
    ctx.fill()
    for y in (top, bottom - 8):
        ctx.rectangle(0, y, w, 8)
        d.set_color(ctx, d.color("#e9e2d4"))
        ctx.fill()
    x = 0
    while x < w:
        d.rounded_rect(ctx, x + 10, (top + bottom) / 2 - 5, 50, 10, 5)
        x += 100
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()
    # flowers
    for _ in range(60):
        fx, fy = r.uniform(0, w), r.uniform(bottom + 20, h - 10)
        col = d.color(r.choice(["#ffffff", "#ffe35a", "#ff8fb6", "#ffb347"]))
        for k in range(5):
            a = k * 2 * math.pi / 5
            d.ellipse(ctx, fx + 6 * math.cos(a), fy + 6 * math.sin(a), 5, 5)
        d.set_color(ctx, col)
        ctx.fill()
        d.ellipse(ctx, fx, fy, 3.5, 3.5)
        d.set_color(ctx, d.color("#f59b1c"))
        ctx.fill()


def _kitchen(ctx, w, h, r, blueprint):
    table = float(blueprint.get("table_top", 0.5)) * h
    wall = d.color(blueprint.get("color", "#ffe4b8"))
    ctx.rectangle(0, 0, w, table)
    ctx.set_source(d.vgradient(0, table, [(0, d.shade(wall, 0.2)), (1, d.shade(wall, -0.08))]))
    ctx.fill()
    tile = w / 8.0
    ctx.set_line_width(2)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    y = table * 0.45
    while y < table:
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        y += tile
    x = 0.0
    while x <= w:
        ctx.move_to(x, table * 0.45)
        ctx.line_to(x, table)
        x += tile
    ctx.stroke()
    # window
    ww, wh = 0.5 * w, 0.26 * table * 1.6
    wx, wy = (w - ww) / 2, 0.06 * h
    d.rounded_rect(ctx, wx, wy, ww, wh, 18)
    d.fill_stroke(ctx, d.vgradient(wy, wy + wh, [(0, d.color("#79cbff")), (1, d.color("#d9f3ff"))]),
                  d.color("#ffffff"), 14)
    _cloud(ctx, wx + 0.35 * ww, wy + 0.35 * wh, 0.22 * ww)
    ctx.rectangle(wx + ww / 2 - 5, wy, 10, wh)
    ctx.rectangle(wx, wy + wh / 2 - 5, ww, 10)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    curtain = d.color(blueprint.get("curtain", "#ff7b7b"))
    for side in (0, 1):
        x0 = wx - 40 if side == 0 else wx + ww - 30
        ctx.move_to(x0, wy - 20)
        ctx.line_to(x0 + 70, wy - 20)
        ctx.curve_to(x0 + 40, wy + wh * 0.5, x0 + 60, wy + wh * 0.8, x0 + 50, wy + wh + 20)
        ctx.line_to(x0, wy + wh + 20)
        ctx.close_path()
        d.shaded_fill(ctx, curtain, wy, wy + wh, 3)
    # shelf with jars
    sy = wy + wh + 0.05 * h
    for jx in (0.1, 0.78):
        ctx.rectangle(jx * w - 20, sy, 150, 12)
        d.fill_stroke(ctx, d.color("#b9773f"), d.color("#7d4a22"), 2)
        for k, col in enumerate(("#ff9f43", "#7ed957", "#f368e0")):
            x = jx * w - 10 + k * 46
            d.rounded_rect(ctx, x, sy - 52, 38, 52, 8)
            d.shaded_fill(ctx, d.color(col), sy - 52, sy, 2.5)
            ctx.rectangle(x + 4, sy - 60, 30, 10)
            d.fill_stroke(ctx, d.color("#e74c3c"), d.color("#96281b"), 2)
    # table
    wood = d.color(blueprint.get("table", "#d99455"))
    ctx.rectangle(0, table, w, h - table)
    ctx.set_source(d.vgradient(table, h, [(0, d.shade(wood, 0.15)), (1, d.shade(wood, -0.2))]))
    ctx.fill()
    ctx.set_line_width(3)
    ctx.set_source_rgba(*d.with_alpha(d.shade(wood, -0.35), 0.5))
    y = table + 70
    while y < h:
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        y += 110
    ctx.stroke()
    for _ in range(18):
        gx, gy = r.uniform(0, w), r.uniform(table + 20, h)
        d.ellipse(ctx, gx, gy, r.uniform(20, 60), 3)
        ctx.set_source_rgba(*d.with_alpha(d.shade(wood, -0.3), 0.35))
        ctx.fill()
    ctx.rectangle(0, table, w, 14)
    d.set_color(ctx, d.shade(wood, 0.35))
    ctx.fill()


def _sunburst(ctx, w, h, r, blueprint):
    c1 = d.color(blueprint.get("color", "#ffd15c"))
    c2 = d.color(blueprint.get("color2", "#ff9d3c"))
    cx, cy = w / 2, h * float(blueprint.get("centre", 0.45))
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(d.radial(cx, cy, max(w, h) * 0.75, [(0, d.shade(c1, 0.3)), (1, c2)]))
    ctx.fill()
    for i in range(24):
        if i % 2:
            continue
        a0, a1 = i * math.pi / 12, (i + 1) * math.pi / 12
        ctx.move_to(cx, cy)
        ctx.line_to(cx + 2 * h * math.cos(a0), cy + 2 * h * math.sin(a0))
        ctx.line_to(cx + 2 * h * math.cos(a1), cy + 2 * h * math.sin(a1))
        ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.13)
    ctx.fill()
    for _ in range(40):
        x, y, s = r.uniform(0, w), r.uniform(0, h), r.uniform(6, 18)
        d.ellipse(ctx, x, y, s, s)
        ctx.set_source_rgba(1, 1, 1, 0.18)
        ctx.fill()


@kind("background", required=("size", "scene"))
def background(ctx, w, h, blueprint):
    r = d.rng(repr(sorted(blueprint.items())))
    scene = blueprint["scene"]
    if scene == "meadow":
        _meadow(ctx, w, h, r)
    elif scene == "kitchen":
        _kitchen(ctx, w, h, r, blueprint)
    elif scene == "sunburst":
        _sunburst(ctx, w, h, r, blueprint)
    else:
        raise ValueError("unknown scene %s" % scene)


BACKGROUND_SCENES = {"meadow", "kitchen", "sunburst"}


# ---------------------------------------------------------------- buttons

@kind("round-button", required=("size", "color", "icon"))
def round_button(ctx, w, h, blueprint):
    base = d.color(blueprint["color"])
    s = min(w, h)
    cx, cy = w / 2, h / 2
    r = s * 0.46
    d.ellipse(ctx, cx, cy + s * 0.025, r, r)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()
    d.ellipse(ctx, cx, cy - s * 0.01, r, r)
    d.fill_stroke(ctx, d.color(blueprint.get("ring", "#ffffff")), d.outline_of(base), s * 0.03)
    ri = r * 0.84
    d.ellipse(ctx, cx, cy - s * 0.01, ri, ri)
    d.fill_stroke(ctx, d.radial(cx, cy - ri * 0.5, ri * 1.6, [(0, d.shade(base, 0.35)), (0.6, base),
                                                              (1, d.shade(base, -0.25))]),
                  d.shade(base, -0.3), s * 0.015)
    gloss_top = cy - ri * 0.55
    d.gloss(ctx, cx, gloss_top, ri * 0.7, ri * 0.35, 0.5)
    icon_fill = d.color(blueprint.get("icon_color", "#ffffff"))
    draw_icon(ctx, blueprint["icon"], cx, cy, s * float(blueprint.get("icon_scale", 0.46)), icon_fill,
              d.outline_of(base), s * 0.025)


@kind("pill-button", required=("size", "color", "text"))
def pill_button(ctx, w, h, blueprint):
    base = d.color(blueprint["color"])
    m = h * 0.06
    d.capsule(ctx, m, m + h * 0.04, w - 2 * m, h - 2 * m)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()
    d.capsule(ctx, m, m, w - 2 * m, h - 2 * m - h * 0.04)
    d.fill_stroke(ctx, d.vgradient(m, h - m, [(0, d.shade(base, 0.35)), (0.5, base), (1, d.shade(base, -0.2))]),
                  d.outline_of(base), h * 0.05)
    d.gloss(ctx, w / 2, h * 0.3, w * 0.38, h * 0.16, 0.45)
    size = d.fit_text_size(ctx, blueprint["text"], h * 0.52, w * 0.8)
    d.text(ctx, blueprint["text"], w / 2, h * 0.47, size, d.color(blueprint.get("text_color", "#ffffff")),
           d.outline_of(base), h * 0.07)


@kind("panel", required=("size", "color"))
def panel(ctx, w, h, blueprint):
    """A rounded board; optional title ribbon, texts and icons as layers."""
    base = d.color(blueprint["color"])
    border = d.color(blueprint.get("border", "#ffffff"))
    radius = float(blueprint.get("radius", min(w, h) * 0.12))
    bw = float(blueprint.get("border_width", max(3.0, min(w, h) * 0.035)))
    top = float(blueprint.get("top", 0))
    if blueprint.get("shadow", True):
        d.rounded_rect(ctx, bw, top + bw * 1.6, w - 2 * bw, h - top - 2 * bw, radius)
        ctx.set_source_rgba(0, 0, 0, 0.22)
        ctx.fill()
    d.rounded_rect(ctx, bw / 2, top + bw / 2, w - bw, h - top - bw * 1.6, radius)
    d.fill_stroke(ctx, border, d.outline_of(base), max(1.5, bw * 0.35))
    inner = bw * 1.1
    d.rounded_rect(ctx, inner, top + inner, w - 2 * inner, h - top - 2 * inner - bw * 0.6, max(1.0, radius - inner * 0.6))
    d.fill_stroke(ctx, d.vgradient(top, h, [(0, d.shade(base, 0.25)), (1, base)]), None)
    if blueprint.get("dots"):
        r = d.rng("panel%r%r" % (w, h))
        ctx.save()
        d.rounded_rect(ctx, inner, top + inner, w - 2 * inner, h - top - 2 * inner - bw * 0.6, radius)
        ctx.clip()
        for _ in range(int(w * h / 3000)):
            d.ellipse(ctx, r.uniform(0, w), r.uniform(top, h), 6, 6)
        ctx.set_source_rgba(1, 1, 1, 0.22)
        ctx.fill()
        ctx.restore()
    title = blueprint.get("title")
    if title:
        rib = d.color(blueprint.get("title_color", "#ff6b6b"))
        rh = float(blueprint.get("title_height", 64))
        rw = min(w * 0.86, d.text_width(ctx, title, rh * 0.62) + rh * 1.6)
        x0 = (w - rw) / 2
        for side in (-1, 1):
            ex = x0 - rh * 0.35 if side < 0 else x0 + rw + rh * 0.35
            ix = x0 + rh * 0.3 if side < 0 else x0 + rw - rh * 0.3
            ctx.move_to(ix, top + rh * 0.25)
            ctx.line_to(ex, top + rh * 0.25)
            ctx.line_to(ex - side * rh * 0.2, top + rh * 0.62)
            ctx.line_to(ex, top + rh)
            ctx.line_to(ix, top + rh)
            ctx.close_path()
            d.fill_stroke(ctx, d.shade(rib, -0.2), d.outline_of(rib), 3)
        d.rounded_rect(ctx, x0, top, rw, rh * 0.85, rh * 0.18)
        d.shaded_fill(ctx, rib, top, top + rh, 3)
        size = d.fit_text_size(ctx, title, rh * 0.6, rw * 0.85)
        d.text(ctx, title, w / 2, top + rh * 0.42, size, (1, 1, 1, 1), d.outline_of(rib), rh * 0.08)


@kind("text", required=("text",))
def text_kind(ctx, w, h, blueprint):
    fill = d.color(blueprint.get("color", "#ffffff"))
    size = float(blueprint.get("font_size", h * 0.7))
    size = d.fit_text_size(ctx, blueprint["text"], size, w * 0.96)
    stroke = d.color(blueprint["outline"]) if blueprint.get("outline") else None
    halo = d.color(blueprint["halo"]) if blueprint.get("halo") else None
    d.text(ctx, blueprint["text"], w / 2, h / 2, size, fill, stroke, size * float(blueprint.get("outline_width", 0.12)),
           halo, size * 0.3)


@kind("icon", required=("icon", "color"))
def icon_kind(ctx, w, h, blueprint):
    fill = d.color(blueprint["color"])
    stroke = d.color(blueprint.get("outline")) if blueprint.get("outline") else d.outline_of(fill)
    draw_icon(ctx, blueprint["icon"], w / 2, h / 2, min(w, h) * 0.9, fill, stroke, min(w, h) * 0.05)


@kind("shape", required=("size", "shape", "color"))
def shape(ctx, w, h, blueprint):
    """Plain solid shapes: stencils, dimming masks, simple plates of colour."""
    c = d.color(blueprint["color"])
    inset = float(blueprint.get("inset", 0))
    x, y, sw, sh = inset, inset, w - 2 * inset, h - 2 * inset
    kind_ = blueprint["shape"]
    if kind_ == "rect":
        ctx.rectangle(x, y, sw, sh)
    elif kind_ == "rounded":
        d.rounded_rect(ctx, x, y, sw, sh, float(blueprint.get("radius", min(sw, sh) * 0.2)))
    elif kind_ == "ellipse":
        d.ellipse(ctx, w / 2, h / 2, sw / 2, sh / 2)
    elif kind_ == "capsule":
        d.capsule(ctx, x, y, sw, sh)
    else:
        raise ValueError("unknown shape %s" % kind_)
    feather = float(blueprint.get("feather", 0))
    if feather > 0:
        ctx.set_source(d.radial(w / 2, h / 2, max(sw, sh) / 2, [(0, c), (1 - feather, c), (1, d.with_alpha(c, 0))]))
        ctx.fill()
    else:
        d.set_color(ctx, c)
        ctx.fill()


SHAPES = {"rect", "rounded", "ellipse", "capsule"}


@kind("tile", required=("size", "color"))
def tile(ctx, w, h, blueprint):
    """A rounded square carrying a smaller picture ("content"); "highlight"
    adds a golden glow ring for the selected state."""
    base = d.color(blueprint["color"])
    m = min(w, h) * 0.06
    hl = bool(blueprint.get("highlight"))
    if hl:
        d.rounded_rect(ctx, 1, 1, w - 2, h - 2, min(w, h) * 0.26)
        ctx.set_source(d.radial(w / 2, h / 2, max(w, h) * 0.7, [(0.5, d.color("#fff27a")), (1, d.color("#ffb400"))]))
        ctx.fill()
        m *= 1.6
    d.rounded_rect(ctx, m, m + min(w, h) * 0.02, w - 2 * m, h - 2 * m, min(w, h) * 0.22)
    ctx.set_source_rgba(0, 0, 0, 0.2)
    ctx.fill()
    d.rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m - min(w, h) * 0.02, min(w, h) * 0.22)
    d.fill_stroke(ctx, d.vgradient(m, h - m, [(0, d.shade(base, 0.45 if hl else 0.3)), (1, base)]),
                  d.outline_of(base) if not hl else d.color("#e08a00"), min(w, h) * 0.035)
    d.gloss(ctx, w / 2, h * 0.25, w * 0.34, h * 0.12, 0.35)
    content = blueprint.get("content")
    if content:
        cw, ch = size_of(content)
        fit = float(blueprint.get("fit", 0.74)) * min(w / cw, h / ch)
        ctx.save()
        ctx.translate(w / 2, h / 2)
        ctx.scale(fit, fit)
        ctx.translate(-cw / 2, -ch / 2)
        draw_spec(ctx, content, cw, ch)
        ctx.restore()
    label = blueprint.get("label")
    if label:
        d.text(ctx, label, w / 2, h * 0.86, h * 0.16, (1, 1, 1, 1), d.outline_of(base), h * 0.03)


@kind("check", required=("size",))
def check(ctx, w, h, blueprint):
    base = d.color(blueprint.get("color", "#3cc84a"))
    s = min(w, h)
    d.ellipse(ctx, w / 2, h / 2 + s * 0.02, s * 0.44, s * 0.44)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()
    d.ellipse(ctx, w / 2, h / 2, s * 0.44, s * 0.44)
    d.fill_stroke(ctx, d.radial(w / 2, h * 0.35, s * 0.6, [(0, d.shade(base, 0.4)), (1, base)]),
                  (1, 1, 1, 1), s * 0.06)
    draw_icon(ctx, "check", w / 2, h / 2 + s * 0.03, s * 0.58, (1, 1, 1, 1), d.outline_of(base), s * 0.03)


# ------------------------------------------------------------------ hints

@kind("arrow", required=("size", "direction"))
def arrow(ctx, w, h, blueprint):
    """A fat arrow whose tip touches the picture's edge in its direction;
    style "circle" draws a round stirring arrow instead."""
    base = d.color(blueprint.get("color", "#ffd12e"))
    lw = min(w, h) * 0.05
    if blueprint.get("style") == "circle":
        cx, cy, r = w / 2, h / 2, min(w, h) * 0.33
        for colour, width in ((d.outline_of(base), min(w, h) * 0.16 + 2 * lw), (base, min(w, h) * 0.16)):
            ctx.new_path()
            ctx.arc(cx, cy, r, math.radians(30), math.radians(320))
            d.set_color(ctx, colour)
            ctx.set_line_width(width)
            ctx.set_line_cap(1)
            ctx.stroke()
        a = math.radians(320)
        hx, hy = cx + r * math.cos(a), cy + r * math.sin(a)
        ctx.move_to(hx - 0.2 * w, hy - 0.08 * h)
        ctx.line_to(hx + 0.12 * w, hy - 0.14 * h)
        ctx.line_to(hx + 0.04 * w, hy + 0.2 * h)
        ctx.close_path()
        d.fill_stroke(ctx, base, d.outline_of(base), lw)
        return
    direction = blueprint["direction"]
    ctx.save()
    angle = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.radians(angle))
    L, T = (w, h) if direction in ("left", "right") else (h, w)
    m = lw
    ctx.move_to(-L / 2 + m, -T * 0.17)
    ctx.line_to(L * 0.05, -T * 0.17)
    ctx.line_to(L * 0.05, -T / 2 + m)
    ctx.line_to(L / 2 - m, 0)
    ctx.line_to(L * 0.05, T / 2 - m)
    ctx.line_to(L * 0.05, T * 0.17)
    ctx.line_to(-L / 2 + m, T * 0.17)
    ctx.close_path()
    d.fill_stroke(ctx, d.hgradient(-L / 2, L / 2, [(0, d.shade(base, 0.3)), (1, base)]), d.outline_of(base), lw)
    ctx.restore()


def _skin(blueprint):
    return d.color(blueprint.get("skin", "#ffd6b0"))


@kind("hand", required=("size",))
def hand(ctx, w, h, blueprint):
    """A cartoon hand. pose "point": index finger tip at (0.1 w, 0.04 h);
    pose "shake": an open hand with motion marks."""
    skin = _skin(blueprint)
    line = d.color("#b36e3c")
    lw = min(w, h) * 0.04
    if blueprint.get("pose", "point") == "shake":
        cx, cy = w / 2, h * 0.6
        for i, (dx, ln) in enumerate(((-0.22, 0.34), (-0.08, 0.4), (0.06, 0.38), (0.19, 0.3))):
            d.capsule(ctx, cx + dx * w - 0.06 * w, cy - ln * h, 0.12 * w, ln * h + 0.1 * h)
            d.fill_stroke(ctx, skin, line, lw)
        ctx.save()
        ctx.translate(cx - 0.28 * w, cy - 0.02 * h)
        ctx.rotate(math.radians(-40))
        d.capsule(ctx, -0.06 * w, -0.2 * h, 0.12 * w, 0.26 * h)
        d.fill_stroke(ctx, skin, line, lw)
        ctx.restore()
        d.rounded_rect(ctx, cx - 0.26 * w, cy - 0.12 * h, 0.5 * w, 0.3 * h, 0.14 * w)
        d.fill_stroke(ctx, skin, line, lw)
        d.rounded_rect(ctx, cx - 0.24 * w, cy + 0.16 * h, 0.46 * w, 0.14 * h, 0.04 * w)
        d.fill_stroke(ctx, d.color("#5aa9f0"), d.color("#2d6fae"), lw)
        ctx.set_line_cap(1)
        ctx.set_line_width(lw * 1.4)
        d.set_color(ctx, d.color("#ffffff"))
        for side in (-1, 1):
            for k in range(2):
                r = 0.36 * w + k * 0.08 * w
                ctx.new_path()
                a0 = math.radians(200 if side < 0 else -20)
                ctx.arc(cx, cy - 0.1 * h, r, a0 - 0.3, a0 + 0.3)
                ctx.stroke()
        return
    tip_x, tip_y = 0.1 * w, 0.04 * h
    palm_x, palm_y = 0.56 * w, 0.6 * h
    ang = math.atan2(tip_y - palm_y, tip_x - palm_x)
    length = math.hypot(tip_x - palm_x, tip_y - palm_y)
    fw = 0.2 * w
    ctx.save()
    ctx.translate(palm_x, palm_y)
    ctx.rotate(ang)
    # along +x towards the tip; +y is the side of the folded fingers
    d.rounded_rect(ctx, -0.62 * length, -0.3 * length, 0.2 * length, 0.62 * length, 0.06 * length)
    d.fill_stroke(ctx, d.color("#5aa9f0"), d.color("#2d6fae"), lw)
    for k in range(3):
        d.capsule(ctx, -0.2 * length, 0.04 * length + k * 0.12 * length, 0.46 * length, 0.15 * length)
        d.fill_stroke(ctx, skin, line, lw)
    d.rounded_rect(ctx, -0.46 * length, -0.28 * length, 0.62 * length, 0.6 * length, 0.2 * length)
    d.fill_stroke(ctx, skin, line, lw)
    for k in range(3):
        ctx.new_path()
        d.capsule(ctx, -0.2 * length, 0.04 * length + k * 0.12 * length, 0.46 * length, 0.15 * length)
        d.set_color(ctx, line)
        ctx.set_line_width(lw)
        ctx.stroke()
    d.capsule(ctx, -0.05 * length, -0.28 * length, length - fw * 0.05 + 0.05 * length, fw)
    d.fill_stroke(ctx, skin, line, lw)
    d.rounded_rect(ctx, 0.78 * length, -0.28 * length + fw * 0.16, 0.14 * length, fw * 0.42, fw * 0.2)
    ctx.set_source_rgba(1, 1, 1, 0.65)
    ctx.fill()
    ctx.restore()


# ----------------------------------------------------------- timer bars

@kind("bar", required=("size", "part"))
def bar(ctx, w, h, blueprint):
    """Cooking-timer pieces: part "fill" (white, tinted by the game),
    "frame" (the track under the fill) and "mask" (stencil of the fill)."""
    part = blueprint["part"]
    r = h / 2
    if part == "fill":
        d.rounded_rect(ctx, 0, 0, w, h, r)
        d.fill_stroke(ctx, d.vgradient(0, h, [(0, (1, 1, 1, 1)), (0.5, (0.93, 0.93, 0.93, 1)),
                                              (1, (0.78, 0.78, 0.78, 1))]), None)
        d.gloss(ctx, w / 2, h * 0.3, w * 0.46, h * 0.18, 0.8)
    elif part == "frame":
        d.rounded_rect(ctx, 1, 1, w - 2, h - 2, r)
        d.fill_stroke(ctx, d.color("#5b3a1e"), d.color("#ffffff"), 2.5)
        inset = float(blueprint.get("inset", 5))
        d.rounded_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, r - inset)
        d.fill_stroke(ctx, d.color("#2d1b0e"), None)
    elif part == "mask":
        d.rounded_rect(ctx, 0, 0, w, h, r)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()
    else:
        raise ValueError("unknown bar part %s" % part)


# ------------------------------------------------------ particle textures

@kind("sprite", required=("size", "shape"))
def sprite(ctx, w, h, blueprint):
    """White particle textures, tinted by the emitter's colours."""
    s = min(w, h)
    cx, cy = w / 2, h / 2
    c = d.color(blueprint.get("color", "#ffffff"))
    form = blueprint["shape"]
    if form == "star":
        d.ellipse(ctx, cx, cy, s * 0.5, s * 0.5)
        ctx.set_source(d.radial(cx, cy, s * 0.5, [(0, d.with_alpha(c, 0.5)), (1, d.with_alpha(c, 0))]))
        ctx.fill()
        d.star_path(ctx, cx, cy, s * 0.42, s * 0.18)
        d.set_color(ctx, c)
        ctx.fill()
    elif form == "soft":
        d.ellipse(ctx, cx, cy, s * 0.5, s * 0.5)
        ctx.set_source(d.radial(cx, cy, s * 0.5, [(0, c), (0.4, d.with_alpha(c, 0.6)), (1, d.with_alpha(c, 0))]))
        ctx.fill()
    elif form == "puff":
        r = d.rng("puff%r" % s)
        for _ in range(7):
            px, py, pr = cx + r.uniform(-0.18, 0.18) * s, cy + r.uniform(-0.18, 0.18) * s, r.uniform(0.18, 0.3) * s
            d.ellipse(ctx, px, py, pr, pr)
            ctx.set_source(d.radial(px, py, pr, [(0, d.with_alpha(c, 0.55)), (1, d.with_alpha(c, 0))]))
            ctx.fill()
    elif form == "confetti":
        d.rounded_rect(ctx, s * 0.2, s * 0.32, s * 0.6, s * 0.36, s * 0.06)
        d.set_color(ctx, c)
        ctx.fill()
        d.rounded_rect(ctx, s * 0.2, s * 0.32, s * 0.6, s * 0.12, s * 0.06)
        ctx.set_source_rgba(1, 1, 1, 0.5)
        ctx.fill()
    elif form == "drop":
        ctx.move_to(cx, s * 0.06)
        ctx.curve_to(cx + s * 0.1, s * 0.3, cx + s * 0.34, s * 0.5, cx + s * 0.3, s * 0.66)
        ctx.curve_to(cx + s * 0.26, s * 0.98, cx - s * 0.26, s * 0.98, cx - s * 0.3, s * 0.66)
        ctx.curve_to(cx - s * 0.34, s * 0.5, cx - s * 0.1, s * 0.3, cx, s * 0.06)
        ctx.close_path()
        ctx.set_source(d.radial(cx - s * 0.08, s * 0.6, s * 0.4, [(0, (1, 1, 1, 1)), (1, d.with_alpha(c, 0.85))]))
        ctx.fill()
    elif form == "flake":
        r = d.rng("flake%r" % s)
        pts = []
        for i in range(9):
            a = i * 2 * math.pi / 9
            rr = s * r.uniform(0.28, 0.46)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        d.set_color(ctx, c)
        ctx.fill()
    elif form == "leaf":
        ctx.move_to(cx - s * 0.42, cy)
        ctx.curve_to(cx - s * 0.1, cy - s * 0.4, cx + s * 0.2, cy - s * 0.3, cx + s * 0.42, cy)
        ctx.curve_to(cx + s * 0.2, cy + s * 0.3, cx - s * 0.1, cy + s * 0.4, cx - s * 0.42, cy)
        ctx.close_path()
        d.set_color(ctx, c)
        ctx.fill()
    elif form == "bubble":
        d.ellipse(ctx, cx, cy, s * 0.42, s * 0.42)
        ctx.set_source(d.radial(cx, cy, s * 0.42, [(0, d.with_alpha(c, 0.1)), (0.8, d.with_alpha(c, 0.35)),
                                                   (1, d.with_alpha(c, 0.9))]))
        ctx.fill()
        d.ellipse(ctx, cx - s * 0.14, cy - s * 0.14, s * 0.09, s * 0.06)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()
    elif form == "ring":
        ctx.arc(cx, cy, s * 0.36, 0, 2 * math.pi)
        d.set_color(ctx, c)
        ctx.set_line_width(s * 0.12)
        ctx.stroke()
    else:
        raise ValueError("unknown sprite shape %s" % form)


SPRITES = {"star", "soft", "puff", "confetti", "drop", "flake", "leaf", "bubble", "ring"}


# ------------------------------------------------------------------ logo

@kind("logo", required=("size", "lines"))
def logo(ctx, w, h, blueprint):
    lines = blueprint["lines"]
    colours = [d.color(c) for c in blueprint.get("colors", ["#ffcf3a", "#ff7a2a"])]
    n = len(lines)
    lh = h / (n + 0.4)
    for i, line in enumerate(lines):
        cy = lh * (0.7 + i)
        size = d.fit_text_size(ctx, line, lh * 1.05, w * 0.94)
        fill = d.vgradient(cy - size / 2, cy + size / 2, [(0, d.shade(colours[i % len(colours)], 0.4)),
                                                         (1, colours[i % len(colours)])])
        d.text(ctx, line, w / 2, cy, size, fill, d.color("#7a2e0e"), size * 0.09, (1, 1, 1, 1), size * 0.25)


@kind("fit", required=("size", "content"))
def fit(ctx, w, h, blueprint):
    """Another picture scaled down to fit the box, centred (list icons)."""
    content = blueprint["content"]
    cw, ch = size_of(content)
    s = float(blueprint.get("fit", 0.92)) * min(w / cw, h / ch)
    ctx.translate(w / 2, h / 2)
    ctx.scale(s, s)
    ctx.translate(-cw / 2, -ch / 2)
    draw_spec(ctx, content, cw, ch)


@kind("frame", required=("size",))
def frame(ctx, w, h, blueprint):
    """A dashed rounded outline with nothing inside (the frame around a
    picked decoration; it is stretched as a nine-slice picture)."""
    c = d.color(blueprint.get("color", "#ffffff"))
    lw = float(blueprint.get("line_width", 3))
    r = float(blueprint.get("radius", min(w, h) * 0.2))
    d.rounded_rect(ctx, lw, lw, w - 2 * lw, h - 2 * lw, r)
    ctx.set_line_width(lw + 2)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.stroke_preserve()
    ctx.set_dash([lw * 3, lw * 2])
    ctx.set_line_width(lw)
    d.set_color(ctx, c)
    ctx.stroke()
