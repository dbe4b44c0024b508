#!/usr/bin/env python3
"""Builds the menu garage's static pieces into assets/meshes/garage.gltf (+ garage.bin): boxes and cylinders
merged into one node per material, so the whole room draws in a few calls. Texture coordinates are in metres
over each group's tile size (the sign's face spans its texture once). Plain Python 3 (json, struct, math);
a rerun writes the same bytes. The menu scene draws each node with its material: "meshes/garage.gltf#NAME"."""

import json
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "meshes")
DX = 1.5  # the roller door's centre along the back wall
SX = -13.35  # the shelves' centre line along the side wall

# Each group: a material of the menu scene, metres per texture repeat (u, v), and its pieces.
# A piece: ("box", centre, size) or ("cyl", centre, (diameter, height, diameter)), metres.
GROUPS = {
    "walls": ((4, 4), [("box", (0, 4.5, 12.2), (40, 9, 0.4)), ("box", (-14.2, 4.5, 0), (0.4, 9, 40))]),
    "trim": ((1, 1), [
        ("box", (0, 0.6, 11.95), (40, 1.2, 0.1)), ("box", (-13.95, 0.6, 0), (0.1, 1.2, 40)),
        ("box", (0, 6.6, 11.95), (40, 0.25, 0.1)), ("box", (-13.95, 6.6, 0), (0.1, 0.25, 40)),
        ("box", (DX - 3.2, 2.75, 11.85), (0.4, 5.5, 0.3)), ("box", (DX + 3.2, 2.75, 11.85), (0.4, 5.5, 0.3)),
        ("box", (DX, 5.45, 11.85), (6.8, 0.4, 0.3)),
    ] + [("box", (x, 7.3, z), (0.05, 3.4, 0.05)) for x, z in ((-9, 8.5), (-3, 8.5), (3, 8.5), (-9, 2.5), (-3, 2.5), (3, 2.5))]
      + [("box", (x, 5.6, z), (2.4, 0.14, 0.5)) for x, z in ((-9, 8.5), (-3, 8.5), (3, 8.5), (-9, 2.5), (-3, 2.5), (3, 2.5))]),
    "ceiling": ((1, 1), [("box", (0, 9.1, 0), (40, 0.2, 40))]),
    "door": ((6, 5.2), [("box", (DX, 2.6, 11.9), (6, 5.2, 0.12))]),
    "hazard": ((0.53, 0.5), [("box", (DX, 0.006, 11.2), (6.4, 0.012, 0.5))]),
    "sign": (None, [("box", (-7.0, 3.85, 11.9), (4.8, 1.2, 0.1))]),
    "yellow": ((1, 1), [
        ("cyl", (0, 0.004, 0), (8.0, 0.008, 8.0)),
        ("box", (DX - 3.4, 0.004, 7.5), (0.15, 0.008, 7.0)), ("box", (DX + 3.4, 0.004, 7.5), (0.15, 0.008, 7.0)),
        ("box", (-11.9, 0.004, 3.0), (0.15, 0.008, 17.0)),
    ]),
    "turntable": ((1, 1), [("cyl", (0, 0.006, 0), (7.7, 0.012, 7.7)), ("cyl", (0, 0.08, 0), (7.0, 0.16, 7.0))]),
    "glow": ((1, 1), [("cyl", (0, 0.06, 0), (7.2, 0.06, 7.2))]),
    "plate": ((1, 1), [("cyl", (0, 0.165, 0), (6.6, 0.02, 6.6))]),
    "rack": ((1, 1), [("box", (SX, 1.6, z), (0.9, 3.2, 0.1)) for z in (3.0, 5.6, 8.2)]),
    "shelf": ((1, 1), [("box", (SX, y, 5.6), (0.9, 0.06, 5.3)) for y in (0.35, 1.35, 2.35)]
              + [("box", (-10.2, 2.1, 11.92), (3.2, 1.6, 0.06))]),
    "toolbox": ((1, 1), [
        ("box", (SX, 0.62, 3.9), (0.6, 0.5, 1.1)), ("box", (SX, 1.58, 5.1), (0.5, 0.4, 0.8)),
        ("box", (SX, 2.56, 7.4), (0.5, 0.36, 0.7)), ("box", (-10.2, 0.45, 11.35), (3.0, 0.9, 0.85)),
    ]),
    "cardboard": ((1, 1), [
        ("box", (SX, 0.66, 5.2), (0.7, 0.58, 0.7)), ("box", (SX, 1.6, 3.7), (0.7, 0.44, 0.9)),
        ("box", (SX, 1.7, 6.7), (0.75, 0.64, 1.2)), ("box", (SX, 2.62, 6.0), (0.7, 0.48, 0.8)),
    ]),
    "bin": ((1, 1), [
        ("box", (SX, 0.58, 6.3), (0.6, 0.42, 0.6)), ("box", (SX, 0.58, 7.1), (0.6, 0.42, 0.6)),
        ("box", (SX, 2.57, 4.0), (0.6, 0.38, 1.3)),
    ]),
    "wood": ((1, 1), [("box", (-10.2, 0.95, 11.3), (3.2, 0.1, 1.0))]),
    "rubber": ((1, 1), [("cyl", (x, 0.2 + 0.41 * k, z), (1.3, 0.4, 1.3))
                        for x, z, n in ((-12.6, 10.6, 4), (5.9, 10.9, 3)) for k in range(n)]),
    "lamp": ((1, 1), [("box", (x, 5.51, z), (2.2, 0.06, 0.36)) for x, z in ((-9, 8.5), (-3, 8.5), (3, 8.5), (-9, 2.5), (-3, 2.5), (3, 2.5))]
             + [("box", (-13.88, 5.2, z), (0.06, 0.3, 1.8)) for z in (-1.0, 4.0, 9.0)]),
}


def box(centre, size, tile, out):
    """Six faces, each two counter-clockwise triangles seen from outside, flat normals."""
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    # normal, then two in-plane axes (u, v) with u x v = normal
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    half = (hx, hy, hz)
    for n, u, v in faces:
        corners = []
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple((cx, cy, cz)[i] + n[i] * half[i] + su * u[i] * half[i] + sv * v[i] * half[i] for i in range(3))
            if tile is None:  # the face spans the texture once, upright and unmirrored from its front (x right
                uv = ((1 - su) / 2, (sv + 1) / 2)  # when looking along +z: the scenes' axes are left-handed)
            else:
                uv = (sum(p[i] * u[i] for i in range(3)) / tile[0], sum(p[i] * v[i] for i in range(3)) / tile[1])
            corners.append((p, n, uv))
        quad(corners, out)


def cylinder(centre, size, tile, out, segments=24):
    """Sides with smooth normals and flat caps, about the y axis."""
    cx, cy, cz = centre
    r, h = size[0] / 2, size[1] / 2
    ring = [(math.cos(2 * math.pi * i / segments), math.sin(2 * math.pi * i / segments)) for i in range(segments + 1)]
    for i in range(segments):
        (c0, s0), (c1, s1) = ring[i], ring[i + 1]
        arc0, arc1 = 2 * math.pi * r * i / segments / tile[0], 2 * math.pi * r * (i + 1) / segments / tile[0]
        quad([((cx + r * c0, cy - h, cz + r * s0), (c0, 0, s0), (arc0, 0)),
              ((cx + r * c0, cy + h, cz + r * s0), (c0, 0, s0), (arc0, 2 * h / tile[1])),
              ((cx + r * c1, cy + h, cz + r * s1), (c1, 0, s1), (arc1, 2 * h / tile[1])),
              ((cx + r * c1, cy - h, cz + r * s1), (c1, 0, s1), (arc1, 0))], out)
        for y, ny in ((cy + h, 1), (cy - h, -1)):
            a = (cx + r * c0, y, cz + r * s0)
            b = (cx + r * c1, y, cz + r * s1)
            tri = [((cx, y, cz), (0, ny, 0)), (b, (0, ny, 0)), (a, (0, ny, 0))] if ny > 0 else \
                  [((cx, y, cz), (0, ny, 0)), (a, (0, ny, 0)), (b, (0, ny, 0))]
            for p, n in tri:
                out.append((p, n, (p[0] / tile[0], p[2] / tile[1])))


def quad(corners, out):
    a, b, c, d = corners
    out.extend([a, b, c, a, c, d])


def clean(x):
    """Rounds away float noise so reruns on any machine give the same bytes."""
    v = round(x, 5)
    return 0.0 if v == 0 else v


def main():
    gltf = {"asset": {"version": "2.0", "generator": "scripts/garage-mesh.py"}, "scenes": [{"nodes": []}],
            "scene": 0, "nodes": [], "meshes": [], "accessors": [], "bufferViews": [],
            "buffers": [{"uri": "garage.bin", "byteLength": 0}]}
    blob = bytearray()
    for name, (tile, pieces) in GROUPS.items():
        verts = []
        for kind, centre, size in pieces:
            (box if kind == "box" else cylinder)(centre, size, tile if tile else None, verts)
        data = bytearray()
        lo = [min(clean(v[0][i]) for v in verts) for i in range(3)]
        hi = [max(clean(v[0][i]) for v in verts) for i in range(3)]
        for p, n, uv in verts:
            data += struct.pack("<8f", *(clean(x) for x in p), *(clean(x) for x in n), *(clean(x) for x in uv))
        offset = len(blob)
        blob += data
        view = len(gltf["bufferViews"])
        gltf["bufferViews"].append({"buffer": 0, "byteOffset": offset, "byteLength": len(data), "byteStride": 32,
                                    "target": 34962})
        first = len(gltf["accessors"])
        count = len(verts)
        gltf["accessors"] += [
            {"bufferView": view, "byteOffset": 0, "componentType": 5126, "count": count, "type": "VEC3",
             "min": lo, "max": hi},
            {"bufferView": view, "byteOffset": 12, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": view, "byteOffset": 24, "componentType": 5126, "count": count, "type": "VEC2"},
        ]
        gltf["meshes"].append({"name": name, "primitives": [
            {"attributes": {"POSITION": first, "NORMAL": first + 1, "TEXCOORD_0": first + 2}, "mode": 4}]})
        gltf["scenes"][0]["nodes"].append(len(gltf["nodes"]))
        gltf["nodes"].append({"name": name, "mesh": len(gltf["meshes"]) - 1})
    gltf["buffers"][0]["byteLength"] = len(blob)
    with open(os.path.join(OUT, "garage.bin"), "wb") as f:
        f.write(bytes(blob))
    with open(os.path.join(OUT, "garage.gltf"), "w") as f:
        f.write(json.dumps(gltf, indent=1) + "\n")


if __name__ == "__main__":
    main()
