#!/usr/bin/env python3
"""Reads a DXF with ezdxf (Debian's python3-ezdxf) and prints what the
exporter tests check as JSON: the version and code page, the tables, the classes (with
their instance counts), and every entity of the model space and of each
block with its layer, colours, line type and the fields of its kind; what
ezdxf's recovering reader and its audit had to report or repair ("audit":
each message with its error code); and, read from the file's own groups,
each record of R13 and later that lacks a sound owner ("owners": a table's
is 0; an entry's its table; a block's, its entities' and its end's its
BLOCK_RECORD; a model space entity's the "*Model_Space" one; the root
dictionary's 0; any other object's a dictionary that lists it).

Usage: read_dxf.py FILE
"""
import json
import sys

import ezdxf
from ezdxf import recover


def describe(e):
    d = {"type": e.dxftype(), "layer": e.dxf.layer, "color": e.dxf.get("color", 256),
         "linetype": e.dxf.get("linetype", "BYLAYER")}
    if e.dxf.hasattr("true_color"):
        d["true_color"] = e.dxf.true_color
    kind = e.dxftype()
    if kind == "LWPOLYLINE":
        d["points"] = [[round(x, 6), round(y, 6), round(b, 6)] for x, y, b in e.get_points("xyb")]
        d["closed"] = bool(e.closed)
    elif kind == "POLYLINE":
        d["points"] = [[round(v.dxf.location.x, 6), round(v.dxf.location.y, 6), round(v.dxf.get("bulge", 0), 6)]
                       for v in e.vertices]
        d["closed"] = bool(e.is_closed)
    elif kind == "INSERT":
        d.update(name=e.dxf.name, x=e.dxf.insert.x, y=e.dxf.insert.y, xscale=e.dxf.get("xscale", 1),
                 yscale=e.dxf.get("yscale", 1), rotation=e.dxf.get("rotation", 0))
    elif kind == "TEXT":
        d.update(text=e.dxf.text, style=e.dxf.get("style", ""), height=e.dxf.height,
                 halign=e.dxf.get("halign", 0), valign=e.dxf.get("valign", 0))
    elif kind == "ELLIPSE":
        d.update(ratio=e.dxf.ratio, start=e.dxf.start_param, end=e.dxf.end_param,
                 major=[e.dxf.major_axis.x, e.dxf.major_axis.y])
    elif kind == "HATCH":
        d.update(solid=bool(e.dxf.solid_fill), paths=len(e.paths))
    elif kind == "IMAGE":
        d.update(file=e.image_def.dxf.filename if e.image_def else "")
    elif kind == "CIRCLE":
        d.update(radius=e.dxf.radius)
    return d


def written_version(path):
    """$ACADVER as the file holds it (ezdxf reads R13 and R14 as R2000)."""
    with open(path, encoding="latin-1") as f:
        lines = [line.strip() for line in f]
    return lines[lines.index("$ACADVER") + 2]


def audit_messages(path):
    """Every error and repair of the recovering read and of an audit after it."""
    doc, read = recover.readfile(path)
    audited = doc.audit()
    return [{"code": int(e.code), "message": e.message}
            for auditor in (read, audited) for e in auditor.errors + auditor.fixes]


def records(path):
    """The records of each section: (section, type, groups as (code, value))."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\r\n") for line in f]
    section, found = "", []
    for i in range(0, len(lines) - 1, 2):
        code, value = int(lines[i]), lines[i + 1].strip()
        if code == 0:
            found.append([section, value, []])
        elif found:
            found[-1][2].append((code, value))
            if found[-1][1] == "SECTION" and code == 2:
                section = value
    return found


def owner_faults(path):
    """Each handled record whose owner (330 before its first 100 group) is
    missing or not the one its place calls for."""
    found = records(path)
    handle_code = lambda kind: 105 if kind == "DIMSTYLE" else 5
    heads = [(section, kind, dict(g for g in groups if g[0] in (2, handle_code(kind))), groups)
             for section, kind, groups in found]
    block_records = {g[2]: g[5] for s, k, g, _ in heads if s == "TABLES" and k == "BLOCK_RECORD"}
    listed = {}
    for s, kind, g, groups in heads:
        if s == "OBJECTS" and kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
            for code, value in groups:
                if code in (350, 360):
                    listed.setdefault(value, set()).add(g[5])
    faults, table, block, polyline, root = [], None, None, None, None
    for section, kind, g, groups in heads:
        handle = g.get(handle_code(kind))
        if section not in ("TABLES", "BLOCKS", "ENTITIES", "OBJECTS") or not handle:
            continue
        head = groups[:next((i for i, (code, _) in enumerate(groups) if code == 100), len(groups))]
        owner = next((value for code, value in head if code == 330), None)
        if section == "TABLES":
            expected = {"0"} if kind == "TABLE" else {table}
            table = handle if kind == "TABLE" else table
        elif section == "OBJECTS":
            root = root or handle
            expected = {"0"} if handle == root else listed.get(handle, set())
        else:
            if kind == "BLOCK":
                block = block_records.get(g.get(2))
            elif section == "ENTITIES":
                block = block_records.get("*Model_Space")
            expected = {polyline} if kind in ("VERTEX", "SEQEND") else {block}
            polyline = handle if kind == "POLYLINE" else polyline
        if owner not in expected:
            faults.append(f"{kind} #{handle} in {section} owned by {owner}")
    return faults


def main(path):
    doc = ezdxf.readfile(path)
    blocks = [b for b in doc.blocks if not b.name.startswith("*")]
    out = {
        "acadver": written_version(path),
        "codepage": doc.header.get("$DWGCODEPAGE", ""),
        "layers": {layer.dxf.name: {"frozen": layer.is_frozen(), "locked": layer.is_locked()} for layer in doc.layers},
        "linetypes": sorted(lt.dxf.name.upper() for lt in doc.linetypes),
        "styles": sorted(s.dxf.name for s in doc.styles),
        "blocks": {b.name: [describe(e) for e in b] for b in blocks},
        "entities": [describe(e) for e in doc.modelspace()],
        "classes": {c.dxf.name: c.dxf.get("instance_count", 0) for c in doc.classes},
        "audit": audit_messages(path),
        "owners": owner_faults(path),
    }
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
