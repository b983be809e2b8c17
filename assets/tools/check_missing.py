#!/usr/bin/env python3
"""Fails when a log names a file the game could not find.

    check_missing.py LOGFILE...

Every line holding "missing file: <name>" counts. Lists each missing name
once (with the logs it appeared in) and exits 1; exits 0 when there is none,
and 2 when a log cannot be read.
"""

import re
import sys

PATTERN = re.compile(r"missing file: (.+?)\s*$")


def missing_names(lines):
    """Names from the missing-file lines, in order of first appearance."""
    seen = []
    for line in lines:
        m = PATTERN.search(line)
        if m and m.group(1) not in seen:
            seen.append(m.group(1))
    return seen


def main(argv):
    if not argv:
        print("usage: check_missing.py LOGFILE...", file=sys.stderr)
        return 2
    found = {}
    for name in argv:
        try:
            with open(name, encoding="utf-8", errors="replace") as f:
                names = missing_names(f)
        except OSError as e:
            print("check_missing: cannot read %s: %s" % (name, e), file=sys.stderr)
            return 2
        for n in names:
            found.setdefault(n, []).append(name)
    if found:
        print("missing files (%d):" % len(found))
        for n, logs in found.items():
            print("  %s   (%s)" % (n, ", ".join(logs)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
