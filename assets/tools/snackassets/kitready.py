"""Pictures of the kit's ready-made widgets that no scene opens yet: the
blender's spinning blade and its body."""

import math

from . import draw as d
from .registry import kind


@kind("blender-blade", required=("size",))
def blender_blade(ctx, w, h, blueprint):
    """Four curved steel blades around a hub, seen from above."""
    cx, cy = w / 2, h / 2
    r = min(w, h) / 2 - 3
    steel = d.color(blueprint.get("color", "#c9d3dc"))
    for i in range(4):
        a = i * math.pi / 2
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        ctx.move_to(0, -r * 0.12)
        ctx.curve_to(r * 0.45, -r * 0.35, r * 0.85, -r * 0.25, r, 0)
        ctx.curve_to(r * 0.8, r * 0.1, r * 0.4, r * 0.15, 0, r * 0.12)
        ctx.close_path()
        d.fill_stroke(ctx, d.hgradient(0, r, [(0, d.shade(steel, -0.1)), (1, d.shade(steel, 0.3))]),
                      d.color("#56616b"), 2.5)
        ctx.restore()
    d.ellipse(ctx, cx, cy, r * 0.2, r * 0.2)
    d.fill_stroke(ctx, d.color("#7b8794"), d.color("#3e4750"), 2.5)


@kind("blender-body", required=("size",))
def blender_body(ctx, w, h, blueprint):
    """The stick blender's body, lying on its side: a coloured grip with a
    button, and a steel shaft towards the blade end (the left; the knife
    turns the body upright, shaft down)."""
    grip = d.color(blueprint.get("color", "#ff6b6b"))
    shaft_w = w * 0.38
    d.rounded_rect(ctx, 4, h * 0.36, shaft_w, h * 0.28, h * 0.12)
    d.fill_stroke(ctx, d.vgradient(h * 0.36, h * 0.64, [(0, d.color("#e9eef2")), (1, d.color("#9aa5ae"))]),
                  d.color("#56616b"), 2.5)
    grip_x = shaft_w
    grip_w = w - shaft_w - 4
    d.rounded_rect(ctx, grip_x, 4, grip_w, h - 8, h * 0.4)
    d.shaded_fill(ctx, grip, 4, h - 4, 3)
    d.gloss(ctx, grip_x + grip_w / 2, h * 0.3, grip_w * 0.35, h * 0.12)
    d.ellipse(ctx, grip_x + grip_w * 0.55, h / 2, h * 0.14, h * 0.14)
    d.fill_stroke(ctx, d.color("#ffe066"), d.outline_of(d.color("#ffe066")), 2)
