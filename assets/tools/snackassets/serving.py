"""Serving pieces: the blender buttons of the chooser, the guests' body parts
and speech bubble, the soda glass with its drink, sleeve and straw, the
dipping-sauce cup, and skewer and barbecue pieces."""

import math

from . import draw as d
from . import food
from .registry import kind

# ----------------------------------------------------------------- blender


@kind("blender", required=("size",))
def blender(ctx, w, h, blueprint):
    """A kitchen blender: a clear jug with fruit on a coloured base."""
    base = d.color(blueprint.get("color", "#4dabf7"))
    fruit = d.color(blueprint.get("fruit", "#ff6b6b"))
    lw = max(2.0, w * 0.03)
    # base with a dial
    d.rounded_rect(ctx, w * 0.2, h * 0.7, w * 0.6, h * 0.26, h * 0.06)
    d.shaded_fill(ctx, base, h * 0.7, h * 0.96, lw)
    d.ellipse(ctx, w * 0.5, h * 0.83, w * 0.07, w * 0.07)
    d.fill_stroke(ctx, (1, 1, 1, 1), d.outline_of(base), lw * 0.7)
    # jug
    ctx.move_to(w * 0.22, h * 0.12)
    ctx.line_to(w * 0.78, h * 0.12)
    ctx.line_to(w * 0.7, h * 0.7)
    ctx.line_to(w * 0.3, h * 0.7)
    ctx.close_path()
    d.fill_stroke(ctx, (0.85, 0.95, 1, 0.75), d.color("#5c7cfa"), lw)
    # fruit smoothie inside, with chunks
    ctx.move_to(w * 0.255, h * 0.38)
    ctx.line_to(w * 0.745, h * 0.38)
    ctx.line_to(w * 0.695, h * 0.68)
    ctx.line_to(w * 0.305, h * 0.68)
    ctx.close_path()
    d.shaded_fill(ctx, fruit, h * 0.38, h * 0.68, lw * 0.5)
    for k, (fx, fy) in enumerate(((0.4, 0.48), (0.56, 0.55), (0.47, 0.62))):
        d.ellipse(ctx, w * fx, h * fy, w * 0.05, w * 0.04)
        ctx.set_source_rgba(1, 1, 1, 0.5 if k % 2 else 0.35)
        ctx.fill()
    # lid and handle
    d.rounded_rect(ctx, w * 0.18, h * 0.05, w * 0.64, h * 0.09, h * 0.03)
    d.shaded_fill(ctx, base, h * 0.05, h * 0.14, lw)
    ctx.move_to(w * 0.76, h * 0.22)
    ctx.curve_to(w * 0.95, h * 0.24, w * 0.93, h * 0.52, w * 0.72, h * 0.56)
    ctx.set_line_width(lw * 2.2)
    d.set_color(ctx, d.outline_of(base))
    ctx.stroke()
    d.gloss(ctx, w * 0.36, h * 0.28, w * 0.05, h * 0.12, 0.6)


# ------------------------------------------------------------------- guests
# Each part is drawn with its joint (shoulder, hip, neck) in the middle of the
# picture, so a bone turning about its origin turns the limb about the joint.


@kind("guest-part", required=("size", "part"))
def guest_part(ctx, w, h, blueprint):
    part = blueprint["part"]
    skin = d.color(blueprint.get("skin", "#ffd8b0"))
    cloth = d.color(blueprint.get("color", "#4dabf7"))
    hair = d.color(blueprint.get("hair", "#7a4a21"))
    lw = max(2.0, w * 0.035)
    if part == "head":
        _guest_head(ctx, w, h, skin, hair, blueprint.get("hairstyle", "short"), lw)
    elif part == "body":
        ctx.move_to(w * 0.2, h * 0.08)
        ctx.line_to(w * 0.8, h * 0.08)
        ctx.curve_to(w * 0.95, h * 0.4, w * 0.95, h * 0.8, w * 0.86, h * 0.96)
        ctx.line_to(w * 0.14, h * 0.96)
        ctx.curve_to(w * 0.05, h * 0.8, w * 0.05, h * 0.4, w * 0.2, h * 0.08)
        ctx.close_path()
        d.shaded_fill(ctx, cloth, 0, h, lw)
        # collar and a pocket
        ctx.move_to(w * 0.36, h * 0.08)
        ctx.line_to(w * 0.5, h * 0.22)
        ctx.line_to(w * 0.64, h * 0.08)
        d.fill_stroke(ctx, skin, d.outline_of(skin), lw * 0.7)
        d.rounded_rect(ctx, w * 0.56, h * 0.42, w * 0.2, h * 0.16, w * 0.04)
        d.fill_stroke(ctx, d.shade(cloth, 0.3), d.outline_of(cloth), lw * 0.6)
    elif part == "arm":
        # shoulder at the middle, hand at the bottom
        d.rounded_rect(ctx, w * 0.22, h * 0.46, w * 0.56, h * 0.34, w * 0.25)
        d.shaded_fill(ctx, cloth, h * 0.46, h * 0.8, lw)
        d.ellipse(ctx, w * 0.5, h * 0.86, w * 0.3, w * 0.3)
        d.fill_stroke(ctx, skin, d.outline_of(skin), lw)
    elif part == "leg":
        pants = d.color(blueprint.get("pants", "#495057"))
        d.rounded_rect(ctx, w * 0.2, h * 0.46, w * 0.6, h * 0.44, w * 0.2)
        d.shaded_fill(ctx, pants, h * 0.46, h * 0.9, lw)
        d.rounded_rect(ctx, w * 0.08, h * 0.88, w * 0.84, h * 0.1, h * 0.04)
        d.fill_stroke(ctx, d.color("#343a40"), d.color("#111111"), lw * 0.6)
    elif part == "bag":
        # a satchel on a strap, hanging at the hip
        ctx.move_to(w * 0.5, 0)
        ctx.line_to(w * 0.5, h * 0.4)
        ctx.set_line_width(lw * 1.5)
        d.set_color(ctx, d.outline_of(cloth))
        ctx.stroke()
        d.rounded_rect(ctx, w * 0.1, h * 0.36, w * 0.8, h * 0.6, w * 0.14)
        d.shaded_fill(ctx, cloth, h * 0.36, h * 0.96, lw)
        ctx.move_to(w * 0.1, h * 0.56)
        ctx.line_to(w * 0.9, h * 0.56)
        ctx.set_line_width(lw)
        ctx.stroke()
    else:
        raise ValueError("guest-part: unknown part %r" % part)


def _guest_head(ctx, w, h, skin, hair, style, lw):
    # neck at the middle, face above it
    cx, cy, r = w * 0.5, h * 0.27, w * 0.38
    d.rounded_rect(ctx, w * 0.42, h * 0.4, w * 0.16, h * 0.12, w * 0.04)
    d.fill_stroke(ctx, skin, d.outline_of(skin), lw * 0.7)
    if style == "long":
        d.rounded_rect(ctx, cx - r * 1.1, cy - r * 0.6, r * 2.2, r * 1.75, r * 0.5)
        d.fill_stroke(ctx, hair, d.outline_of(hair), lw)
    d.ellipse(ctx, cx, cy, r, r)
    d.shaded_fill(ctx, skin, cy - r, cy + r, lw, light=0.2, dark=-0.08)
    # hair on top
    ctx.new_path()
    ctx.arc(cx, cy, r * 1.02, math.pi * 1.05, math.pi * 1.95)
    ctx.curve_to(cx + r * 0.6, cy - r * 0.55, cx - r * 0.6, cy - r * 0.35, cx - r * 1.0, cy - r * 0.2)
    ctx.close_path()
    d.fill_stroke(ctx, hair, d.outline_of(hair), lw)
    if style == "cap":
        d.rounded_rect(ctx, cx - r * 0.95, cy - r * 1.05, r * 1.9, r * 0.5, r * 0.2)
        d.fill_stroke(ctx, d.color("#e03131"), d.color("#7a1010"), lw)
        d.rounded_rect(ctx, cx, cy - r * 0.7, r * 1.2, r * 0.18, r * 0.08)
        d.fill_stroke(ctx, d.color("#c92a2a"), d.color("#7a1010"), lw * 0.8)
    # eyes, cheeks, smile
    for s in (-1, 1):
        d.ellipse(ctx, cx + s * r * 0.36, cy + r * 0.02, r * 0.09, r * 0.12)
        ctx.set_source_rgba(0.15, 0.1, 0.1, 1)
        ctx.fill()
        d.ellipse(ctx, cx + s * r * 0.58, cy + r * 0.32, r * 0.13, r * 0.08)
        ctx.set_source_rgba(1, 0.5, 0.5, 0.45)
        ctx.fill()
    ctx.new_path()
    ctx.arc(cx, cy + r * 0.3, r * 0.28, math.pi * 0.15, math.pi * 0.85)
    ctx.set_line_width(lw)
    ctx.set_line_cap(1)
    ctx.set_source_rgba(0.45, 0.15, 0.15, 1)
    ctx.stroke()


@kind("speech-bubble", required=("size",))
def speech_bubble(ctx, w, h, blueprint):
    lw = max(2.0, w * 0.03)
    edge = d.color("#868e96")

    def tail():
        ctx.move_to(w * 0.22, h * 0.7)
        ctx.line_to(w * 0.12, h - lw)
        ctx.line_to(w * 0.42, h * 0.7)
        ctx.close_path()

    tail()
    d.fill_stroke(ctx, (1, 1, 1, 1), edge, lw)
    d.rounded_rect(ctx, lw, lw, w - 2 * lw, h * 0.78, h * 0.3)
    d.fill_stroke(ctx, (1, 1, 1, 1), edge, lw)
    # over the body's outline, so the tail joins the bubble without a seam
    tail()
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()


@kind("coin", required=("size",))
def coin(ctx, w, h, blueprint):
    lw = max(2.0, w * 0.06)
    d.ellipse(ctx, w / 2, h / 2, w / 2 - lw, h / 2 - lw)
    d.shaded_fill(ctx, d.color("#fcc419"), 0, h, lw)
    d.text(ctx, "$", w / 2, h / 2, h * 0.55, fill=d.color("#e67700"))


# -------------------------------------------------------------------- glass


@kind("soda-glass", required=("size", "part"))
def soda_glass(ctx, w, h, blueprint):
    """part back: the glass's inside; front: rim and shine; mask: the shape
    that holds the drink; sleeve: the paper band around it."""
    part = blueprint["part"]
    lw = max(2.0, w * 0.025)
    inset = w * 0.12  # the glass narrows towards the bottom

    def outline(shrink=0.0):
        ctx.move_to(lw + shrink, lw + shrink)
        ctx.line_to(w - lw - shrink, lw + shrink)
        ctx.line_to(w - lw - inset - shrink, h - lw - shrink)
        ctx.line_to(lw + inset + shrink, h - lw - shrink)
        ctx.close_path()

    if part == "back":
        outline()
        d.fill_stroke(ctx, (0.86, 0.95, 1.0, 0.55), (0.55, 0.7, 0.85, 1), lw)
    elif part == "mask":
        outline(lw * 1.5)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()
    elif part == "front":
        outline()
        ctx.set_source_rgba(0.4, 0.55, 0.75, 1)
        ctx.set_line_width(lw * 1.6)
        ctx.stroke()
        d.ellipse(ctx, w / 2, lw * 2, w / 2 - lw * 1.5, lw * 2)
        ctx.set_source_rgba(1, 1, 1, 0.7)
        ctx.set_line_width(lw)
        ctx.stroke()
        d.rounded_rect(ctx, w * 0.14, h * 0.1, w * 0.07, h * 0.72, w * 0.035)
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.fill()
    elif part == "sleeve":
        colour = d.color(blueprint.get("color", "#ff6b6b"))
        ctx.move_to(lw + inset * 0.45, h * 0.55)
        ctx.line_to(w - lw - inset * 0.45, h * 0.55)
        ctx.line_to(w - lw - inset * 0.8, h * 0.85)
        ctx.line_to(lw + inset * 0.8, h * 0.85)
        ctx.close_path()
        d.shaded_fill(ctx, colour, h * 0.55, h * 0.85, lw)
        d.star_path(ctx, w / 2, h * 0.7, h * 0.1, h * 0.045)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()
    else:
        raise ValueError("soda-glass: unknown part %r" % part)


@kind("drink-liquid", required=("size", "color"))
def drink_liquid(ctx, w, h, blueprint):
    """The drink filling the whole picture, with a foamy top and bubbles; the
    glass's mask cuts it to shape."""
    base = d.color(blueprint["color"])
    ctx.rectangle(0, h * 0.04, w, h * 0.96)
    ctx.set_source(d.vgradient(0, h, [(0, d.shade(base, 0.25)), (1, d.shade(base, -0.2))]))
    ctx.fill()
    d.rounded_rect(ctx, 0, 0, w, h * 0.06, h * 0.03)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()
    rnd = d.rng("drink-%s" % blueprint["color"])
    for _ in range(14):
        x, y, r = rnd.uniform(0.1, 0.9) * w, rnd.uniform(0.12, 0.95) * h, rnd.uniform(0.02, 0.045) * w
        d.ellipse(ctx, x, y, r, r)
        ctx.set_source_rgba(1, 1, 1, 0.45)
        ctx.fill()


@kind("straw", required=("size",))
def straw(ctx, w, h, blueprint):
    """A bendy striped straw: its foot at the bottom right, its top bent to the left."""
    lw = w * 0.16
    ctx.move_to(w * 0.88, h - lw / 2)
    ctx.line_to(w * 0.88, h * 0.18)
    ctx.curve_to(w * 0.88, h * 0.05, w * 0.6, h * 0.03, w * 0.12, h * 0.03 + lw / 2)
    ctx.set_line_cap(1)
    ctx.set_line_width(lw + 4)
    ctx.set_source_rgba(0.7, 0.1, 0.2, 1)
    ctx.stroke_preserve()
    ctx.set_line_width(lw)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.stroke_preserve()
    ctx.set_dash([lw * 0.8, lw * 0.8])
    d.set_color(ctx, d.color(blueprint.get("color", "#ff6b9a")))
    ctx.stroke()
    ctx.set_dash([])


# -------------------------------------------------------------------- sauce


@kind("dip-cup", required=("size",))
def dip_cup(ctx, w, h, blueprint):
    """A small paper cup for dipping sauce, seen from the front and a little above."""
    lw = max(2.0, w * 0.03)
    rim = h * 0.3
    ctx.move_to(lw, rim)
    ctx.line_to(w * 0.16, h - lw)
    ctx.line_to(w * 0.84, h - lw)
    ctx.line_to(w - lw, rim)
    ctx.close_path()
    d.shaded_fill(ctx, d.color("#f1f3f5"), rim, h, lw)
    for k in range(1, 6):
        x = w * k / 6.0
        ctx.move_to(x, rim + lw)
        ctx.line_to(w * 0.5 + (x - w * 0.5) * 0.7, h - lw * 2)
        ctx.set_source_rgba(0.8, 0.82, 0.85, 1)
        ctx.set_line_width(lw * 0.6)
        ctx.stroke()
    d.ellipse(ctx, w / 2, rim, w / 2 - lw, rim * 0.55)
    d.fill_stroke(ctx, d.color("#dee2e6"), d.color("#868e96"), lw)


@kind("dip-sauce", required=("size", "color"))
def dip_sauce(ctx, w, h, blueprint):
    """The sauce lying in the cup's mouth (drawn over the cup at the same centre)."""
    base = d.color(blueprint["color"])
    cup_h = float(blueprint.get("cup_height", h))
    rim = cup_h * 0.3 - (cup_h - h) / 2.0
    lw = max(2.0, w * 0.03)
    d.ellipse(ctx, w / 2, rim, w / 2 - lw * 2.2, cup_h * 0.3 * 0.45)
    d.shaded_fill(ctx, base, rim - cup_h * 0.15, rim + cup_h * 0.15, lw * 0.6)
    d.ellipse(ctx, w * 0.4, rim - cup_h * 0.04, w * 0.1, cup_h * 0.025)
    ctx.set_source_rgba(1, 1, 1, 0.5)
    ctx.fill()


# ----------------------------------------------------------------- skewers


@kind("skewer-stick", required=("size",))
def skewer_stick(ctx, w, h, blueprint):
    """A wooden stick lying left to right, pointed at the right end, with a
    handle wrap at the left."""
    lw = max(2.0, h * 0.08)
    t = h * 0.36
    ctx.move_to(lw, h / 2 - t / 2)
    ctx.line_to(w - h * 1.2, h / 2 - t / 2)
    ctx.line_to(w - lw, h / 2)
    ctx.line_to(w - h * 1.2, h / 2 + t / 2)
    ctx.line_to(lw, h / 2 + t / 2)
    ctx.close_path()
    d.shaded_fill(ctx, d.color("#d9a066"), h / 2 - t / 2, h / 2 + t / 2, lw * 0.6)
    d.rounded_rect(ctx, lw, h * 0.2, w * 0.12, h * 0.6, h * 0.12)
    d.shaded_fill(ctx, d.color("#e03131"), h * 0.2, h * 0.8, lw * 0.6)


SKEWER_FOODS = {
    # category -> picture numbers -> (topping drawn, colour)
    "meat": [("meatball", "#8b4513"), ("bacon", "#d9485f"), ("chicken", "#e8a23c"), ("ham", "#f59fb0")],
    "vegetable": [("pepper", "#37b24d"), ("tomato", "#f03e3e"), ("mushroom", "#a0522d"), ("onion", "#cc5de8")],
    "seafood": [("shrimp", "#ff8c69"), ("fish", "#74c0fc"), ("squid", "#f8f0e3"), ("scallop", "#ffe8cc")],
    "other": [("corn", "#fcc419"), ("olive", "#343a40"), ("cheese-cubes", "#ffd43b"), ("pickle", "#74b816")],
}


@kind("skewer-piece", required=("size", "food", "n"))
def skewer_piece(ctx, w, h, blueprint):
    """One piece threaded on a skewer; grilled pieces get a darker glaze and
    grill stripes."""
    name, colour = SKEWER_FOODS[blueprint["food"]][int(blueprint["n"]) % 4]
    grilled = bool(blueprint.get("grilled", False))
    lw = max(2.0, w * 0.04)
    base = d.color(colour)
    if grilled:
        base = d.shade(base, -0.25)
    if name in ("shrimp", "fish", "squid", "scallop"):
        _seafood(ctx, w, h, name, base, lw)
    else:
        fn = food.TOPPINGS[name]
        fn(ctx, w, h, base, lw, d.rng("skewer-%s" % name))
    if grilled:
        ctx.set_line_width(lw * 1.2)
        ctx.set_line_cap(1)
        ctx.set_source_rgba(0.2, 0.1, 0.05, 0.75)
        for k in range(3):
            x = w * (0.28 + 0.22 * k)
            ctx.move_to(x - w * 0.08, h * 0.3)
            ctx.line_to(x + w * 0.08, h * 0.7)
            ctx.stroke()


def _seafood(ctx, w, h, name, base, lw):
    if name == "shrimp":
        ctx.new_path()
        ctx.arc(w / 2, h / 2, min(w, h) * 0.34, math.pi * 0.8, math.pi * 2.3)
        ctx.set_line_width(min(w, h) * 0.26)
        ctx.set_line_cap(1)
        d.set_color(ctx, d.outline_of(base))
        ctx.stroke_preserve()
        ctx.set_line_width(min(w, h) * 0.2)
        d.set_color(ctx, base)
        ctx.stroke()
        for k in range(4):
            a = math.pi * (0.95 + 0.3 * k)
            ctx.move_to(w / 2 + math.cos(a) * min(w, h) * 0.24, h / 2 + math.sin(a) * min(w, h) * 0.24)
            ctx.line_to(w / 2 + math.cos(a) * min(w, h) * 0.44, h / 2 + math.sin(a) * min(w, h) * 0.44)
            ctx.set_source_rgba(1, 1, 1, 0.7)
            ctx.set_line_width(lw * 0.6)
            ctx.stroke()
    elif name == "fish":
        d.ellipse(ctx, w * 0.45, h / 2, w * 0.34, h * 0.26)
        ctx.move_to(w * 0.76, h / 2)
        ctx.line_to(w * 0.96, h * 0.26)
        ctx.line_to(w * 0.96, h * 0.74)
        ctx.close_path()
        d.shaded_fill(ctx, base, h * 0.24, h * 0.76, lw)
        d.ellipse(ctx, w * 0.24, h * 0.45, w * 0.04, w * 0.04)
        ctx.set_source_rgba(0.1, 0.1, 0.1, 1)
        ctx.fill()
    elif name == "squid":
        for k in range(5):
            d.rounded_rect(ctx, w * (0.2 + 0.13 * k), h * 0.5, w * 0.08, h * 0.4, w * 0.04)
            d.fill_stroke(ctx, base, d.color("#c08457"), lw * 0.6)
        ctx.move_to(w / 2, h * 0.08)
        ctx.line_to(w * 0.85, h * 0.6)
        ctx.line_to(w * 0.15, h * 0.6)
        ctx.close_path()
        d.shaded_fill(ctx, base, h * 0.08, h * 0.6, lw)
    else:  # scallop
        d.ellipse(ctx, w / 2, h / 2, w * 0.4, h * 0.34)
        d.shaded_fill(ctx, base, h * 0.16, h * 0.84, lw)
        d.ellipse(ctx, w / 2, h / 2, w * 0.22, h * 0.18)
        ctx.set_source_rgba(1, 1, 1, 0.4)
        ctx.fill()


@kind("bbq-meat", required=("size",))
def bbq_meat(ctx, w, h, blueprint):
    """A slice of marinated meat for the grill: glossy red-brown with a fat
    rim; cooked ones are browner with grill stripes."""
    cooked = bool(blueprint.get("cooked", False))
    base = d.color("#a8443a" if not cooked else "#7a3b1d")
    lw = max(2.0, w * 0.035)
    ctx.move_to(w * 0.12, h * 0.3)
    ctx.curve_to(w * 0.3, h * 0.05, w * 0.8, h * 0.08, w * 0.9, h * 0.35)
    ctx.curve_to(w * 0.98, h * 0.6, w * 0.78, h * 0.95, w * 0.45, h * 0.9)
    ctx.curve_to(w * 0.15, h * 0.88, w * 0.02, h * 0.55, w * 0.12, h * 0.3)
    ctx.close_path()
    d.shaded_fill(ctx, base, 0, h, lw)
    ctx.move_to(w * 0.2, h * 0.32)
    ctx.curve_to(w * 0.35, h * 0.16, w * 0.72, h * 0.18, w * 0.82, h * 0.36)
    ctx.set_line_width(lw * 1.6)
    ctx.set_source_rgba(1, 0.93, 0.88, 0.85)
    ctx.stroke()
    ctx.set_line_width(lw * 1.3)
    ctx.set_line_cap(1)
    for k in range(3):
        x = w * (0.3 + 0.2 * k)
        ctx.move_to(x - w * 0.1, h * 0.45)
        ctx.line_to(x + w * 0.1, h * 0.8)
        if cooked:
            ctx.set_source_rgba(0.15, 0.07, 0.03, 0.8)
        else:
            ctx.set_source_rgba(0.55, 0.15, 0.1, 0.5)
        ctx.stroke()
