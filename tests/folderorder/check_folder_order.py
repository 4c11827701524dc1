#!/usr/bin/env python3
"""Fails on an include that runs against the folder order.

The folders depend one way, from the bottom up:

    vocabulary -> common -> config -> device -> cloud -> resources -> shell, pages -> restarter

A source file may include headers of its own folder and of the folders below
it, never of a folder above. Tests are not checked (they may use anything).

Usage: check_folder_order.py [source root]   (default: the tree above tests/)
"""

import pathlib
import re
import sys

ORDER = [
    ["vocabulary"],
    ["common"],
    ["config"],
    ["device"],
    ["cloud"],
    ["resources"],
    ["shell", "pages"],
    ["restarter"],
]
RANK = {folder: rank for rank, folders in enumerate(ORDER) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]*"')
SUFFIXES = {".h", ".cpp"}


def violations(root):
    found = []
    for folder, rank in RANK.items():
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                if included in RANK and RANK[included] > rank:
                    found.append(f"{path.relative_to(root)}:{number}: {folder}/ includes "
                                 f"{included}/, which lies above it in the folder order")
    return found


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the folder order "
              + " -> ".join("/".join(f) for f in ORDER))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
