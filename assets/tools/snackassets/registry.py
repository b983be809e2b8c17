"""The table of picture kinds and the drawing of one picture description
(its own kind plus any overlaid layers)."""

import math

import cairo

# kind name -> (function(ctx, w, h, blueprint), required keys)
KINDS = {}


def kind(name, required=()):
    def register(fn):
        if name in KINDS:
            raise AssertionError("picture kind %s registered twice" % name)
        KINDS[name] = (fn, tuple(required))
        return fn
    return register


def size_of(blueprint, default=None):
    size = blueprint.get("size", default)
    if isinstance(size, (int, float)) and not isinstance(size, bool):
        return float(size), float(size)
    if isinstance(size, (list, tuple)) and len(size) == 2:
        return float(size[0]), float(size[1])
    raise ValueError("size must be a number or [width, height]")


def draw_spec(ctx, blueprint, w, h):
    """Draws blueprint into the box (0, 0, w, h) of ctx."""
    name = blueprint.get("kind", "group")
    if name != "group":
        fn, _ = KINDS[name]
        ctx.save()
        fn(ctx, w, h, blueprint)
        ctx.restore()
    for layer in blueprint.get("layers", []):
        draw_layer(ctx, layer, w, h)


def draw_layer(ctx, layer, w, h):
    lw, lh = size_of(layer, (w, h))
    at = layer.get("at", [w / 2.0, h / 2.0])
    opacity = float(layer.get("opacity", 1.0))
    ctx.save()
    ctx.translate(float(at[0]), float(at[1]))
    if layer.get("rotate"):
        ctx.rotate(math.radians(float(layer["rotate"])))
    s = layer.get("scale", 1.0)
    sx, sy = (s, s) if isinstance(s, (int, float)) else (s[0], s[1])
    flip = layer.get("flip", "")
    if "x" in flip:
        sx = -sx
    if "y" in flip:
        sy = -sy
    ctx.scale(sx, sy)
    ctx.translate(-lw / 2.0, -lh / 2.0)
    if opacity < 1.0:
        ctx.push_group()
        draw_spec(ctx, layer, lw, lh)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(opacity)
    else:
        draw_spec(ctx, layer, lw, lh)
    ctx.restore()


def render(blueprint):
    """Returns a Cairo ARGB32 surface of the described picture."""
    w, h = size_of(blueprint)
    iw, ih = int(round(w)), int(round(h))
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, iw, ih)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    flip = blueprint.get("flip", "")
    if flip:
        ctx.translate(iw if "x" in flip else 0, ih if "y" in flip else 0)
        ctx.scale(-1 if "x" in flip else 1, -1 if "y" in flip else 1)
    draw_spec(ctx, blueprint, w, h)
    surface.flush()
    return surface


def required_keys(name):
    return KINDS[name][1]
