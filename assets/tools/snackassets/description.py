"""Reading the asset description: loading the YAML files, expanding numbered
series, resolving references, and checking the result.

An entry is keyed by its output path (relative to the resource root) and says
what the file is ("kind") and how it looks or sounds. See assets/README.md.
"""

import copy
import glob
import os
import re

import yaml

SERIES_VAR = "{n}"


class DescriptionError(Exception):
    """A problem in the description; the message names the entry."""


class _UniqueKeyLoader(getattr(yaml, "CSafeLoader", yaml.SafeLoader)):
    pass


def _construct_mapping(loader, node, deep=False):
    seen = set()
    for key_node, _ in node.value:
        key = loader.construct_object(key_node, deep=deep)
        if key in seen:
            raise DescriptionError(
                "duplicate key %r (line %d)" % (key, key_node.start_mark.line + 1))
        seen.add(key)
    return loader.construct_mapping(node, deep=deep)


_UniqueKeyLoader.add_constructor(
    yaml.resolver.BaseResolver.DEFAULT_MAPPING_TAG, _construct_mapping)


def load_files(directory):
    """Returns [(file name, {path template: blueprint})] in file-name order."""
    files = sorted(glob.glob(os.path.join(directory, "*.yaml")))
    if not files:
        raise DescriptionError("no description files in %s" % directory)
    result = []
    for name in files:
        with open(name, encoding="utf-8") as f:
            try:
                doc = yaml.load(f, Loader=_UniqueKeyLoader)
            except DescriptionError as e:
                raise DescriptionError("%s: %s" % (os.path.basename(name), e))
        if doc is None:
            continue
        if not isinstance(doc, dict) or set(doc) - {"assets"}:
            raise DescriptionError(
                "%s: the top level holds one key, 'assets'" % os.path.basename(name))
        assets = doc.get("assets") or {}
        if not isinstance(assets, dict):
            raise DescriptionError("%s: 'assets' must be a mapping" % os.path.basename(name))
        result.append((os.path.basename(name), assets))
    return result


# ---------------------------------------------------------------- expansion

def parse_color(value):
    """"#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with 0..255 channels ->
    (r, g, b, a) floats in 0..1."""
    if isinstance(value, str):
        m = re.fullmatch(r"#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?", value)
        if not m:
            raise ValueError("bad colour %r" % value)
        hexs = m.group(1) + (m.group(2) or "ff")
        return tuple(int(hexs[i:i + 2], 16) / 255.0 for i in range(0, 8, 2))
    if isinstance(value, (list, tuple)) and len(value) in (3, 4):
        vals = list(value) + ([255] if len(value) == 3 else [])
        if all(isinstance(v, (int, float)) and 0 <= v <= 255 for v in vals):
            return tuple(v / 255.0 for v in vals)
    raise ValueError("bad colour %r" % (value,))


def _format_color(c):
    return "#" + "".join("%02x" % max(0, min(255, int(round(v * 255)))) for v in c)


def _interpolate(a, b, t):
    if isinstance(a, str) and isinstance(b, str):
        ca, cb = parse_color(a), parse_color(b)
        return _format_color(tuple(x + (y - x) * t for x, y in zip(ca, cb)))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return a + (b - a) * t
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return [_interpolate(x, y, t) for x, y in zip(a, b)]
    raise ValueError("cannot blend %r and %r" % (a, b))


def ramp_value(stops, n):
    """Value of a ramp {stop number: value} at n: linear between stops,
    held beyond the first and last."""
    keys = sorted(int(k) for k in stops)
    table = {int(k): v for k, v in stops.items()}
    if n <= keys[0]:
        return table[keys[0]]
    if n >= keys[-1]:
        return table[keys[-1]]
    for lo, hi in zip(keys, keys[1:]):
        if lo <= n <= hi:
            return _interpolate(table[lo], table[hi], (n - lo) / float(hi - lo))
    raise AssertionError


def _substitute(value, n):
    if isinstance(value, dict):
        if set(value) == {"ramp"}:
            return ramp_value(value["ramp"], n)
        return {k: _substitute(v, n) for k, v in value.items()}
    if isinstance(value, list):
        return [_substitute(v, n) for v in value]
    if isinstance(value, str):
        return value.replace(SERIES_VAR, str(n))
    return value


def series_values(series):
    """[from, to] (inclusive) or {"values": [...]} -> list of numbers."""
    if isinstance(series, list) and len(series) == 2 and all(isinstance(v, int) for v in series):
        if series[1] < series[0]:
            raise ValueError("series %r runs backwards" % (series,))
        return list(range(series[0], series[1] + 1))
    if isinstance(series, dict) and isinstance(series.get("values"), list) and series["values"]:
        return list(series["values"])
    raise ValueError("series must be [from, to] or {values: [...]}")


def expand(files):
    """Expands series; returns {path: blueprint} and {path: source file}.
    Raises DescriptionError on duplicate paths."""
    entries, origin = {}, {}

    def add(path, blueprint, source):
        if path in entries:
            raise DescriptionError("%s: %s is already described in %s" % (source, path, origin[path]))
        entries[path] = blueprint
        origin[path] = source

    for source, assets in files:
        for template, blueprint in assets.items():
            if not isinstance(blueprint, dict):
                raise DescriptionError("%s: %s: the description must be a mapping" % (source, template))
            blueprint = copy.deepcopy(blueprint)
            if "series" in blueprint:
                if SERIES_VAR not in template:
                    raise DescriptionError("%s: %s: a series path needs %s" % (source, template, SERIES_VAR))
                try:
                    values = series_values(blueprint.pop("series"))
                except ValueError as e:
                    raise DescriptionError("%s: %s: %s" % (source, template, e))
                cycle = blueprint.pop("cycle", None)
                for i, n in enumerate(values):
                    item = _substitute(blueprint, n)
                    if cycle:
                        item.update(_substitute(copy.deepcopy(cycle[i % len(cycle)]), n))
                    add(template.replace(SERIES_VAR, str(n)), item, source)
            else:
                if SERIES_VAR in template:
                    raise DescriptionError("%s: %s: %s outside a series" % (source, template, SERIES_VAR))
                add(template, blueprint, source)
    return entries, origin


def resolve_refs(entries):
    """Replaces every {ref: path} mapping inside a blueprint with a copy of that
    entry's blueprint (keys beside "ref" override it)."""
    resolved = {}

    def walk(value, stack):
        if isinstance(value, dict):
            if "ref" in value:
                target = value["ref"]
                if target not in entries:
                    raise DescriptionError("%s: refers to %s, which is not described" % (stack[0], target))
                if target in stack:
                    raise DescriptionError("%s: reference loop through %s" % (stack[0], target))
                base = walk(copy.deepcopy(entries[target]), stack + [target])
                extra = {k: walk(v, stack) for k, v in value.items() if k != "ref"}
                base.update(extra)
                return base
            return {k: walk(v, stack) for k, v in value.items()}
        if isinstance(value, list):
            return [walk(v, stack) for v in value]
        return value

    for path, blueprint in entries.items():
        resolved[path] = walk(blueprint, [path])
    return resolved
