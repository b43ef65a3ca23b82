#!/usr/bin/env python3
"""Reads a DXF with ezdxf (Debian's python3-ezdxf) and prints what the
exporter tests check as JSON: the version, the tables, and every entity of
the model space and of each block with its layer, colours, line type and
the fields of its kind.

Usage: read_dxf.py FILE
"""
import json
import sys

import ezdxf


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


def main(path):
    doc = ezdxf.readfile(path)
    blocks = [b for b in doc.blocks if not b.name.startswith("*")]
    out = {
        "acadver": written_version(path),
        "layers": {layer.dxf.name: {"frozen": layer.is_frozen(), "locked": layer.is_locked()} for layer in doc.layers},
        "linetypes": sorted(lt.dxf.name.upper() for lt in doc.linetypes),
        "styles": sorted(s.dxf.name for s in doc.styles),
        "blocks": {b.name: [describe(e) for e in b] for b in blocks},
        "entities": [describe(e) for e in doc.modelspace()],
    }
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
