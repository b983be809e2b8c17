"""Pictures and atlases: rendering described pictures to PNG or JPEG files,
and packing atlas frames into one sheet with its property list."""

import importlib
import io
import os
import pkgutil
import plistlib
import re

from PIL import Image

from . import food, japanese_kitchen, ui
from .registry import KINDS, render, required_keys, size_of

HERE = os.path.dirname(os.path.abspath(__file__))


def _drawing_modules():
    """The modules that register drawing kinds, found by their code, so a new
    drawing module needs no list of its own anywhere."""
    names = []
    for info in pkgutil.iter_modules([HERE]):
        with open(os.path.join(HERE, info.name + ".py"), encoding="utf-8") as f:
            if re.search(r"^@kind\(", f.read(), re.MULTILINE):
                names.append(info.name)
    return tuple(sorted(names))


DRAWING_MODULES = _drawing_modules()
for _name in DRAWING_MODULES:
    importlib.import_module("." + _name, __package__)

JPEG_QUALITY = 88
ATLAS_PADDING = 2


def picture_kinds():
    return set(KINDS) | {"group"}


def to_image(blueprint):
    surface = render(blueprint)
    w, h = surface.get_width(), surface.get_height()
    return Image.frombuffer("RGBA", (w, h), bytes(surface.get_data()), "raw", "BGRa", surface.get_stride(), 1)


def encode(image, path, matte=(255, 255, 255)):
    """PNG keeps alpha; JPEG is flattened over the matte colour."""
    buf = io.BytesIO()
    if path.lower().endswith((".jpg", ".jpeg")):
        flat = Image.new("RGB", image.size, matte)
        flat.paste(image, mask=image.getchannel("A"))
        flat.save(buf, "JPEG", quality=JPEG_QUALITY, optimize=True)
    else:
        image.save(buf, "PNG", compress_level=6)
    return buf.getvalue()


def build_picture(blueprint, path):
    return {path: encode(to_image(blueprint), path)}


# ---------------------------------------------------------------- atlases

def _fmt_point(x, y):
    return "{%s,%s}" % (_num(x), _num(y))


def _num(v):
    v = float(v)
    return str(int(v)) if v.is_integer() else ("%.2f" % v).rstrip("0")


def trim(image):
    """Returns (trimmed image, (left, top, right, bottom)) of the opaque part;
    a fully transparent picture keeps one pixel."""
    box = image.getchannel("A").getbbox()
    if box is None:
        box = (0, 0, 1, 1)
    return image.crop(box), box


def pack(sizes, padding=ATLAS_PADDING):
    """Shelf packing. sizes: {name: (w, h)} -> (sheet w, sheet h, {name: (x, y)}).
    Tallest first; the sheet width is a power of two near the square root of
    the total area, never narrower than the widest frame."""
    if not sizes:
        return 1, 1, {}
    area = sum((w + padding) * (h + padding) for w, h in sizes.values())
    widest = max(w for w, _ in sizes.values()) + padding * 2
    width = 64
    while width < widest or width * width < area * 1.15:
        width *= 2
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    x, y, shelf = padding, padding, 0
    places = {}
    for name in order:
        w, h = sizes[name]
        if x + w + padding > width:
            x, y = padding, y + shelf + padding
            shelf = 0
        places[name] = (x, y)
        x += w + padding
        shelf = max(shelf, h)
    height = y + shelf + padding
    return width, height, places


def atlas_texture_path(path, blueprint):
    folder = os.path.dirname(path)
    name = blueprint.get("texture") or os.path.splitext(os.path.basename(path))[0] + ".png"
    return os.path.join(folder, name) if folder else name


def build_atlas(blueprint, path):
    frames = blueprint["frames"]
    images, boxes, sources = {}, {}, {}
    for name, fspec in frames.items():
        full = to_image(fspec)
        sources[name] = full.size
        images[name], boxes[name] = trim(full)
    width, height, places = pack({n: im.size for n, im in images.items()})
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    plist_frames = {}
    for name in sorted(images):
        im = images[name]
        x, y = places[name]
        sheet.paste(im, (x, y))
        sw, sh = sources[name]
        l, t, r, b = boxes[name]
        ox = (l + r) / 2.0 - sw / 2.0
        oy = sh / 2.0 - (t + b) / 2.0
        plist_frames[name] = {
            "frame": "{%s,%s}" % (_fmt_point(x, y), _fmt_point(im.size[0], im.size[1])),
            "offset": _fmt_point(ox, oy),
            "rotated": False,
            "sourceSize": _fmt_point(sw, sh),
        }
    texture = atlas_texture_path(path, blueprint)
    plist = {
        "frames": plist_frames,
        "metadata": {"textureFileName": os.path.basename(texture), "size": _fmt_point(width, height)},
    }
    return {path: plistlib.dumps(plist, fmt=plistlib.FMT_XML, sort_keys=True), texture: encode(sheet, texture)}


# -------------------------------------------------------------- checking

def check_picture(blueprint, where, errors):
    """Appends problems of one picture description (and its layers)."""
    name = blueprint.get("kind", "group")
    if name not in picture_kinds():
        errors.append("%s: unknown picture kind %r" % (where, name))
        return
    if name != "group":
        for key in required_keys(name):
            if key not in blueprint:
                errors.append("%s: kind %s needs %r" % (where, name, key))
    if "size" in blueprint or name != "group":
        try:
            w, h = size_of(blueprint)
            if w <= 0 or h <= 0:
                errors.append("%s: size must be positive" % where)
        except (ValueError, TypeError):
            errors.append("%s: bad size %r" % (where, blueprint.get("size")))
    enums = {
        ("round-button", "icon"): ui.ICONS, ("background", "scene"): ui.BACKGROUND_SCENES,
        ("shape", "shape"): ui.SHAPES, ("sprite", "shape"): ui.SPRITES,
        ("topping", "item"): set(food.TOPPINGS), ("icon", "icon"): ui.ICONS,
        ("box-tray", "pattern"): food.BOX_PATTERNS, ("japanese-kitchen", "item"): set(japanese_kitchen.ITEMS),
    }
    for (k, key), allowed in enums.items():
        if name == k and key in blueprint and blueprint[key] not in allowed:
            errors.append("%s: %s %r is not one of %s" % (where, key, blueprint[key], ", ".join(sorted(allowed))))
    for i, layer in enumerate(blueprint.get("layers", [])):
        if not isinstance(layer, dict):
            errors.append("%s: layer %d must be a mapping" % (where, i))
            continue
        sub = dict(layer)
        if "size" not in sub and "size" in blueprint:
            sub["size"] = blueprint["size"]
        check_picture(sub, "%s layer %d" % (where, i), errors)
    if isinstance(blueprint.get("content"), dict):
        check_picture(blueprint["content"], where + " content", errors)
