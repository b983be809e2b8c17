"""Characters and vehicles: the girl of the home screen, the food truck's
parts, the loading screen's sausage and letters."""

import math

from . import draw as d
from .food import sausage_at
from .registry import kind

SKIN = "#ffd9b8"
SKIN_LINE = "#b8734a"


def _eyes(ctx, cx, cy, spacing, size, closed, lw):
    for side in (-1, 1):
        ex = cx + side * spacing
        if closed:
            ctx.new_path()
            ctx.arc(ex, cy, size, math.radians(20), math.radians(160))
            ctx.set_line_width(lw * 1.3)
            ctx.set_line_cap(1)
            d.set_color(ctx, d.color("#3b2416"))
            ctx.stroke()
        else:
            d.ellipse(ctx, ex, cy, size * 0.8, size * 1.05)
            d.set_color(ctx, d.color("#3b2416"))
            ctx.fill()
            d.ellipse(ctx, ex - size * 0.25, cy - size * 0.35, size * 0.28, size * 0.3)
            ctx.set_source_rgba(1, 1, 1, 1)
            ctx.fill()


@kind("girl", required=("size", "part"))
def girl(ctx, w, h, blueprint):
    """The girl of the home screen. Every part shares one box so that body
    and head line up when both are centred on the same point:
    "body-rest", "body-wave" (right arm raised), "head-open", "head-blink"."""
    part = blueprint["part"]
    skin, line = d.color(SKIN), d.color(SKIN_LINE)
    dress = d.color(blueprint.get("dress", "#ff7eb6"))
    hair = d.color(blueprint.get("hair", "#8a4b20"))
    lw = w * 0.014
    cx = w / 2
    if part.startswith("body"):
        # legs and shoes
        for side in (-1, 1):
            d.capsule(ctx, cx + side * w * 0.08 - w * 0.045, h * 0.72, w * 0.09, h * 0.22)
            d.fill_stroke(ctx, skin, line, lw)
            d.ellipse(ctx, cx + side * w * 0.1, h * 0.95, w * 0.09, h * 0.03)
            d.fill_stroke(ctx, d.color("#e03131"), d.color("#8a1c1c"), lw)
        # arms
        arms = [(-1, 112), (1, -58 if part == "body-wave" else 68)]
        for side, angle in arms:
            sx, sy = cx + side * w * 0.13, h * 0.46
            ctx.save()
            ctx.translate(sx, sy)
            ctx.rotate(math.radians(angle))
            d.capsule(ctx, -w * 0.04, -w * 0.04, w * 0.3, w * 0.08)
            d.fill_stroke(ctx, skin, line, lw)
            d.ellipse(ctx, w * 0.29, 0, w * 0.055, w * 0.055)
            d.fill_stroke(ctx, skin, line, lw)
            ctx.restore()
        # dress
        ctx.move_to(cx - w * 0.14, h * 0.42)
        ctx.line_to(cx + w * 0.14, h * 0.42)
        ctx.curve_to(cx + w * 0.2, h * 0.55, cx + w * 0.28, h * 0.68, cx + w * 0.3, h * 0.76)
        ctx.curve_to(cx + w * 0.1, h * 0.8, cx - w * 0.1, h * 0.8, cx - w * 0.3, h * 0.76)
        ctx.curve_to(cx - w * 0.28, h * 0.68, cx - w * 0.2, h * 0.55, cx - w * 0.14, h * 0.42)
        ctx.close_path()
        d.shaded_fill(ctx, dress, h * 0.42, h * 0.8, lw)
        # apron with a heart
        d.rounded_rect(ctx, cx - w * 0.12, h * 0.5, w * 0.24, h * 0.25, w * 0.05)
        d.fill_stroke(ctx, (1, 1, 1, 1), d.color("#c7c7c7"), lw)
        d.heart_path(ctx, cx, h * 0.6, w * 0.12)
        d.set_color(ctx, d.color("#ff4d6d"))
        ctx.fill()
        # neck
        ctx.rectangle(cx - w * 0.04, h * 0.38, w * 0.08, h * 0.05)
        d.set_color(ctx, skin)
        ctx.fill()
        return
    # head
    hy, hr = h * 0.25, w * 0.2
    for side in (-1, 1):
        d.ellipse(ctx, cx + side * hr * 1.05, hy + hr * 0.25, hr * 0.32, hr * 0.5)
        d.fill_stroke(ctx, hair, d.outline_of(hair), lw)
        d.ellipse(ctx, cx + side * hr * 0.92, hy - hr * 0.05, hr * 0.12, hr * 0.12)
        d.fill_stroke(ctx, d.color("#ff4d6d"), d.color("#a61e4d"), lw * 0.7)
    d.ellipse(ctx, cx, hy, hr, hr * 0.98)
    d.fill_stroke(ctx, skin, line, lw)
    # fringe
    ctx.move_to(cx - hr * 1.0, hy)
    ctx.curve_to(cx - hr * 1.05, hy - hr * 1.3, cx + hr * 1.05, hy - hr * 1.3, cx + hr * 1.0, hy)
    ctx.curve_to(cx + hr * 0.6, hy - hr * 0.55, cx + hr * 0.1, hy - hr * 0.6, cx - hr * 0.1, hy - hr * 0.35)
    ctx.curve_to(cx - hr * 0.4, hy - hr * 0.6, cx - hr * 0.8, hy - hr * 0.4, cx - hr * 1.0, hy)
    ctx.close_path()
    d.shaded_fill(ctx, hair, hy - hr, hy, lw)
    # chef hat
    hat_y = hy - hr * 1.05
    for k, dx in enumerate((-0.45, 0.0, 0.45)):
        d.ellipse(ctx, cx + dx * hr, hat_y - hr * 0.3 - (0.12 if k == 1 else 0) * hr, hr * 0.42, hr * 0.36)
    d.fill_stroke(ctx, (1, 1, 1, 1), d.color("#b0b0b0"), lw)
    d.rounded_rect(ctx, cx - hr * 0.7, hat_y - hr * 0.1, hr * 1.4, hr * 0.32, hr * 0.08)
    d.fill_stroke(ctx, (1, 1, 1, 1), d.color("#b0b0b0"), lw)
    _eyes(ctx, cx, hy + hr * 0.12, hr * 0.38, hr * 0.14, part == "head-blink", lw)
    for side in (-1, 1):
        d.ellipse(ctx, cx + side * hr * 0.6, hy + hr * 0.42, hr * 0.15, hr * 0.09)
        ctx.set_source_rgba(1, 0.45, 0.5, 0.55)
        ctx.fill()
    ctx.new_path()
    ctx.arc(cx, hy + hr * 0.4, hr * 0.24, math.radians(15), math.radians(165))
    ctx.close_path()
    d.fill_stroke(ctx, d.color("#e8505b"), d.color("#7a1f27"), lw)


# ---------------------------------------------------------------- truck

@kind("truck", required=("size", "part"))
def truck(ctx, w, h, blueprint):
    """The food truck, facing left. part "body" (cab, box, awning and serving
    window), "wheel" (turns visibly: spokes), "sign" (a sausage on the roof)."""
    part = blueprint["part"]
    paint = d.color(blueprint.get("color", "#ff6b4a"))
    lw = max(2.5, min(w, h) * 0.02)
    if part == "wheel":
        s = min(w, h)
        c = s / 2
        d.ellipse(ctx, c, c, c - lw, c - lw)
        d.fill_stroke(ctx, d.color("#2b2b2b"), d.color("#0d0d0d"), lw)
        d.ellipse(ctx, c, c, c * 0.58, c * 0.58)
        d.fill_stroke(ctx, d.radial(c, c * 0.8, c * 0.6, [(0, d.color("#f1f3f5")), (1, d.color("#adb5bd"))]),
                      d.color("#495057"), lw * 0.8)
        for k in range(5):
            a = k * 2 * math.pi / 5
            ctx.move_to(c, c)
            ctx.line_to(c + c * 0.5 * math.cos(a), c + c * 0.5 * math.sin(a))
        ctx.set_line_width(lw * 1.4)
        ctx.set_line_cap(1)
        d.set_color(ctx, d.color("#868e96"))
        ctx.stroke()
        d.ellipse(ctx, c, c, c * 0.16, c * 0.16)
        d.fill_stroke(ctx, d.color("#ffd43b"), d.color("#b8860b"), lw * 0.6)
        ctx.set_line_width(lw)
        ctx.set_source_rgba(1, 1, 1, 0.18)
        ctx.arc(c, c, c * 0.8, math.radians(200), math.radians(260))
        ctx.stroke()
        return
    if part == "sign":
        sausage_at(ctx, w * 0.02, h * 0.2, w * 0.96, h * 0.6, d.color("#d2693a"), 0, 0.7)
        ctx.move_to(w * 0.12, h * 0.45)
        for i in range(8):
            ctx.line_to(w * (0.12 + 0.095 * (i + 1)), h * (0.32 if i % 2 == 0 else 0.52))
        ctx.set_line_width(h * 0.1)
        ctx.set_line_cap(1)
        ctx.set_line_join(1)
        d.set_color(ctx, d.color("#ffd43b"))
        ctx.stroke()
        return
    if part != "body":
        raise ValueError("unknown truck part %s" % part)
    # box (rear) and cab (front, on the left)
    box_x, box_y, box_w, box_h = w * 0.3, h * 0.08, w * 0.68, h * 0.72
    d.rounded_rect(ctx, box_x, box_y, box_w, box_h, h * 0.08)
    d.shaded_fill(ctx, paint, box_y, box_y + box_h, lw, 0.3, -0.2)
    cab_x, cab_y, cab_w, cab_h = w * 0.03, h * 0.3, w * 0.32, h * 0.5
    ctx.move_to(cab_x + cab_w, cab_y)
    ctx.line_to(cab_x + cab_w * 0.45, cab_y)
    ctx.curve_to(cab_x + cab_w * 0.2, cab_y, cab_x + cab_w * 0.1, cab_y + cab_h * 0.25, cab_x, cab_y + cab_h * 0.5)
    ctx.line_to(cab_x, cab_y + cab_h - h * 0.04)
    ctx.curve_to(cab_x, cab_y + cab_h, cab_x, cab_y + cab_h, cab_x + h * 0.04, cab_y + cab_h)
    ctx.line_to(cab_x + cab_w, cab_y + cab_h)
    ctx.close_path()
    cab = d.color(blueprint.get("cab", "#ffd43b"))
    d.shaded_fill(ctx, cab, cab_y, cab_y + cab_h, lw, 0.3, -0.2)
    # windscreen
    ctx.move_to(cab_x + cab_w * 0.88, cab_y + cab_h * 0.1)
    ctx.line_to(cab_x + cab_w * 0.48, cab_y + cab_h * 0.1)
    ctx.curve_to(cab_x + cab_w * 0.3, cab_y + cab_h * 0.12, cab_x + cab_w * 0.18, cab_y + cab_h * 0.3, cab_x + cab_w * 0.12, cab_y + cab_h * 0.48)
    ctx.line_to(cab_x + cab_w * 0.88, cab_y + cab_h * 0.48)
    ctx.close_path()
    d.fill_stroke(ctx, d.vgradient(cab_y, cab_y + cab_h * 0.5, [(0, d.color("#d0ebff")), (1, d.color("#74c0fc"))]),
                  d.outline_of(cab), lw * 0.8)
    # headlight and bumper
    d.ellipse(ctx, cab_x + w * 0.02, cab_y + cab_h * 0.68, w * 0.022, h * 0.045)
    d.fill_stroke(ctx, d.color("#fff3bf"), d.outline_of(cab), lw * 0.6)
    d.rounded_rect(ctx, cab_x - w * 0.01, cab_y + cab_h - h * 0.06, w * 0.16, h * 0.08, h * 0.03)
    d.fill_stroke(ctx, d.color("#ced4da"), d.color("#495057"), lw * 0.6)
    # serving window with a counter
    win_x, win_y, win_w, win_h = box_x + box_w * 0.1, box_y + box_h * 0.28, box_w * 0.8, box_h * 0.38
    d.rounded_rect(ctx, win_x, win_y, win_w, win_h, h * 0.03)
    d.fill_stroke(ctx, d.vgradient(win_y, win_y + win_h, [(0, d.color("#fff4e0")), (1, d.color("#ffd8a8"))]),
                  d.outline_of(paint), lw * 0.8)
    for k in range(3):
        jx = win_x + win_w * (0.18 + 0.3 * k)
        d.rounded_rect(ctx, jx, win_y + win_h * 0.45, win_w * 0.12, win_h * 0.45, win_w * 0.03)
        d.fill_stroke(ctx, d.color(("#e03131", "#fcc419", "#f08c00")[k]), d.color("#5c3d1e"), lw * 0.5)
    d.rounded_rect(ctx, win_x - w * 0.01, win_y + win_h - h * 0.01, win_w + w * 0.02, h * 0.04, h * 0.015)
    d.fill_stroke(ctx, d.color("#ced4da"), d.color("#495057"), lw * 0.6)
    # awning stripes
    aw_y, aw_h = box_y + box_h * 0.12, box_h * 0.16
    n = 7
    for i in range(n):
        x0 = win_x - w * 0.02 + i * (win_w + w * 0.04) / n
        x1 = x0 + (win_w + w * 0.04) / n
        ctx.move_to(x0, aw_y)
        ctx.line_to(x1, aw_y)
        ctx.line_to(x1, aw_y + aw_h * 0.7)
        ctx.curve_to(x1, aw_y + aw_h * 1.1, x0, aw_y + aw_h * 1.1, x0, aw_y + aw_h * 0.7)
        ctx.close_path()
        d.fill_stroke(ctx, d.color("#ffffff") if i % 2 else d.color("#e03131"), d.color("#8a1c1c"), lw * 0.5)
    # chassis strip and wheel arches
    d.rounded_rect(ctx, w * 0.03, h * 0.76, w * 0.95, h * 0.07, h * 0.03)
    d.fill_stroke(ctx, d.color("#495057"), d.color("#212529"), lw * 0.6)
    for ax in (0.2, 0.78):
        ctx.new_path()
        ctx.arc(w * ax, h * 0.82, h * 0.17, math.pi, 2 * math.pi)
        ctx.close_path()
        d.fill_stroke(ctx, d.color("#212529"), None)
    d.gloss(ctx, box_x + box_w * 0.5, box_y + box_h * 0.06, box_w * 0.4, box_h * 0.04, 0.35)


# -------------------------------------------------------------- loading

@kind("sausage-buddy", required=("size",))
def sausage_buddy(ctx, w, h, blueprint):
    """A sausage standing up with a happy face and a chef's hat."""
    base = d.color(blueprint.get("color", "#e0733a"))
    lw = max(2.5, w * 0.03)
    ctx.save()
    ctx.translate(w / 2, h * 0.6)
    ctx.rotate(math.radians(-90))
    sausage_at(ctx, -h * 0.38, -w * 0.32, h * 0.76, w * 0.64, base, 0, 0.5)
    ctx.restore()
    _eyes(ctx, w / 2, h * 0.45, w * 0.12, w * 0.06, bool(blueprint.get("blink")), lw)
    ctx.new_path()
    ctx.arc(w / 2, h * 0.52, w * 0.12, math.radians(15), math.radians(165))
    ctx.close_path()
    d.fill_stroke(ctx, d.color("#e8505b"), d.color("#7a1f27"), lw * 0.7)
    for side in (-1, 1):
        d.ellipse(ctx, w / 2 + side * w * 0.2, h * 0.53, w * 0.06, w * 0.035)
        ctx.set_source_rgba(1, 0.45, 0.5, 0.6)
        ctx.fill()
    hy = h * 0.22
    for k, dx in enumerate((-0.15, 0.0, 0.15)):
        d.ellipse(ctx, w / 2 + dx * w, hy - h * (0.05 + (0.03 if k == 1 else 0)), w * 0.16, w * 0.14)
    d.fill_stroke(ctx, (1, 1, 1, 1), d.color("#b0b0b0"), lw * 0.7)
    d.rounded_rect(ctx, w * 0.27, hy - h * 0.01, w * 0.46, h * 0.06, w * 0.04)
    d.fill_stroke(ctx, (1, 1, 1, 1), d.color("#b0b0b0"), lw * 0.7)


@kind("letter", required=("size", "char", "color"))
def letter(ctx, w, h, blueprint):
    """One letter of a bouncing word, in a round bubble."""
    base = d.color(blueprint["color"])
    s = min(w, h)
    d.ellipse(ctx, w / 2, h / 2, s * 0.46, s * 0.46)
    d.fill_stroke(ctx, d.radial(w / 2, h * 0.35, s * 0.6, [(0, d.shade(base, 0.4)), (1, base)]),
                  (1, 1, 1, 1), s * 0.06)
    d.text(ctx, blueprint["char"], w / 2, h * 0.5, s * 0.62, (1, 1, 1, 1), d.outline_of(base), s * 0.07)
