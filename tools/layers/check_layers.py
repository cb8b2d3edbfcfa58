#!/usr/bin/env python3
"""Checks the layering of Source/ that docs/ARCHITECTURE.md draws.

1. A layer includes only itself and the layers below it.
2. Every source file of a subsystem lives in a room (a sub-folder).
3. A header of a logic room includes no widget header, not even through
   other headers of ours. The rooms that may hold widgets are named for it.

Prints each breach and exits 1 when there is one.
Usage: check_layers.py <source root> [<Qt widgets include folder>]
"""
import os
import re
import sys

# What each layer may include, besides itself and the standard and Qt headers.
MAY_USE = {
    "platform": set(),
    "foundation": {"platform"},
    "reader": {"platform", "foundation"},
    "games": {"platform", "foundation"},
    "training": {"platform", "foundation", "reader", "games"},
    "admin": {"platform", "foundation", "reader", "games", "training"},
    "app": {"platform", "foundation", "reader", "games", "training", "admin"},
}
SUBSYSTEMS = {"foundation", "reader", "games", "training", "admin"}
# Rooms that hold panels, views and windows; every other room is logic.
WIDGET_ROOMS = {"panels", "views", "windows", "app", "commands"}

INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]', re.M)
WIDGET_MODULES = ("QtWidgets/", "QtPrintSupport/")


def widget_names(qt_widgets_dir):
    if qt_widgets_dir and os.path.isdir(qt_widgets_dir):
        return {n for n in os.listdir(qt_widgets_dir) if not n.endswith(".h")} | {"QtWidgets"}
    return {"QtWidgets", "QWidget", "QDialog", "QMainWindow", "QApplication", "QLabel",
            "QPushButton", "QLineEdit", "QComboBox", "QMessageBox", "QMenu", "QAction"}


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "Source")
    widgets = widget_names(sys.argv[2] if len(sys.argv) > 2 else None)
    # QAction and QShortcut live in QtGui since Qt 6.
    widgets -= {"QAction", "QActionGroup", "QShortcut", "QUndoCommand", "QUndoStack", "QFileSystemModel"}

    files = {}
    for dirpath, _, names in os.walk(root):
        for n in names:
            if n.endswith((".h", ".cpp")):
                rel = os.path.relpath(os.path.join(dirpath, n), root)
                with open(os.path.join(dirpath, n), encoding="utf-8", errors="replace") as f:
                    files[rel] = INCLUDE.findall(f.read())

    breaches = []
    for rel, incs in sorted(files.items()):
        parts = rel.split(os.sep)
        layer = parts[0]
        if layer in SUBSYSTEMS and len(parts) < 3:
            breaches.append(f"{rel}: lies in no room of {layer}/")
        allowed = MAY_USE.get(layer, set()) | {layer}
        for kind, name in incs:
            if kind == '"':
                target = name.split("/")[0]
                if target in MAY_USE and target not in allowed:
                    breaches.append(f"{rel}: {layer} includes {name}")

    def direct_widget(name):
        return name.startswith(WIDGET_MODULES) or name in widgets

    memo = {}

    def reaches_widget(rel, seen):
        if rel in memo:
            return memo[rel]
        seen.add(rel)
        found = None
        for kind, name in files.get(rel, []):
            if kind == "<" and direct_widget(name):
                found = [name]
                break
            if kind == '"' and name in files and name not in seen:
                via = reaches_widget(name, seen)
                if via:
                    found = [name] + via
                    break
        memo[rel] = found
        return found

    for rel in sorted(files):
        parts = rel.split(os.sep)
        if not rel.endswith(".h"):
            continue
        room = parts[1] if parts[0] in SUBSYSTEMS and len(parts) >= 3 else parts[0]
        if parts[0] == "app" or room in WIDGET_ROOMS:
            continue
        chain = reaches_widget(rel.replace(os.sep, "/"), set())
        if chain:
            breaches.append(f"{rel}: a logic header reaches a widget header through " + " -> ".join(chain))

    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
