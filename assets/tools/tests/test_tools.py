"""Tests of the asset tools: the missing-file checker, the description
reader, the checks, the incremental build and the file formats written."""

import json
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TOOLS)

import check_missing  # noqa: E402
from snackassets import armature, data, description, particles, pictures, pipeline  # noqa: E402


def write(folder, name, text):
    with open(os.path.join(folder, name), "w") as f:
        f.write(textwrap.dedent(text))


class TempDir(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="assets-test")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)


class CheckMissingTest(TempDir):
    def run_checker(self, *logs):
        paths = []
        for i, text in enumerate(logs):
            p = os.path.join(self.tmp, "log%d.txt" % i)
            with open(p, "w") as f:
                f.write(text)
            paths.append(p)
        res = subprocess.run([sys.executable, os.path.join(TOOLS, "check_missing.py")] + paths,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
        return res.returncode, res.stdout

    def test_exit_code_and_listing(self):
        cases = [
            # (logs, exit code, names that must be listed)
            (["scene started\nall good\n"], 0, []),
            ([""], 0, []),
            (["missing file: content/start/logo.png\n"], 1, ["content/start/logo.png"]),
            (["[12.3] engine: missing file: sound/done.mp3   \nok\n"], 1, ["sound/done.mp3"]),
            (["missing file: a.png\nmissing file: a.png\nmissing file: b.png\n"], 1, ["a.png", "b.png"]),
            (["fine\n", "missing file: fonts/Chewy.ttf\n"], 1, ["fonts/Chewy.ttf"]),
            (["the file is missing, but not in that form\n"], 0, []),
        ]
        for logs, code, names in cases:
            got, out = self.run_checker(*logs)
            self.assertEqual(got, code, logs)
            for n in names:
                self.assertIn(n, out)
            if names:
                self.assertEqual(out.count(names[0] + " "), 1, "each name is listed once")

    def test_unreadable_log_is_an_error_not_a_pass(self):
        res = subprocess.run([sys.executable, os.path.join(TOOLS, "check_missing.py"),
                              os.path.join(self.tmp, "absent.log")], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertEqual(res.returncode, 2)

    def test_names_in_order_of_first_appearance(self):
        self.assertEqual(check_missing.missing_names(["missing file: b", "x", "missing file: a", "missing file: b"]),
                         ["b", "a"])


class DescriptionTest(TempDir):
    def test_series_ramp_cycle_and_substitution(self):
        files = [("a.yaml", {"s/{n}.png": {
            "series": [1, 5], "kind": "sausage", "size": [10, 10],
            "color": {"ramp": {1: "#000000", 5: "#ffffff"}},
            "marks": {"ramp": {1: 0.0, 3: 1.0}},
            "note": "item {n}",
            "cycle": [{"pattern": "a"}, {"pattern": "b"}]}})]
        entries, _ = description.expand(files)
        self.assertEqual(sorted(entries), ["s/%d.png" % n for n in range(1, 6)])
        self.assertEqual(entries["s/1.png"]["color"], "#000000")
        self.assertEqual(entries["s/3.png"]["color"], "#808080ff")
        self.assertEqual(entries["s/5.png"]["color"], "#ffffff")
        self.assertEqual(entries["s/2.png"]["marks"], 0.5)
        self.assertEqual(entries["s/5.png"]["marks"], 1.0, "held beyond the last stop")
        self.assertEqual(entries["s/4.png"]["note"], "item 4")
        self.assertEqual([entries["s/%d.png" % n]["pattern"] for n in range(1, 6)], ["a", "b", "a", "b", "a"])
        self.assertNotIn("series", entries["s/1.png"])

    def test_expansion_errors(self):
        cases = [
            [("a.yaml", {"x.png": {"kind": "check", "size": 4}}), ("b.yaml", {"x.png": {"kind": "check", "size": 4}})],
            [("a.yaml", {"s/{n}.png": {"series": [1, 3], "kind": "check"}, "s/2.png": {"kind": "check"}})],
            [("a.yaml", {"s.png": {"series": [1, 3], "kind": "check"}})],
            [("a.yaml", {"s/{n}.png": {"kind": "check"}})],
            [("a.yaml", {"s/{n}.png": {"series": [3, 1], "kind": "check"}})],
        ]
        for files in cases:
            with self.assertRaises(description.DescriptionError, msg=repr(files)):
                description.expand(files)

    def test_duplicate_yaml_keys_are_refused(self):
        write(self.tmp, "a.yaml", """\
            assets:
              x.png: {kind: check, size: 10}
              x.png: {kind: check, size: 20}
            """)
        with self.assertRaises(description.DescriptionError):
            description.load_files(self.tmp)

    def test_references_copy_and_override(self):
        entries = {"a.png": {"kind": "check", "size": 10, "color": "#ff0000"},
                   "b.png": {"kind": "tile", "size": 20, "color": "#00ff00", "content": {"ref": "a.png", "size": 30}}}
        out = description.resolve_refs(entries)
        self.assertEqual(out["b.png"]["content"], {"kind": "check", "size": 30, "color": "#ff0000"})
        with self.assertRaises(description.DescriptionError):
            description.resolve_refs({"a.png": {"kind": "fit", "content": {"ref": "nowhere.png"}}})
        with self.assertRaises(description.DescriptionError):
            description.resolve_refs({"a.png": {"content": {"ref": "b.png"}}, "b.png": {"content": {"ref": "a.png"}}})


def _valid_entries():
    return {
        "p/tex.png": {"kind": "sprite", "shape": "star", "size": 16},
        "p/fx.plist": {"kind": "particle", "preset": "stars", "texture": "p/tex.png"},
        "a/atlas0.plist": {"kind": "atlas", "frames": {"f1.png": {"kind": "check", "size": 20}}},
        "a/a.ExportJson": {"kind": "armature", "atlases": ["a/atlas0.plist"], "armatures": {"a": {
            "bones": [{"name": "b", "displays": ["f1.png"]}],
            "movements": {"m": {"duration": 10, "bones": {"b": [{"frame": 0}, {"frame": 10}]}}}}}},
    }


class CheckTest(unittest.TestCase):
    def test_a_valid_description_passes(self):
        self.assertEqual(pipeline.check(_valid_entries()), [])

    def test_each_fault_is_reported(self):
        cases = [
            ("unknown kind", {"x.png": {"kind": "teapot", "size": 4}}),
            ("zero size", {"x.png": {"kind": "check", "size": [0, 4]}}),
            ("picture named like a sound", {"x.mp3": {"kind": "check", "size": 4}}),
            ("missing required key", {"x.png": {"kind": "round-button", "size": 4, "color": "#ffffff"}}),
            ("unknown icon", {"x.png": {"kind": "round-button", "size": 4, "color": "#ffffff", "icon": "kettle"}}),
            ("bad layer", {"x.png": {"kind": "check", "size": 4, "layers": [{"kind": "teapot"}]}}),
            ("undescribed texture", {"p.plist": {"kind": "particle", "preset": "stars", "texture": "nope.png"}}),
            ("unknown preset", {"t.png": {"kind": "check", "size": 4},
                                "p.plist": {"kind": "particle", "preset": "lava", "texture": "t.png"}}),
            ("display not in its atlas", dict(_valid_entries(), **{"a/a.ExportJson": {
                "kind": "armature", "atlases": ["a/atlas0.plist"], "armatures": {"a": {
                    "bones": [{"name": "b", "displays": ["other.png"]}],
                    "movements": {"m": {"duration": 10, "bones": {}}}}}}})),
            ("frame in two atlases", dict(_valid_entries(), **{
                "a/atlas1.plist": {"kind": "atlas", "frames": {"f1.png": {"kind": "check", "size": 20}}}})),
            ("atlas texture clashes with a picture", dict(_valid_entries(), **{
                "a/atlas0.png": {"kind": "check", "size": 4}})),
            ("keyframes out of order", {"a0.plist": {"kind": "atlas", "frames": {"f.png": {"kind": "check", "size": 4}}},
                                        "a.ExportJson": {"kind": "armature", "atlases": ["a0.plist"], "armatures": {"a": {
                                            "bones": [{"name": "b", "displays": ["f.png"]}],
                                            "movements": {"m": {"duration": 10, "bones": {
                                                "b": [{"frame": 5}, {"frame": 2}]}}}}}}}),
            ("polygon over 100 points", {"c/polygon.plist": {"kind": "polygons", "outlines": {
                "o": [{"shape": "ellipse", "size": [10, 10], "points": 101}]}}}),
            ("category item without its picture", {"c/config.plist": {
                "kind": "config", "dectype": {"normal": [{"TypeName": "cheese", "IconImageName": "cheese"}]},
                "decoration": {"cheese": {"totalcount": 1, "beginIndex": 1}}}}),
            ("bad colour entry", {"c/config.plist": {"kind": "config", "color": ["255,0,0"]}}),
            ("copy of an absent file", {"f.ttf": {"kind": "copy", "source": "/nonexistent/font.ttf"}}),
            ("unknown recipe", {"s.mp3": {"kind": "effect", "recipe": "kazoo"}}),
            ("voice without text", {"s.mp3": {"kind": "voice", "text": " "}}),
            ("bad note", {"s.mp3": {"kind": "music", "tracks": [{"notes": "C5 H9"}]}}),
        ]
        expected = {
            "unknown kind": "unknown kind", "zero size": "size must be positive",
            "picture named like a sound": "must be named", "missing required key": "needs 'icon'",
            "unknown icon": "icon 'kettle'", "bad layer": "layer 0", "undescribed texture": "not described",
            "unknown preset": "preset 'lava'", "display not in its atlas": "display other.png",
            "frame in two atlases": "frame f1.png is also in", "atlas texture clashes with a picture": "also made by",
            "keyframes out of order": "keyframes must rise", "polygon over 100 points": "101 points",
            "category item without its picture": "content/category/cheese/1.png",
            "bad colour entry": "colour 0", "copy of an absent file": "install the Debian package",
            "unknown recipe": "recipe 'kazoo'", "voice without text": "needs its text", "bad note": "bad note",
        }
        for label, entries in cases:
            errors = pipeline.check(entries)
            self.assertTrue(any(expected[label] in e for e in errors), "%s: %s" % (label, errors))

    def test_category_items_follow_the_picture_rules(self):
        self.assertEqual(pipeline.item_pictures("box", 5)[0], "content/category/box/down/1_9.png")
        self.assertEqual(pipeline.item_pictures("box", 12)[0], "content/category/box/down/11_13.png")
        self.assertEqual(pipeline.item_pictures("box", 10)[0], "content/category/box/down/10.png")
        self.assertEqual(pipeline.item_pictures("box", 14), ["content/category/box/down/14.png",
                                                             "content/category/box/on/14.png"])
        self.assertEqual(pipeline.item_pictures("sauce", 2), ["content/category/sauce/sauce1/2.png",
                                                              "content/category/sauce/sauce2/2.png"])
        self.assertEqual(pipeline.item_pictures("cheese", 3), ["content/category/cheese/3.png"])


class BuildTest(TempDir):
    def entries(self):
        return {
            "pics/a.png": {"kind": "check", "size": 40},
            "pics/b.jpg": {"kind": "shape", "shape": "rect", "size": [30, 20], "color": "#ff0000"},
            "particle/t.png": {"kind": "sprite", "shape": "soft", "size": 16},
            "particle/fx.plist": {"kind": "particle", "preset": "smoke", "texture": "particle/t.png"},
        }

    def test_only_what_changed_is_rebuilt(self):
        out = os.path.join(self.tmp, "out")
        entries = self.entries()
        self.assertEqual(pipeline.build(entries, out, jobs=1), (4, []))
        self.assertEqual(pipeline.verify(entries, out), [])
        self.assertEqual(pipeline.build(entries, out, jobs=1), (0, []))

        entries["pics/a.png"]["color"] = "#123456"
        self.assertEqual(pipeline.build(entries, out, jobs=1), (1, []))

        os.remove(os.path.join(out, "pics/b.jpg"))
        self.assertEqual(pipeline.verify(entries, out), ["missing: pics/b.jpg"])
        self.assertEqual(pipeline.build(entries, out, jobs=1), (1, []))

        del entries["pics/b.jpg"]
        self.assertEqual(pipeline.build(entries, out, jobs=1), (0, []))
        self.assertFalse(os.path.exists(os.path.join(out, "pics/b.jpg")), "no longer described: removed")

        self.assertEqual(pipeline.build(entries, out, jobs=1, force=True), (3, []))

    def test_a_failing_entry_is_reported_and_retried(self):
        out = os.path.join(self.tmp, "out")
        entries = {"x.png": {"kind": "background", "size": 10, "scene": "moon"},
                   "y.png": {"kind": "check", "size": 10}}
        count, errors = pipeline.build(entries, out, jobs=1)
        self.assertEqual(count, 2)
        self.assertEqual(len(errors), 1)
        self.assertIn("x.png", errors[0])
        count, errors = pipeline.build(entries, out, jobs=1)
        self.assertEqual((count, len(errors)), (1, 1), "the failed entry is tried again")

    def test_verify_catches_wrong_files(self):
        out = os.path.join(self.tmp, "out")
        entries = self.entries()
        pipeline.build(entries, out, jobs=1)
        with open(os.path.join(out, "pics/a.png"), "wb") as f:
            f.write(b"not a picture")
        with open(os.path.join(out, "particle/fx.plist"), "wb") as f:
            f.write(b"")
        problems = pipeline.verify(entries, out)
        self.assertIn("not a png picture: pics/a.png", problems)
        self.assertIn("empty: particle/fx.plist", problems)

    def test_parallel_and_serial_builds_write_the_same_bytes(self):
        entries = self.entries()
        a, b = os.path.join(self.tmp, "a"), os.path.join(self.tmp, "b")
        pipeline.build(entries, a, jobs=1)
        pipeline.build(entries, b, jobs=4)
        for job in pipeline.plan(entries):
            for rel in job.outputs:
                with open(os.path.join(a, rel), "rb") as fa, open(os.path.join(b, rel), "rb") as fb:
                    self.assertEqual(fa.read(), fb.read(), rel)


class FormatTest(unittest.TestCase):
    def test_pictures_have_their_described_size_and_alpha(self):
        blobs = pictures.build_picture({"kind": "check", "size": [48, 32]}, "x.png")
        from PIL import Image
        import io
        im = Image.open(io.BytesIO(blobs["x.png"]))
        self.assertEqual((im.size, im.mode), ((48, 32), "RGBA"))
        self.assertEqual(im.getpixel((0, 0))[3], 0, "corners of a round picture are transparent")

    def test_pack_places_every_frame_inside_without_overlap(self):
        import random
        r = random.Random(7)
        sizes = {"f%d" % i: (r.randint(1, 300), r.randint(1, 200)) for i in range(40)}
        w, h, places = pictures.pack(sizes)
        rects = [(places[n][0], places[n][1], sizes[n][0], sizes[n][1]) for n in sizes]
        for x, y, fw, fh in rects:
            self.assertTrue(x >= 0 and y >= 0 and x + fw <= w and y + fh <= h)
        for i, a in enumerate(rects):
            for b in rects[i + 1:]:
                self.assertFalse(a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3])

    def test_atlas_records_trimmed_frames_with_an_upward_offset(self):
        # a 20 x 20 square in the top right quarter of a 100 x 100 frame
        frame = {"kind": "group", "size": 100,
                 "layers": [{"kind": "shape", "shape": "rect", "color": "#ffffff", "size": 20, "at": [75, 25]}]}
        blobs = pictures.build_atlas({"kind": "atlas", "frames": {"sq.png": frame}}, "a/sheet0.plist")
        self.assertEqual(sorted(blobs), ["a/sheet0.plist", "a/sheet0.png"])
        doc = plistlib.loads(blobs["a/sheet0.plist"])
        fr = doc["frames"]["sq.png"]
        self.assertEqual(fr["sourceSize"], "{100,100}")
        self.assertEqual(fr["offset"], "{25,25}")
        self.assertTrue(fr["frame"].endswith(",{20,20}}"))
        self.assertIs(fr["rotated"], False)
        self.assertEqual(doc["metadata"]["textureFileName"], "sheet0.png")

    def test_particle_plist_has_every_key_with_its_type(self):
        doc = plistlib.loads(particles.build_particle(
            {"kind": "particle", "preset": "confetti", "texture": "particle/c.png", "set": {"maxParticles": 12}},
            "particle/finish.plist")["particle/finish.plist"])
        for key in particles.BASE:
            self.assertIn(key, doc)
        for key in particles.INT_KEYS:
            self.assertIsInstance(doc[key], int, key)
        self.assertIsInstance(doc["duration"], float)
        self.assertEqual(doc["maxParticles"], 12)
        self.assertEqual(doc["textureFileName"], "c.png")
        self.assertEqual(particles.texture_name("particle/x.plist", "other/t.png"), "other/t.png")

    def test_armature_fills_defaults_and_keeps_movement_order(self):
        doc = armature.document({"armatures": {"t": {
            "bones": [{"name": "body", "displays": ["b.png"]}, {"name": "w", "parent": "body", "x": 5}],
            "movements": {"run": {"duration": 30, "loop": True, "bones": {"w": [{"frame": 0}, {"frame": 30, "rotation": -360}]}},
                          "pause": {"duration": 60, "bones": {}}}}}})
        json.dumps(doc)
        self.assertEqual(doc["frameRate"], 60)
        bone = doc["armatures"][0]["bones"][1]
        self.assertEqual((bone["parent"], bone["x"], bone["y"], bone["scaleX"], bone["displays"]), ("body", 5, 0, 1, []))
        mv = doc["animations"][0]["movements"]
        self.assertEqual([m["name"] for m in mv], ["run", "pause"])
        key = mv[0]["bones"][0]["keyframes"][1]
        self.assertEqual((key["rotation"], key["opacity"], key["display"], key["tween"]), (-360, 255, 0, True))
        self.assertEqual((mv[0]["loop"], mv[1]["loop"]), (True, False))

    def test_polygon_points_are_point_strings(self):
        doc = plistlib.loads(data.build_polygons({"outlines": {
            "o": [{"shape": "capsule", "size": [100, 20], "points": 12}, {"shape": "rect", "size": [4, 2], "at": [1, 1]}]}},
            "p.plist")["p.plist"])
        self.assertEqual(len(doc["o"][0]), 12)
        self.assertEqual(doc["o"][1], ["{-1,0}", "{3,0}", "{3,2}", "{-1,2}"])
        for point in doc["o"][0]:
            x, y = (float(v) for v in point.strip("{}").split(","))
            self.assertLessEqual(abs(x), 50.001)
            self.assertLessEqual(abs(y), 10.001)


class PicturesAChildReadsTest(unittest.TestCase):
    """Pictures of the shipped description, looked at as a child would."""

    @classmethod
    def setUpClass(cls):
        entries, _ = description.expand(description.load_files(os.path.join(os.path.dirname(TOOLS), "description")))
        cls.entries = description.resolve_refs(entries)

    def picture(self, path):
        return pictures.to_image(self.entries[path])

    def test_the_simmering_lid_is_round_not_cut_by_its_picture(self):
        im = self.picture("content/make/japanese/make5/lid.png")
        w, h = im.size
        alpha = im.getchannel("A").load()
        edge = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
        self.assertEqual([p for p in edge if alpha[p] > 0], [], "the lid's rim reaches the picture's edge")

    def test_the_small_more_games_button_shows_different_games_side_by_side(self):
        # A round play button is the same colour all over (and mirror-like
        # top to bottom); a board of game tiles has a colour per quarter.
        import colorsys
        im = self.picture("moregames/desktop/button_small.png")
        w, h = im.size

        def hue(x0, y0):
            seen = [im.getpixel((x, y)) for x in range(x0, x0 + w // 2) for y in range(y0, y0 + h // 2)]
            seen = [p for p in seen if p[3] == 255]
            r, g, b = (sum(p[i] for p in seen) / len(seen) / 255.0 for i in range(3))
            return colorsys.rgb_to_hsv(r, g, b)[0] * 360
        hues = [hue(x, y) for y in (0, h // 2) for x in (0, w // 2)]
        for i, a in enumerate(hues):
            for b in hues[i + 1:]:
                self.assertGreater(min(abs(a - b), 360 - abs(a - b)), 30, hues)

    def test_the_bun_on_the_grill_lies_on_the_bars(self):
        # It casts a shadow on the bars below it, and the bars print toasted
        # stripes on it as it browns (none yet when it is just laid down).
        golden = self.picture("content/make/normal/make3/bread6.png")
        w, h = golden.size
        under = [golden.getpixel((w // 2, y)) for y in range(h - 8, h - 2)]
        self.assertTrue(all(0 < a < 255 and r + g + b < 200 for r, g, b, a in under), under)

        def stripes(im):
            row = [sum(im.getpixel((x, int(h * 0.38)))[:3]) for x in range(int(w * 0.2), int(w * 0.8))]
            return max(row) - min(row)
        self.assertGreater(stripes(golden), 150)
        self.assertLess(stripes(self.picture("content/make/normal/make3/bread1.png")), 60)


if __name__ == "__main__":
    unittest.main()
