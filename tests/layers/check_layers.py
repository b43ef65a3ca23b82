#!/usr/bin/env python3
"""The include rules of the layers, checked over the source tree.

- Arrows point down only: app -> engine -> platform -> shared. A file under
  engine/, platform/ or shared/ includes nothing from a layer above it, nor
  from data/ (the build tools; a file format they share lives in shared/).
  The exporter program (exporter/) includes platform/ and shared/ only.
- app/ reaches the engine through engine/rw16.h only (the rest is hidden
  inside librw16.so).
- Nothing below app/ includes a Qt widget header.
- No two engine modules include each other (a module is a .h with its .cpp).

Usage: check_layers.py SOURCE_ROOT [QT_WIDGETS_INCLUDE_DIR]
Prints every broken rule and exits 1, or exits 0.
"""
import os
import re
import sys

# What each layer may include from the project tree.
ALLOWED = {
    "shared": {"shared"},
    "platform": {"platform", "shared"},
    "engine": {"engine", "platform", "shared"},
    # The exporter program stands on the vector document alone.
    "exporter": {"exporter", "platform", "shared"},
}
# The one engine header the program may include.
ENGINE_INTERFACE = "engine/rw16.h"
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')


def sources(root, layer):
    for folder, _, files in os.walk(os.path.join(root, layer)):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)


def includes(path):
    project, system = [], []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if m := PROJECT_INCLUDE.match(line):
                project.append(m.group(1))
            elif m := SYSTEM_INCLUDE.match(line):
                system.append(m.group(1))
    return project, system


def widget_headers(widgets_dir):
    if not widgets_dir or not os.path.isdir(widgets_dir):
        return set()
    return {name for name in os.listdir(widgets_dir) if name.startswith("Q")}


def module_of(path):
    return os.path.splitext(path)[0]


def check(root, widgets_dir):
    faults = []
    widgets = widget_headers(widgets_dir)
    engine_edges = {}
    for layer, allowed in ALLOWED.items():
        for path in sources(root, layer):
            rel = os.path.relpath(path, root)
            project, system = includes(path)
            for inc in project:
                top = inc.split("/", 1)[0]
                if "/" in inc and top not in allowed:
                    faults.append(f"{rel}: includes {inc} ({layer}/ may include only {', '.join(sorted(allowed))})")
                if layer == "engine" and inc.startswith("engine/"):
                    engine_edges.setdefault(module_of(rel), set()).add(module_of(inc))
            for inc in system:
                if inc.startswith("QtWidgets/") or inc in widgets:
                    faults.append(f"{rel}: includes the Qt widget header <{inc}>")
    for path in sources(root, "app"):
        rel = os.path.relpath(path, root)
        for inc in includes(path)[0]:
            if inc.startswith("engine/") and inc != ENGINE_INTERFACE:
                faults.append(f"{rel}: includes {inc} (app/ reaches the engine through {ENGINE_INTERFACE} only)")
    for module, targets in sorted(engine_edges.items()):
        for target in sorted(targets):
            if target != module and module in engine_edges.get(target, ()) and module < target:
                faults.append(f"{module} and {target} include each other")
    return faults


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
