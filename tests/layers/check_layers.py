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
- The rooms of app/ (its folders) stand in the order docs/ARCHITECTURE.md
  declares, bottom to top: a room includes its own headers and those of the
  rooms its line names ("Uses: ..."), all of them below it. An include that
  reaches a room above fails with its file and line, so no two rooms include
  each other and the rooms have no cycle.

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
# The declared order of the rooms: "N. `room` — what it owns. Uses: a, b." or
# "Uses: nothing." or "Uses: every room below."
ROOM_LINE = re.compile(r'^(\d+)\. `([a-z]+)` — .*Uses: ([^.]*)\.\s*$')
ARCHITECTURE = os.path.join("docs", "ARCHITECTURE.md")
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')


def sources(root, layer):
    for folder, _, files in os.walk(os.path.join(root, layer)):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)


def includes(root, path, with_lines=False):
    """The project files `path` includes, each resolved to the file it names
    (with its line when asked), and its system headers."""
    project, system = [], []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if m := PROJECT_INCLUDE.match(line):
                if (target := resolve(root, path, m.group(1))) is not None:
                    project.append((target, number) if with_lines else target)
            elif m := SYSTEM_INCLUDE.match(line):
                system.append(m.group(1))
    return project, system


def resolve(root, path, inc):
    """The file an include names, as a path from the root with "/" between
    its parts: looked for beside the including file first, then under the
    root, as the compiler looks for it. One found in neither place is taken
    the same way, beside the file when it starts with "." and from the root
    when it names a folder. None for a bare name found nowhere (a header of
    a library) and for a path that leaves the tree."""
    candidates = [os.path.join(os.path.dirname(path), inc), os.path.join(root, inc)]
    found = [c for c in candidates if os.path.isfile(c)]
    if found:
        full = found[0]
    elif inc.startswith("."):
        full = candidates[0]
    elif "/" in inc:
        full = candidates[1]
    else:
        return None
    rel = os.path.relpath(os.path.normpath(full), root)
    if rel == os.pardir or rel.startswith(os.pardir + os.sep):
        return None
    return rel.replace(os.sep, "/")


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
            project, system = includes(root, path)
            for inc in project:
                top = inc.split("/", 1)[0]
                if top not in allowed:
                    faults.append(f"{rel}: includes {inc} ({layer}/ may include only {', '.join(sorted(allowed))})")
                if layer == "engine" and inc.startswith("engine/"):
                    engine_edges.setdefault(module_of(rel), set()).add(module_of(inc))
            for inc in system:
                if inc.startswith("QtWidgets/") or inc in widgets:
                    faults.append(f"{rel}: includes the Qt widget header <{inc}>")
    for path in sources(root, "app"):
        rel = os.path.relpath(path, root)
        for inc in includes(root, path)[0]:
            if inc.startswith("engine/") and inc != ENGINE_INTERFACE:
                faults.append(f"{rel}: includes {inc} (app/ reaches the engine through {ENGINE_INTERFACE} only)")
    for module, targets in sorted(engine_edges.items()):
        for target in sorted(targets):
            if target != module and module in engine_edges.get(target, ()) and module < target:
                faults.append(f"{module} and {target} include each other")
    return faults


def declared_rooms(root):
    """The rooms in their declared order (bottom first), each with the rooms it
    may use, and the faults of the declaration itself."""
    order, uses, faults = [], {}, []
    with open(os.path.join(root, ARCHITECTURE), encoding="utf-8") as f:
        for line in f:
            if m := ROOM_LINE.match(line):
                room, named = m.group(2), m.group(3).strip()
                if int(m.group(1)) != len(order) + 1:
                    faults.append(f"{ARCHITECTURE}: room {room} is numbered {m.group(1)}, not {len(order) + 1}")
                if named == "every room below":
                    allowed = set(order)
                elif named == "nothing":
                    allowed = set()
                else:
                    allowed = {name.strip() for name in named.split(",")}
                    for name in sorted(allowed - set(order)):
                        faults.append(f"{ARCHITECTURE}: room {room} uses {name}, which is not below it")
                order.append(room)
                uses[room] = allowed
    present = sorted(name for name in os.listdir(os.path.join(root, "app"))
                     if os.path.isdir(os.path.join(root, "app", name)))
    for room in present:
        if room not in uses:
            faults.append(f"{ARCHITECTURE}: the room app/{room}/ has no place in the declared order")
    for room in order:
        if room not in present:
            faults.append(f"{ARCHITECTURE}: the declared room {room} is not a folder of app/")
    return order, uses, faults


def check_rooms(root):
    """Every include from one room of app/ into another against the order."""
    order, uses, faults = declared_rooms(root)
    if faults or not order:
        return faults or [f"{ARCHITECTURE}: no declared order of the rooms"]
    rank = {room: n for n, room in enumerate(order)}
    for path in sources(root, "app"):
        rel = os.path.relpath(path, root)
        room = rel.split(os.sep)[1]
        if room not in rank:
            continue
        for inc, number in includes(root, path, with_lines=True)[0]:
            parts = inc.split("/")
            if len(parts) < 3 or parts[0] != "app" or parts[1] == room or parts[1] not in rank:
                continue
            target = parts[1]
            where = f"{rel}:{number}: includes {inc}"
            if rank[target] > rank[room]:
                faults.append(f"{where} (reaches up: {room} stands below {target})")
            elif target not in uses[room]:
                faults.append(f"{where} ({room} may use only {', '.join(sorted(uses[room])) or 'nothing'})")
    return faults


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
    faults += check_rooms(sys.argv[1])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
