#!/usr/bin/env python3
"""Seeds each fuzz target's corpus from the generated asset tree.

    seed_corpora.py RESOURCE_ROOT CORPUS_ROOT

CORPUS_ROOT/<target>/ gets copies of the files of the kind the target reads
(named by their content's hash, as libFuzzer names its own finds), so that a
corpus grown by earlier runs keeps what it found.
"""

import hashlib
import pathlib
import re
import sys

# Small pictures only: the decoder's paths are the same, the runs are faster.
MAX_PICTURE_BYTES = 64 * 1024
MAX_PICTURES = 40


def is_atlas(path):
    return b"<key>frames</key>" in path.read_bytes()


def food_records(root):
    """Lines of the food-record form (seven comma-separated fields) in the configuration."""
    records = {b"3,1,0,cake,2.5,10,7", b"0,1,0,,0,0,0"}
    for plist in root.rglob("config/*.plist"):
        for text in re.findall(rb"<string>([^<]*)</string>", plist.read_bytes()):
            if text.count(b",") >= 6:
                records.add(text)
    return sorted(records)


def seeds(root):
    plists = sorted(root.rglob("*.plist"))
    pictures = sorted(p for p in root.rglob("*") if p.suffix in (".png", ".jpg")
                      and p.stat().st_size <= MAX_PICTURE_BYTES)[:MAX_PICTURES]
    return {
        "fuzz_property_list": [p.read_bytes() for p in plists],
        "fuzz_store": [p.read_bytes() for p in plists],
        "fuzz_config": [p.read_bytes() for p in root.glob("config/*.plist")],
        "fuzz_polygon": [p.read_bytes() for p in root.glob("config/polygon*.plist")],
        "fuzz_particle": [p.read_bytes() for p in root.glob("particle/*.plist")],
        "fuzz_atlas": [p.read_bytes() for p in plists if is_atlas(p)],
        "fuzz_armature_export": [p.read_bytes() for p in sorted(root.rglob("*.ExportJson"))],
        "fuzz_image": [p.read_bytes() for p in pictures],
        "fuzz_food_record": food_records(root),
    }


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root, corpora = pathlib.Path(argv[0]), pathlib.Path(argv[1])
    if not root.is_dir():
        print(f"seed_corpora: no asset tree at {root}", file=sys.stderr)
        return 1
    for target, files in seeds(root).items():
        folder = corpora / target
        folder.mkdir(parents=True, exist_ok=True)
        for data in files:
            (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)
        if not files:
            print(f"seed_corpora: no seeds for {target} in {root}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
