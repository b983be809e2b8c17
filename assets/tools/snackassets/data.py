"""Data files: the configuration property list, the polygon outlines and
files copied from installed packages (the font and its licence)."""

import math
import os
import plistlib

MAX_POLYGON_POINTS = 100


def build_config(blueprint, path):
    content = {k: v for k, v in blueprint.items() if k != "kind"}
    return {path: plistlib.dumps(content, fmt=plistlib.FMT_XML, sort_keys=False)}


def _num(v):
    v = round(float(v), 2)
    return str(int(v)) if v == int(v) else ("%.2f" % v).rstrip("0")


def polygon_points(poly):
    """Corner points (x, y) of one outline description, in points, y up."""
    shape = poly.get("shape", "points")
    cx, cy = (float(v) for v in poly.get("at", [0, 0]))
    if shape == "points":
        return [(float(x) + cx, float(y) + cy) for x, y in poly["points"]]
    w, h = (float(v) for v in poly["size"])
    n = int(poly.get("points", 24))
    pts = []
    if shape == "ellipse":
        for i in range(n):
            a = 2 * math.pi * i / n
            pts.append((cx + w / 2 * math.cos(a), cy + h / 2 * math.sin(a)))
    elif shape == "capsule":
        r = min(w, h) / 2
        half = n // 2
        if w >= h:
            ends = ((cx + w / 2 - r, -math.pi / 2), (cx - w / 2 + r, math.pi / 2))
            for (ex, a0) in ends:
                for i in range(half):
                    a = a0 + math.pi * i / (half - 1)
                    pts.append((ex + r * math.cos(a), cy + r * math.sin(a)))
        else:
            ends = ((cy + h / 2 - r, 0.0), (cy - h / 2 + r, math.pi))
            for (ey, a0) in ends:
                for i in range(half):
                    a = a0 + math.pi * i / (half - 1)
                    pts.append((cx + r * math.cos(a), ey + r * math.sin(a)))
    elif shape == "rect":
        pts = [(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)]
    else:
        raise ValueError("unknown outline shape %s" % shape)
    return pts


def build_polygons(blueprint, path):
    content = {}
    for name, polys in blueprint["outlines"].items():
        content[name] = [["{%s,%s}" % (_num(x), _num(y)) for x, y in polygon_points(p)] for p in polys]
    return {path: plistlib.dumps(content, fmt=plistlib.FMT_XML, sort_keys=True)}


def build_copy(blueprint, path):
    with open(blueprint["source"], "rb") as f:
        return {path: f.read()}


def source_digest(blueprint):
    """Copies change when their source does: its size and time go into the hash."""
    try:
        st = os.stat(blueprint["source"])
        return "%d:%d" % (st.st_size, int(st.st_mtime))
    except OSError:
        return "absent"


def check_polygons(blueprint, where, errors):
    outlines = blueprint.get("outlines")
    if not isinstance(outlines, dict) or not outlines:
        errors.append("%s: needs outlines" % where)
        return
    for name, polys in outlines.items():
        if not isinstance(polys, list):
            errors.append("%s: outline %s must be a list of polygons" % (where, name))
            continue
        for i, poly in enumerate(polys):
            try:
                pts = polygon_points(poly)
            except (KeyError, ValueError, TypeError) as e:
                errors.append("%s: outline %s polygon %d: %s" % (where, name, i, e))
                continue
            if not 3 <= len(pts) <= MAX_POLYGON_POINTS:
                errors.append("%s: outline %s polygon %d has %d points (3..%d)"
                              % (where, name, i, len(pts), MAX_POLYGON_POINTS))


def check_copy(blueprint, where, errors):
    src = blueprint.get("source")
    if not src:
        errors.append("%s: a copy needs its source" % where)
    elif not os.path.isfile(src):
        errors.append("%s: %s is missing (install the Debian package %s)"
                      % (where, src, blueprint.get("package", "that provides it")))
