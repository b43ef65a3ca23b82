#!/usr/bin/env python3
"""Reads a DXF with ezdxf (Debian's python3-ezdxf) and prints, as JSON, the
block names and every INSERT of the model space: its block, its insertion
point and the points its block's curves and lines pass through in the
drawing (ezdxf places the block's entities itself; curves are flattened to
within a tenth of a unit; texts are left out).

Usage: dxf_insert_points.py FILE
"""
import json
import sys

import ezdxf
from ezdxf import path


def points_of(entity):
    try:
        outline = path.make_path(entity)
    except (TypeError, ValueError):
        return []
    return [[round(p.x, 3), round(p.y, 3)] for p in outline.flattening(0.1, segments=8)]


def main(file):
    doc = ezdxf.readfile(file)
    inserts = []
    for insert in doc.modelspace().query("INSERT"):
        points = []
        for entity in insert.virtual_entities():
            points.extend(points_of(entity))
        inserts.append({"block": insert.dxf.name, "x": insert.dxf.insert.x, "y": insert.dxf.insert.y,
                        "points": points})
    blocks = [b.name for b in doc.blocks if not b.name.startswith("*")]
    print(json.dumps({"blocks": blocks, "inserts": inserts}))


if __name__ == "__main__":
    main(sys.argv[1])
