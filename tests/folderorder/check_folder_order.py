#!/usr/bin/env python3
"""Fails on an include that runs against the folder order.

The folders depend one way, from the bottom up:

    vocabulary -> common -> config -> device -> cloud -> resources -> widgets -> pages -> shell
                                                                              \\-> restarter

A source file may include headers of its own folder and of the folders below
it, never of a folder above or beside it: shell/ stands on pages/, restarter/
on the widget kit (widgets/) only, and neither includes the other. The
folders below the kit hold no widget code: with --qt-widgets (the folder of
Qt's QtWidgets headers) an include of a Qt Widgets header there fails too.
Tests are not checked (they may use anything).

Usage: check_folder_order.py [--qt-widgets DIR] [source root]
       (default root: the tree above tests/)
"""

import argparse
import pathlib
import re
import sys

# The floors from the bottom up; a folder may include its own floor and the
# floors below it.
FLOORS = ["vocabulary", "common", "config", "device", "cloud", "resources", "widgets", "pages"]
# The folders on top, side by side, each with the highest floor it stands on.
TOPS = {"shell": "pages", "restarter": "widgets"}
# The folders below the kit: no widget code.
WITHOUT_WIDGETS = FLOORS[:FLOORS.index("widgets")]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]*"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
SUFFIXES = {".h", ".cpp"}


def allowed_folders(folder):
    top = FLOORS.index(TOPS[folder]) if folder in TOPS else FLOORS.index(folder)
    return set(FLOORS[:top + 1]) | {folder}


def height(folder):
    return len(FLOORS) if folder in TOPS else FLOORS.index(folder)


def is_widget_header(name, widget_headers):
    return name == "QtWidgets" or name.startswith("QtWidgets/") or name in widget_headers


def source_files(root, folder):
    base = root / folder
    if not base.is_dir():
        return []
    return [path for path in sorted(base.rglob("*")) if path.suffix in SUFFIXES and path.is_file()]


def violations(root, widget_headers):
    found = []
    for folder in FLOORS + list(TOPS):
        allowed = allowed_folders(folder)
        for path in source_files(root, folder):
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                where = f"{path.relative_to(root)}:{number}: {folder}/ includes"
                match = INCLUDE.match(line)
                if match:
                    included = match.group(1)
                    if included in TOPS or included in FLOORS:
                        if included not in allowed:
                            side = "above" if height(included) > height(folder) else "beside"
                            found.append(f"{where} {included}/, which lies {side} it in the folder order")
                    continue
                match = SYSTEM_INCLUDE.match(line)
                if match and folder in WITHOUT_WIDGETS and is_widget_header(match.group(1), widget_headers):
                    found.append(f"{where} <{match.group(1)}>, a widget header below the widget kit")
    return found


def qt_widget_headers(folder):
    names = {path.name for path in pathlib.Path(folder).iterdir() if path.is_file()}
    if not names:
        raise SystemExit(f"no Qt Widgets headers in {folder}")
    return names


def main():
    parser = argparse.ArgumentParser(description="Fails on an include against the folder order.")
    parser.add_argument("--qt-widgets", metavar="DIR",
                        help="folder of Qt's QtWidgets headers (checks the folders below the kit for them)")
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).resolve().parents[2],
                        type=pathlib.Path)
    arguments = parser.parse_args()
    widget_headers = qt_widget_headers(arguments.qt_widgets) if arguments.qt_widgets else set()
    found = violations(arguments.root, widget_headers)
    for line in found:
        print(line)
    if found:
        order = " -> ".join(FLOORS) + " -> " + ", ".join(
            f"{top} (on {floor})" for top, floor in TOPS.items())
        print(f"{len(found)} include(s) against the folder order {order}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
