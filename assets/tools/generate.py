#!/usr/bin/env python3
"""Generates the game's asset tree from the description.

    generate.py OUT                 build (only what changed) into OUT
    generate.py --check             check the description, build nothing
    generate.py --verify OUT        check that OUT holds every described file

Options: --description DIR (default: ../description beside this script),
--jobs N (default: all cores), --force (rebuild everything), --quiet.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from snackassets import description, pipeline  # noqa: E402


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Generate the asset tree from its description.")
    ap.add_argument("out", nargs="?", help="output folder (the resource root)")
    ap.add_argument("--description", default=os.path.join(here, "..", "description"))
    ap.add_argument("--jobs", type=int, default=None)
    ap.add_argument("--force", action="store_true")
    ap.add_argument("--check", action="store_true", help="only check the description")
    ap.add_argument("--verify", action="store_true", help="only verify an existing tree")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args(argv)
    try:
        if args.check:
            entries, origin = pipeline.load(args.description)
            errors = pipeline.check(entries, origin)
            for e in errors:
                print("description: " + e, file=sys.stderr)
            if not errors and not args.quiet:
                print("description: %d entries, no problems" % len(entries))
            return 1 if errors else 0
        if not args.out:
            ap.error("the output folder is missing")
        if args.verify:
            entries, _ = pipeline.load(args.description)
            problems = pipeline.verify(entries, args.out)
            for p in problems:
                print("tree: " + p, file=sys.stderr)
            if not problems and not args.quiet:
                print("tree: all %d described entries present in %s" % (len(entries), args.out))
            return 1 if problems else 0
        return pipeline.main_build(args.description, args.out, args.jobs, args.force, args.quiet)
    except description.DescriptionError as e:
        print("description: %s" % e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
