"""The bite mark that eating erases from the food: a round bite with tooth
scallops along its rim, drawn without antialiasing so that a bite takes
pixels away entirely or not at all."""

import math

import cairo

from . import draw as d
from .registry import kind


@kind("bite", required=("size",))
def bite(ctx, w, h, blueprint):
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    c = d.color(blueprint.get("color", "#ffffff"))
    teeth = int(blueprint.get("teeth", 9))
    r = min(w, h) * 0.40
    tooth = min(w, h) * 0.09
    d.ellipse(ctx, w / 2, h / 2, r, r)
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        d.ellipse(ctx, w / 2 + r * math.cos(a), h / 2 + r * math.sin(a), tooth, tooth)
    d.set_color(ctx, c)
    ctx.fill()
