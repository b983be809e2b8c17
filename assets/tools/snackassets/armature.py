"""Skeletal armature exports (name.ExportJson), see docs/formats.md."""

import json

BONE_DEFAULTS = {"parent": "", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "z": 0}
KEY_DEFAULTS = {"x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "opacity": 255, "display": 0,
                "tween": True}


def _bones(desc):
    out = []
    for bone in desc.get("bones", []):
        b = {"name": bone["name"]}
        for key, default in BONE_DEFAULTS.items():
            b[key] = bone.get(key, default)
        b["displays"] = list(bone.get("displays", []))
        out.append(b)
    return out


def _movements(desc):
    out = []
    for name, mv in desc.get("movements", {}).items():
        bones = []
        for bone_name, keys in mv.get("bones", {}).items():
            frames = []
            for key in keys:
                k = {"frame": key["frame"]}
                for field, default in KEY_DEFAULTS.items():
                    k[field] = key.get(field, default)
                frames.append(k)
            bones.append({"name": bone_name, "keyframes": frames})
        out.append({"name": name, "duration": mv["duration"], "loop": bool(mv.get("loop", False)),
                    "blendFrames": mv.get("blendFrames", 0), "bones": bones})
    return out


def document(blueprint):
    armatures, animations = [], []
    for name, desc in blueprint["armatures"].items():
        armatures.append({"name": name, "bones": _bones(desc)})
        animations.append({"armature": name, "movements": _movements(desc)})
    return {"frameRate": blueprint.get("frameRate", 60), "armatures": armatures, "animations": animations}


def build_armature(blueprint, path):
    return {path: (json.dumps(document(blueprint), indent=1) + "\n").encode()}


def display_names(blueprint):
    for desc in blueprint.get("armatures", {}).values():
        for bone in desc.get("bones", []):
            for name in bone.get("displays", []):
                yield name


def check_armature(blueprint, where, errors):
    arms = blueprint.get("armatures")
    if not isinstance(arms, dict) or not arms:
        errors.append("%s: an armature export needs at least one armature" % where)
        return
    for aname, desc in arms.items():
        bones = desc.get("bones", [])
        names = [b.get("name") for b in bones]
        if len(set(names)) != len(names) or None in names:
            errors.append("%s: armature %s: bone names must be given and unique" % (where, aname))
        for b in bones:
            if b.get("parent", "") not in ("",) + tuple(names):
                errors.append("%s: bone %s: unknown parent %s" % (where, b.get("name"), b.get("parent")))
        displays = {b.get("name"): len(b.get("displays", [])) for b in bones}
        if not desc.get("movements"):
            errors.append("%s: armature %s has no movement" % (where, aname))
        for mname, mv in desc.get("movements", {}).items():
            duration = mv.get("duration")
            if not isinstance(duration, int) or duration <= 0:
                errors.append("%s: movement %s: duration must be a positive number of frames" % (where, mname))
                continue
            for bname, keys in mv.get("bones", {}).items():
                if bname not in displays:
                    errors.append("%s: movement %s animates unknown bone %s" % (where, mname, bname))
                    continue
                frames = [k.get("frame") for k in keys]
                if not keys or frames != sorted(frames) or len(set(frames)) != len(frames) \
                        or frames[0] < 0 or frames[-1] > duration:
                    errors.append("%s: movement %s bone %s: keyframes must rise within 0..%d"
                                  % (where, mname, bname, duration))
                for k in keys:
                    disp = k.get("display", 0)
                    if disp != -1 and not 0 <= disp < max(1, displays[bname]):
                        errors.append("%s: movement %s bone %s: display %r out of range" % (where, mname, bname, disp))
