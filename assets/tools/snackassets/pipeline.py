"""From the description to the asset tree: checking, planning what is out of
date, building in parallel, and verifying a finished tree."""

import hashlib
import json
import multiprocessing
import os
import plistlib
import struct
import sys
import time

from . import armature, data, description, particles, pictures, sounds

# Bump to rebuild everything after a change that the code hashes below miss.
GENERATOR_VERSION = "1"
MANIFEST = ".generated.json"

HERE = os.path.dirname(os.path.abspath(__file__))

# family -> (modules whose code the outputs depend on, builder)
FAMILIES = {
    "picture": (("description", "draw", "registry", "ui", "food", "figures", "kitchen", "japanese_kitchen", "pictures"), pictures.build_picture),
    "atlas": (("description", "draw", "registry", "ui", "food", "figures", "kitchen", "japanese_kitchen", "pictures"), pictures.build_atlas),
    "armature": (("armature",), armature.build_armature),
    "particle": (("particles",), particles.build_particle),
    "sound": (("sounds",), sounds.build_sound),
    "config": (("data",), data.build_config),
    "polygons": (("data",), data.build_polygons),
    "copy": (("data",), data.build_copy),
}

NON_PICTURE_KINDS = {"atlas": "atlas", "armature": "armature", "particle": "particle", "effect": "sound",
                     "voice": "sound", "music": "sound", "config": "config", "polygons": "polygons",
                     "copy": "copy"}

EXTENSIONS = {"picture": (".png", ".jpg"), "atlas": (".plist",), "armature": (".ExportJson",),
              "particle": (".plist",), "sound": (".mp3",), "config": (".plist",), "polygons": (".plist",)}

COST = {"sound": 3, "atlas": 4, "picture": 1}


def family_of(blueprint):
    k = blueprint.get("kind")
    if k in NON_PICTURE_KINDS:
        return NON_PICTURE_KINDS[k]
    if k in pictures.picture_kinds():
        return "picture"
    return None


class Job(object):
    def __init__(self, path, blueprint, family, outputs, digest):
        self.path, self.blueprint, self.family, self.outputs, self.digest = path, blueprint, family, outputs, digest


def load(directory):
    files = description.load_files(directory)
    entries, origin = description.expand(files)
    return description.resolve_refs(entries), origin


def outputs_of(path, blueprint, family):
    if family == "atlas":
        return [path, pictures.atlas_texture_path(path, blueprint)]
    return [path]


# ------------------------------------------------------------------ checking

def _frames_of(entries):
    """atlas path -> frame names."""
    return {p: list(s.get("frames", {})) for p, s in entries.items() if s.get("kind") == "atlas"}


def check(entries, origin=None):
    """Returns the list of problems in the description (empty when fine)."""
    errors = []
    origin = origin or {}
    produced = {}
    for path, blueprint in sorted(entries.items()):
        where = "%s (%s)" % (path, origin.get(path, "?"))
        fam = family_of(blueprint)
        if fam is None:
            errors.append("%s: unknown kind %r" % (where, blueprint.get("kind")))
            continue
        exts = EXTENSIONS.get(fam)
        if exts and not path.endswith(exts):
            errors.append("%s: a %s must be named %s" % (where, fam, " or ".join(exts)))
        for out in outputs_of(path, blueprint, fam):
            if out in produced:
                errors.append("%s: %s is also made by %s" % (where, out, produced[out]))
            produced[out] = path
        if fam == "picture":
            pictures.check_picture(blueprint, where, errors)
        elif fam == "atlas":
            frames = blueprint.get("frames")
            if not isinstance(frames, dict) or not frames:
                errors.append("%s: an atlas needs frames" % where)
            else:
                for name, fspec in frames.items():
                    if not name.endswith(".png"):
                        errors.append("%s: frame name %s must end in .png" % (where, name))
                    pictures.check_picture(fspec, "%s frame %s" % (where, name), errors)
        elif fam == "armature":
            armature.check_armature(blueprint, where, errors)
        elif fam == "sound":
            sounds.check_sound(blueprint, where, errors)
        elif fam == "polygons":
            data.check_polygons(blueprint, where, errors)
        elif fam == "copy":
            data.check_copy(blueprint, where, errors)

    # frame names are unique across every atlas
    frames = _frames_of(entries)
    owner = {}
    for atlas_path, names in sorted(frames.items()):
        for name in names:
            if name in owner:
                errors.append("%s: frame %s is also in %s" % (atlas_path, name, owner[name]))
            owner[name] = atlas_path

    for path, blueprint in sorted(entries.items()):
        kind = blueprint.get("kind")
        if kind == "armature":
            atlases = blueprint.get("atlases") or []
            if not atlases:
                errors.append("%s: an armature needs its atlases" % path)
            known = set()
            for a in atlases:
                if a not in frames:
                    errors.append("%s: atlas %s is not described" % (path, a))
                else:
                    known.update(frames[a])
            for name in armature.display_names(blueprint):
                if name not in known:
                    errors.append("%s: display %s is in none of its atlases" % (path, name))
        elif kind == "particle":
            particles.check_particle(blueprint, path, errors, produced)
            tex = blueprint.get("texture", "")
            if tex in entries and family_of(entries[tex]) != "picture":
                errors.append("%s: texture %s is not a picture" % (path, tex))
        elif kind == "config":
            check_config(path, blueprint, produced, errors)
    return errors


def item_pictures(name, n):
    """Pictures a decoration item needs besides its list icon."""
    base = "content/category/" + name
    if name == "sauce":
        return [base + "/sauce1/%d.png" % n, base + "/sauce2/%d.png" % n]
    if name == "box":
        if n < 10:
            back = base + "/down/1_9.png"
        elif n in (11, 12, 13):
            back = base + "/down/11_13.png"
        else:
            back = base + "/down/%d.png" % n
        return [back, base + "/on/%d.png" % n]
    return [base + "/%d.png" % n]


def check_config(path, blueprint, produced, errors):
    """Every category the decoration sets list is configured, and every item
    it configures has its pictures."""
    sets = blueprint.get("dectype") or {}
    settings = blueprint.get("decoration") or {}
    for set_name, cats in sets.items():
        if not isinstance(cats, list):
            errors.append("%s: dectype %s must be a list" % (path, set_name))
            continue
        for cat in cats:
            name = cat.get("TypeName") if isinstance(cat, dict) else None
            if not name:
                errors.append("%s: a category of %s has no TypeName" % (path, set_name))
                continue
            icon = cat.get("IconImageName", "")
            for suffix in (".png", "_h.png"):
                pic = "content/category/icon/" + icon + suffix
                if pic not in produced:
                    errors.append("%s: category %s: icon %s is not described" % (path, name, pic))
            conf = settings.get(name)
            if not isinstance(conf, dict):
                errors.append("%s: category %s has no decoration settings" % (path, name))
                continue
            total, begin = conf.get("totalcount", 0), conf.get("beginIndex", 0)
            if not isinstance(total, int) or total <= 0:
                errors.append("%s: category %s: totalcount must be positive" % (path, name))
                continue
            needed = []
            for n in range(begin, begin + total):
                needed.append("content/category/%s_icon/%d.png" % (name, n))
                needed.extend(item_pictures(name, n))
            if name == "sidedish":
                needed.append("content/category/sidedish/plate.png")
            for pic in needed:
                if pic not in produced:
                    errors.append("%s: category %s: %s is not described" % (path, name, pic))
    for i, c in enumerate(blueprint.get("color") or []):
        parts = str(c).split(",")
        try:
            ok = len(parts) == 4 and all(0 <= float(p) <= 255 for p in parts)
        except ValueError:
            ok = False
        if not ok:
            errors.append("%s: colour %d %r is not r,g,b,a in 0..255" % (path, i, c))
    for i, p in enumerate(blueprint.get("price") or []):
        if not isinstance(p, int) or isinstance(p, bool):
            errors.append("%s: price %d must be an integer" % (path, i))


# ------------------------------------------------------------------ planning

_code_digests = {}


def code_digest(family):
    if family not in _code_digests:
        h = hashlib.sha256(GENERATOR_VERSION.encode())
        for mod in FAMILIES[family][0]:
            with open(os.path.join(HERE, mod + ".py"), "rb") as f:
                h.update(f.read())
        _code_digests[family] = h.hexdigest()
    return _code_digests[family]


def plan(entries):
    jobs = []
    for path, blueprint in sorted(entries.items()):
        fam = family_of(blueprint)
        extra = data.source_digest(blueprint) if fam == "copy" else ""
        blob = json.dumps({"path": path, "blueprint": blueprint, "code": code_digest(fam), "extra": extra},
                          sort_keys=True, default=str)
        jobs.append(Job(path, blueprint, fam, outputs_of(path, blueprint, fam), hashlib.sha256(blob.encode()).hexdigest()))
    return jobs


def read_manifest(out_dir):
    try:
        with open(os.path.join(out_dir, MANIFEST)) as f:
            m = json.load(f)
        return m if isinstance(m, dict) else {}
    except (OSError, ValueError):
        return {}


def write_atomic(path, blob):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = "%s.tmp%d" % (path, os.getpid())
    with open(tmp, "wb") as f:
        f.write(blob)
    os.replace(tmp, path)


def out_of_date(job, manifest, out_dir):
    entry = manifest.get(job.path)
    if not entry or entry.get("hash") != job.digest:
        return True
    return any(not os.path.isfile(os.path.join(out_dir, o)) for o in job.outputs)


# ------------------------------------------------------------------ building

def _build(args):
    job, out_dir = args
    try:
        blobs = FAMILIES[job.family][1](job.blueprint, job.path)
        for rel, blob in blobs.items():
            write_atomic(os.path.join(out_dir, rel), blob)
        return job.path, None
    except Exception as e:  # reported with the entry's name, the build goes on
        return job.path, "%s: %s: %s" % (job.path, type(e).__name__, e)


def build(entries, out_dir, jobs=None, force=False, log=print):
    """Brings out_dir up to date. Returns (number rebuilt, list of errors)."""
    os.makedirs(out_dir, exist_ok=True)
    manifest = {} if force else read_manifest(out_dir)
    all_jobs = plan(entries)
    dirty = [j for j in all_jobs if out_of_date(j, manifest, out_dir)]

    # remove what we made earlier and no longer describe
    wanted = {o for j in all_jobs for o in j.outputs}
    for old_path, entry in list(manifest.items()):
        if old_path not in entries:
            for o in entry.get("outputs", []):
                if o not in wanted:
                    try:
                        os.remove(os.path.join(out_dir, o))
                    except OSError:
                        pass
            del manifest[old_path]

    errors = []
    if dirty:
        dirty.sort(key=lambda j: -COST.get(j.family, 1) * (3 if j.blueprint.get("kind") in ("music", "background") else 1))
        by_path = {j.path: j for j in dirty}
        work = [(j, out_dir) for j in dirty]
        n = jobs or os.cpu_count() or 1
        if n > 1 and len(work) > 1:
            with multiprocessing.Pool(min(n, len(work))) as pool:
                results = list(pool.imap_unordered(_build, work, chunksize=1))
        else:
            results = [_build(w) for w in work]
        for path, err in results:
            job = by_path[path]
            if err:
                errors.append(err)
                manifest.pop(path, None)
            else:
                manifest[path] = {"hash": job.digest, "outputs": job.outputs}
    write_atomic(os.path.join(out_dir, MANIFEST), (json.dumps(manifest, indent=0, sort_keys=True) + "\n").encode())
    return len(dirty), errors


# ------------------------------------------------------------------ verifying

def _png_size(blob):
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", blob[16:24])


def _jpeg_size(blob):
    if blob[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 9 < len(blob):
        if blob[i] != 0xFF:
            return None
        marker = blob[i + 1]
        length = struct.unpack(">H", blob[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", blob[i + 5:i + 9])
            return w, h
        i += 2 + length
    return None


def _mp3_ok(blob):
    if blob[:3] == b"ID3":
        return True
    return len(blob) > 2 and blob[0] == 0xFF and (blob[1] & 0xE0) == 0xE0


def verify(entries, out_dir):
    """Problems with the tree in out_dir: described files that are missing,
    empty, of the wrong type or size."""
    problems = []
    for job in plan(entries):
        for rel in job.outputs:
            full = os.path.join(out_dir, rel)
            try:
                with open(full, "rb") as f:
                    blob = f.read()
            except OSError:
                problems.append("missing: %s" % rel)
                continue
            if not blob:
                problems.append("empty: %s" % rel)
                continue
            if rel.endswith(".png") or rel.endswith(".jpg"):
                size = _png_size(blob) if rel.endswith(".png") else _jpeg_size(blob)
                if size is None:
                    problems.append("not a %s picture: %s" % (rel[-3:], rel))
                elif job.family == "picture":
                    w, h = (int(round(v)) for v in pictures.size_of(job.blueprint))
                    if tuple(size) != (w, h):
                        problems.append("%s is %dx%d, described %dx%d" % (rel, size[0], size[1], w, h))
            elif rel.endswith(".mp3"):
                if not _mp3_ok(blob):
                    problems.append("not an MP3: %s" % rel)
            elif rel.endswith(".plist"):
                try:
                    doc = plistlib.loads(blob)
                except Exception:
                    problems.append("not a property list: %s" % rel)
                    continue
                if job.family == "atlas":
                    problems.extend(_verify_atlas(rel, doc, out_dir))
            elif rel.endswith(".ExportJson"):
                try:
                    json.loads(blob)
                except ValueError:
                    problems.append("not JSON: %s" % rel)
            elif rel.endswith(".ttf"):
                if blob[:4] not in (b"\x00\x01\x00\x00", b"true", b"OTTO"):
                    problems.append("not a font: %s" % rel)
    return problems


def _verify_atlas(rel, doc, out_dir):
    problems = []
    meta = doc.get("metadata", {})
    tex = os.path.join(os.path.dirname(rel), meta.get("textureFileName", ""))
    try:
        with open(os.path.join(out_dir, tex), "rb") as f:
            size = _png_size(f.read(32))
    except OSError:
        return ["%s: texture %s missing" % (rel, tex)]
    sw, sh = size
    rects = []
    for name, fr in doc.get("frames", {}).items():
        nums = [int(float(v)) for v in fr["frame"].replace("{", "").replace("}", "").split(",")]
        x, y, w, h = nums
        if x < 0 or y < 0 or x + w > sw or y + h > sh:
            problems.append("%s: frame %s lies outside the sheet" % (rel, name))
        for other, (ox, oy, ow, oh) in rects:
            if x < ox + ow and ox < x + w and y < oy + oh and oy < y + h:
                problems.append("%s: frames %s and %s overlap" % (rel, name, other))
        rects.append((name, (x, y, w, h)))
    return problems


def main_build(desc_dir, out_dir, jobs, force, quiet):
    start = time.time()
    entries, origin = load(desc_dir)
    errors = check(entries, origin)
    if errors:
        for e in errors:
            print("description: " + e, file=sys.stderr)
        return 1
    count, build_errors = build(entries, out_dir, jobs, force)
    for e in build_errors:
        print("generate: " + e, file=sys.stderr)
    if not quiet:
        print("assets: %d of %d entries rebuilt in %.1f s -> %s"
              % (count, len(entries), time.time() - start, out_dir))
    return 1 if build_errors else 0
