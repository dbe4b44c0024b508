#!/usr/bin/env python3
"""Lays out the eight race tracks: each course is a closed line of straights and round bends (corner points
with a bend radius), from which the track ribbon, the opponent's waypoint circuit, the start and finish
lines, the start barriers, both trucks' start places and the props along the track are written into
assets/scenes/RaceN.json. Only the objects this script owns are rewritten, as text spans; everything else in
a scene file keeps its text."""
import json
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LANE = 2.4  # metres either side of the centre line where the two trucks start


def fillet_loop(corners, step=6.0):
    """A closed line through rounded corners [(x, z, radius)], sampled about every `step` metres."""
    n = len(corners)
    pts = [(c[0], c[1]) for c in corners]
    pieces = []  # per corner: (arc entry, arc exit, centre, radius, turn sign, start angle, sweep)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        r = corners[i][2]
        d0 = norm((p1[0] - p0[0], p1[1] - p0[1]))
        d1 = norm((p2[0] - p1[0], p2[1] - p1[1]))
        turn = math.atan2(d0[0] * d1[1] - d0[1] * d1[0], d0[0] * d1[0] + d0[1] * d1[1])
        t = r * math.tan(abs(turn) / 2)
        a = (p1[0] - d0[0] * t, p1[1] - d0[1] * t)
        b = (p1[0] + d1[0] * t, p1[1] + d1[1] * t)
        side = 1 if turn > 0 else -1
        left = (-d0[1] * side, d0[0] * side)
        centre = (a[0] + left[0] * r, a[1] + left[1] * r)
        pieces.append((a, b, centre, r, turn, t))
    # Each straight must hold both tangent lengths.
    for i in range(n):
        seg = dist(pts[i], pts[(i + 1) % n])
        if pieces[i][5] + pieces[(i + 1) % n][5] > seg + 1e-6:
            raise SystemExit(f"corner {i} and {i + 1}: bends too wide for the straight of {seg:.1f} m")
    line = []
    for i in range(n):
        a, b, centre, r, turn, _ = pieces[i]
        start = math.atan2(a[1] - centre[1], a[0] - centre[0])
        k = max(1, int(math.ceil(abs(turn) * r / step)))
        for j in range(k):
            ang = start + turn * j / k
            line.append((centre[0] + r * math.cos(ang), centre[1] + r * math.sin(ang)))
        nxt = pieces[(i + 1) % n][0]
        length = dist(b, nxt)
        k = max(1, int(math.ceil(length / step)))
        for j in range(k):
            f = j / k
            line.append((b[0] + (nxt[0] - b[0]) * f, b[1] + (nxt[1] - b[1]) * f))
    return line


def norm(v):
    length = math.hypot(v[0], v[1])
    return (v[0] / length, v[1] / length)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


class Course:
    """The sampled loop, turned to start at the finish line, with positions by distance along it."""

    def __init__(self, line, finish):
        best = min(range(len(line)), key=lambda i: dist(line[i], finish))
        self.line = line[best:] + line[:best]
        self.acc = [0.0]
        for i in range(1, len(self.line) + 1):
            self.acc.append(self.acc[-1] + dist(self.line[i - 1], self.line[i % len(self.line)]))
        self.length = self.acc[-1]

    def at(self, s):
        s %= self.length
        i = max(k for k in range(len(self.line)) if self.acc[k] <= s)
        a, b = self.line[i], self.line[(i + 1) % len(self.line)]
        f = (s - self.acc[i]) / max(self.acc[i + 1] - self.acc[i], 1e-9)
        d = norm((b[0] - a[0], b[1] - a[1]))
        return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f), d

    def place(self, s, offset):
        """World (x, z) `offset` metres right of the line at `s`, and the heading there (degrees)."""
        p, d = self.at(s)
        right = (d[1], -d[0])
        return (p[0] + right[0] * offset, p[1] + right[1] * offset), math.degrees(math.atan2(d[0], d[1]))

    def closest_gap(self):
        """The least distance between two parts of the line more than 120 m apart along it."""
        best = 1e9
        pts = self.line[::2]
        acc = self.acc[::2]
        for i in range(len(pts)):
            for j in range(i + 1, len(pts)):
                along = abs(acc[i] - acc[j])
                along = min(along, self.length - along)
                if along > 120:
                    best = min(best, dist(pts[i], pts[j]))
        return best

    def curvature(self, s, span=10.0):
        _, d0 = self.at(s - span)
        _, d1 = self.at(s + span)
        return math.atan2(d0[0] * d1[1] - d0[1] * d1[0], d0[0] * d1[0] + d0[1] * d1[1])


def r2(v):
    return round(v, 2)


# ---------------------------------------------------------------------------------------------- looks
LOOKS = {
    "farm": {
        "render": {"sky": [0.47, 0.66, 0.9], "ambient": [0.44, 0.46, 0.5],
                   "fog": {"enabled": True, "color": [0.72, 0.8, 0.9], "start": 90, "end": 380},
                   "sun": {"direction": [-0.35, -1.0, 0.45], "color": [1.0, 0.96, 0.86], "intensity": 1.08}},
        "ground": "materials/grass", "trees": [0.2, 0.46, 0.16, 1], "trunks": [0.36, 0.25, 0.16, 1],
        "rocks": [0.55, 0.52, 0.48, 1], "buildings": ([0.86, 0.82, 0.74, 1], [0.62, 0.16, 0.12, 1]),
        "hills": 3, "surface": "grass",
    },
    "autumn": {
        "render": {"sky": [0.55, 0.66, 0.8], "ambient": [0.46, 0.42, 0.38],
                   "fog": {"enabled": True, "color": [0.78, 0.74, 0.68], "start": 70, "end": 320},
                   "sun": {"direction": [0.55, -0.75, -0.35], "color": [1.0, 0.86, 0.66], "intensity": 1.0}},
        "ground": "materials/autumngrass", "trees": [0.78, 0.4, 0.1, 1], "trunks": [0.3, 0.2, 0.13, 1],
        "rocks": [0.5, 0.46, 0.42, 1], "buildings": ([0.8, 0.74, 0.64, 1], [0.35, 0.22, 0.16, 1]),
        "hills": 5, "surface": "grass",
    },
    "desert": {
        "render": {"sky": [0.62, 0.74, 0.88], "ambient": [0.52, 0.46, 0.38],
                   "fog": {"enabled": True, "color": [0.9, 0.8, 0.62], "start": 80, "end": 420},
                   "sun": {"direction": [-0.15, -1.0, 0.1], "color": [1.0, 0.93, 0.78], "intensity": 1.2}},
        "ground": "materials/sand", "trees": [0.42, 0.46, 0.22, 1], "trunks": [0.46, 0.34, 0.22, 1],
        "rocks": [0.72, 0.42, 0.26, 1], "buildings": ([0.88, 0.76, 0.58, 1], [0.66, 0.5, 0.32, 1]),
        "hills": 4, "surface": "sand",
    },
    "sunset": {
        "render": {"sky": [0.92, 0.56, 0.34], "ambient": [0.42, 0.32, 0.34],
                   "fog": {"enabled": True, "color": [0.9, 0.56, 0.4], "start": 60, "end": 330},
                   "sun": {"direction": [0.9, -0.28, 0.2], "color": [1.0, 0.62, 0.36], "intensity": 1.1}},
        "ground": "materials/sand", "trees": [0.36, 0.38, 0.2, 1], "trunks": [0.4, 0.28, 0.2, 1],
        "rocks": [0.62, 0.3, 0.2, 1], "buildings": ([0.8, 0.6, 0.46, 1], [0.5, 0.3, 0.22, 1]),
        "hills": 5, "surface": "sand",
    },
    "evening": {
        "render": {"sky": [0.3, 0.3, 0.52], "ambient": [0.3, 0.28, 0.38],
                   "fog": {"enabled": True, "color": [0.5, 0.4, 0.5], "start": 50, "end": 280},
                   "sun": {"direction": [-0.95, -0.22, -0.3], "color": [1.0, 0.6, 0.38], "intensity": 0.9}},
        "ground": "materials/duskgrass", "trees": [0.14, 0.3, 0.14, 1], "trunks": [0.28, 0.2, 0.14, 1],
        "rocks": [0.42, 0.4, 0.42, 1], "buildings": ([0.7, 0.66, 0.62, 1], [0.3, 0.26, 0.3, 1]),
        "hills": 3, "surface": "grass",
    },
    "snow": {
        "render": {"sky": [0.74, 0.8, 0.88], "ambient": [0.56, 0.6, 0.68],
                   "fog": {"enabled": True, "color": [0.86, 0.9, 0.95], "start": 40, "end": 240},
                   "sun": {"direction": [0.4, -0.55, 0.7], "color": [0.92, 0.95, 1.0], "intensity": 0.85}},
        "ground": "materials/snow", "trees": [0.1, 0.26, 0.18, 1], "trunks": [0.3, 0.22, 0.16, 1],
        "rocks": [0.82, 0.85, 0.9, 1], "buildings": ([0.52, 0.3, 0.2, 1], [0.92, 0.94, 0.98, 1]),
        "hills": 6, "surface": "grass",
    },
    "alpine": {
        "render": {"sky": [0.38, 0.56, 0.86], "ambient": [0.44, 0.48, 0.56],
                   "fog": {"enabled": True, "color": [0.7, 0.78, 0.9], "start": 100, "end": 460},
                   "sun": {"direction": [0.3, -0.8, -0.5], "color": [1.0, 0.97, 0.92], "intensity": 1.1}},
        "ground": "materials/alpinerock", "trees": [0.12, 0.3, 0.16, 1], "trunks": [0.3, 0.22, 0.16, 1],
        "rocks": [0.58, 0.58, 0.6, 1], "buildings": ([0.6, 0.44, 0.3, 1], [0.3, 0.3, 0.34, 1]),
        "hills": 6, "surface": "dirt",
    },
}

# ---------------------------------------------------------------------------------------------- races
# corners: (x, z, bend radius); finish: a point on the first straight; props: along-track rows.
RACES = {
    1: {"title": "Meadow Loop", "look": "farm", "seed": 11, "opponent": "truck3",
        "comment": "Race 1, Meadow Loop: farmland at midday, a long start straight, a chicane past the barns and a hairpin by the hay fields.",
        "corners": [(-130, 80, 38), (130, 80, 38), (150, -20, 30), (60, -10, 24), (20, -90, 28), (-140, -80, 38)],
        "finish": (-50, 80),
        "flags": ["raceflagred", "raceflagyellow"], "banner": "raceflaggreen",
        "extra": ["hayBales"], "scatter": [("trees", 150), ("buildings", 8), ("rocks", 30)]},
    2: {"title": "Paperclip Flats", "look": "desert", "seed": 12, "opponent": "truck4",
        "comment": "Race 2, Paperclip Flats: desert at noon, two long straights joined by hairpins, a chicane on the back straight.",
        "corners": [(-210, 60, 24), (210, 60, 24), (210, 0, 24), (70, 0, 30), (40, -16, 30), (-40, -16, 30), (-70, 0, 30), (-210, 0, 24)],
        "finish": (-130, 60),
        "flags": ["raceflagorange", "raceflagwhite"], "banner": "raceflagorange",
        "extra": ["cactus"], "scatter": [("rocks", 70), ("trees", 14)]},
    3: {"title": "Pinewood S", "look": "snow", "seed": 13, "opponent": "truck6",
        "comment": "Race 3, Pinewood S: snow and a low winter sun, an S through a dense pine wood on the north side.",
        "corners": [(-150, -150, 40), (160, -150, 40), (190, 90, 40), (90, 170, 45), (30, 90, 40), (-60, 160, 45), (-150, 80, 40)],
        "finish": (-70, -150),
        "flags": ["raceflagblue", "raceflagwhite"], "banner": "raceflagblue",
        "extra": ["snowPine"], "scatter": [("trees", 320), ("rocks", 30)]},
    4: {"title": "Twilight Chicanes", "look": "evening", "seed": 14, "opponent": "truck8",
        "comment": "Race 4, Twilight Chicanes: farmland in the evening under floodlights, a long oval broken by two chicanes.",
        "corners": [(-230, -70, 50), (-45, -70, 25), (-15, -56, 25), (15, -56, 25), (45, -70, 25), (230, -70, 50),
                    (230, 70, 50), (45, 70, 25), (15, 56, 25), (-15, 56, 25), (-45, 70, 25), (-230, 70, 50)],
        "finish": (-150, -70),
        "flags": ["raceflagpurple", "raceflagyellow"], "banner": "raceflagpurple", "lights": True,
        "extra": ["hayBales"], "scatter": [("trees", 130), ("buildings", 6), ("rocks", 20)]},
    5: {"title": "Summit Pass", "look": "alpine", "seed": 15, "opponent": "truck10",
        "comment": "Race 5, Summit Pass: a climb over a mountain shoulder by a switchback and the descent back to the valley.",
        "corners": [(-170, -130, 40), (160, -130, 40), (180, 60, 35), (100, 170, 30), (30, 100, 26), (-60, 190, 30), (-180, 70, 40)],
        "finish": (-90, -130), "mountains": [[0, 190, 150, 18], [-300, 250, 120, 60], [300, 300, 140, 70]],
        "flags": ["raceflagred", "raceflagwhite"], "banner": "raceflagred",
        "extra": ["snowPine"], "scatter": [("trees", 170), ("rocks", 80)]},
    6: {"title": "Canyon Dogleg", "look": "sunset", "seed": 16, "opponent": "truck12",
        "comment": "Race 6, Canyon Dogleg: red desert at sunset, a long straight into a dogleg of hairpins between the mesas.",
        "corners": [(-210, -130, 35), (210, -130, 35), (210, 20, 30), (110, 20, 24), (60, 130, 30), (-80, 130, 26), (-100, 40, 26), (-210, 20, 35)],
        "finish": (-130, -130), "mountains": [[160, 120, 50, 18], [-10, 40, 55, 18], [-320, 200, 90, 40]],
        "flags": ["raceflagorange", "raceflagred"], "banner": "raceflagyellow",
        "extra": ["cactus"], "scatter": [("rocks", 110), ("trees", 10)]},
    7: {"title": "Frozen Hairpins", "look": "snow", "seed": 17, "opponent": "truck14",
        "comment": "Race 7, Frozen Hairpins: snowfields, a fast straight then three hairpins climbing a snowy slope.",
        "corners": [(-170, -120, 40), (170, -120, 40), (170, -40, 26), (-40, -40, 26), (-40, 30, 26), (150, 30, 26), (150, 110, 30), (-170, 110, 40)],
        "finish": (-100, -120), "mountains": [[0, 250, 140, 22]],
        "flags": ["raceflaggreen", "raceflagwhite"], "banner": "raceflaggreen", "lights": True,
        "extra": ["snowPine"], "scatter": [("trees", 150), ("rocks", 40), ("buildings", 5)]},
    8: {"title": "Harvest Grand Prix", "look": "autumn", "seed": 18, "opponent": "truck16",
        "comment": "Race 8, Harvest Grand Prix: autumn farmland, the longest course: a long straight, a chicane, an S through the orchards and a hairpin.",
        "corners": [(-280, -160, 45), (200, -160, 45), (240, -80, 30), (170, -20, 35), (250, 60, 40), (180, 170, 40), (80, 110, 35),
                    (-20, 180, 40), (-120, 110, 30), (-180, 180, 30), (-270, 90, 40)],
        "finish": (-200, -160),
        "flags": ["raceflagred", "raceflagorange", "raceflagyellow"], "banner": "raceflagred",
        "extra": ["hayBales"], "scatter": [("trees", 220), ("buildings", 10), ("rocks", 30)]},
}


# ---------------------------------------------------------------------------------------------- props
def props_for(race, course):
    """The props along a course: (prefab, x, z, heading, overrides), and the clearings they need."""
    out = []
    flags = race["flags"]

    def facing(s, offset):
        (x, z), h = course.place(s, offset)
        # The prop's front (local +z) turns toward the track.
        return x, z, r2((h - 90 if offset > 0 else h + 90) % 360)

    def add(prefab, s, offset, overrides=None, clear=5.0):
        x, z, yaw = facing(s, offset)
        out.append((prefab, x, z, yaw, overrides, clear))

    L = course.length
    # Grandstands either side of the start and finish, another on the far side of the course.
    add("race/stand", -40, -19, clear=13)
    add("race/stand", 75, 19, clear=13)
    add("race/stand", L * 0.5, -19, clear=13)
    # Flags lining the start straight, sponsor banners along it.
    for i, s in enumerate(range(-70, 100, 18)):
        for side in (-1, 1):
            cloth = flags[(i + (side > 0)) % len(flags)]
            add("race/flag", s, side * 10.5, {"cloth": mat(cloth)})
    for s, side in ((-15, 1), (95, -1), (L * 0.3, 1), (L * 0.7, -1)):
        add("race/banner", s, side * 12, {"board": mat(race["banner"])}, clear=7)
    # Tyre walls on the outside of every bend, chevrons at the tightest.
    s = 30.0
    while s < L - 30:
        turn = course.curvature(s)
        if abs(turn) > 0.35:
            side = 1 if turn > 0 else -1
            add("race/tyreWall", s, side * 11.5, clear=7)
            if abs(turn) > 0.6:
                add("race/chevron", s + 6, side * 10, clear=3)
            s += 22
        else:
            s += 6
    # Floodlights for the evening races.
    if race.get("lights"):
        s, k = 20.0, 0
        while s < L - 20:
            add("race/lightTower", s, (-1 if k % 2 else 1) * 13.5, clear=4)
            s += 65
            k += 1
    # The look's own roadside dressing.
    s, k = 35.0, 0
    for extra in race["extra"]:
        while s < L - 35:
            add("race/" + extra, s, (-1 if k % 2 else 1) * (15 + (k % 3) * 3), clear=5)
            s += 43
            k += 1
    return out


def mat(name):
    return {"components": [{"type": "MeshRenderer", "material": "materials/" + name}]}


# ---------------------------------------------------------------------------------------------- writing
def spans(text):
    """Each top-level scene object's (id, start, end) text span."""
    start = text.index('"objects"')
    i = text.index("[", start) + 1
    dec = json.JSONDecoder()
    out = []
    while True:
        while text[i] in " \t\r\n,":
            i += 1
        if text[i] == "]":
            return out
        obj, end = dec.raw_decode(text, i)
        out.append((obj.get("id"), i, end))
        i = end


def dumps(obj, indent=4):
    """One object in the scene files' layout: short lists of numbers on one line."""
    text = json.dumps(obj, indent=2)
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    return text.replace("\n", "\n" + " " * indent)


def set_key(span_text, key, value):
    """Replaces the first `"key": [...]` of an object's own level in its text."""
    pattern = re.compile(r'("' + key + r'":\s*)\[[^\]]*\]')
    m = pattern.search(span_text)
    if not m:
        raise SystemExit(f"no {key} in {span_text[:80]}")
    return span_text[: m.start()] + m.group(1) + json.dumps(value).replace(",", ", ").replace(",  ", ", ") + span_text[m.end():]


def write_race(n):
    race = RACES[n]
    look = LOOKS[race["look"]]
    line = fillet_loop(race["corners"])
    course = Course(line, race["finish"])
    gap = course.closest_gap()
    if gap < 38:
        raise SystemExit(f"Race{n}: two parts of the track come within {gap:.1f} m")
    path = ROOT / "assets" / "scenes" / f"Race{n}.json"
    text = path.read_text()
    doc = json.loads(text)

    pts = [[r2(x), 0, r2(z)] for x, z in course.line]
    (fx, fz), fh = course.place(0, 0)
    (sx, sz), sh = course.place(40, 0)
    start_area, _ = course.place(20, 0)

    new = {}
    new["terrain"] = {
        "id": "terrain", "name": "Terrain", "position": [-450.0, 0, -450.0],
        "components": [
            {"type": "TerrainCollider", "friction": 0.9, "surface": look["surface"]},
            {"type": "MeshRenderer", "material": look["ground"], "castShadows": False},
            {"type": "TerrainGenerator", "size": [900, 900], "cellSize": 10, "seed": race["seed"],
             "hillHeight": look["hills"], "hillScale": 220,
             "plateaus": [[r2(start_area[0]), r2(start_area[1]), 80, 0]],
             **({"mountains": race["mountains"]} if race.get("mountains") else {})},
        ]}
    new["track"] = {"id": "track", "name": "Track", "components": [
        {"type": "RoadBuilder", "points": pts, "closed": True, "width": 14, "barrierHeight": 1.1,
         "material": "materials/asphalt", "barrierMaterial": "materials/barrier"},
        {"type": "GroundOverlay"}]}
    new["circuit"] = {"id": "circuit", "name": "Circuit", "components": [{"type": "WaypointCircuit", "points": pts}]}

    props = props_for(race, course)
    clearings = [[r2(x), r2(z), c] for _, x, z, _, _, c in props]
    scatter = []
    colors = {"trees": (look["trees"], look["trunks"]), "rocks": (look["rocks"], look["rocks"]),
              "buildings": look["buildings"]}
    for k, (kind, count) in enumerate(race["scatter"]):
        a, b = colors[kind]
        item = {"type": "Scatter", "kind": kind, "area": [0, 0, 860, 860], "count": count,
                "seed": race["seed"] + 50 * k, "roadMargin": 8 if kind != "buildings" else 16,
                "colorA": a, "colorB": b, "clearings": clearings}
        if kind == "buildings":
            item["spacing"] = 30
        scatter.append({"id": kind, "name": kind.capitalize(), "components": [item]})
    new["scenery"] = {"id": "scenery", "name": "HighSettingsObjects", "children": scatter}
    # The props never move: merged by material in 150 m squares, so a bend out of view costs no draw.
    new["raceProps"] = {"id": "raceProps", "name": "RaceProps",
                        "comment": race["title"] + ": stands, flags, banners, tyre walls and the look's own dressing.",
                        "components": [{"type": "StaticBatch", "tile": 150}], "children": []}
    for i, (prefab, x, z, yaw, overrides, _) in enumerate(props):
        o = {"id": f"prop{i + 1}", "prefab": prefab, "position": [r2(x), 0, r2(z)], "rotation": [0, yaw, 0]}
        if overrides:
            o["overrides"] = overrides
        new["raceProps"]["children"].append(o)

    # Placed objects keep their text; only their position and heading change.
    moves = {
        "finishLine": ([r2(fx), 2, r2(fz)], fh), "startLine": ([r2(sx), 2, r2(sz)], sh),
        "finishBanner": ([r2(fx), 0, r2(fz)], fh), "startBanner": ([r2(sx), 0, r2(sz)], sh),
    }
    (p1, _), h1 = course.place(19, LANE), course.place(19, LANE)[1]
    (p2, _), h2 = course.place(19, -LANE), course.place(19, -LANE)[1]
    moves["piedica"] = ([r2(course.place(19, LANE)[0][0]), 0.7, r2(course.place(19, LANE)[0][1])], h1)
    moves["piedica2"] = ([r2(course.place(19, -LANE)[0][0]), 0.7, r2(course.place(19, -LANE)[0][1])], h2)
    (ox, oz), oh = course.place(14, -LANE)
    (tx, tz), th = course.place(14, LANE)
    moves["opponent"] = ([r2(ox), 1.0, r2(oz)], oh)
    for t in range(1, 18):
        moves[f"truck{t}"] = ([r2(tx), 1.0, r2(tz)], th)

    pieces = []
    last = 0
    found = set()
    for oid, a, b in spans(text):
        pieces.append(text[last:a])
        body = text[a:b]
        if oid in new:
            body = dumps(new[oid])
            found.add(oid)
        elif oid in moves:
            pos, yaw = moves[oid]
            body = set_key(body, "position", pos)
            body = set_key(body, "rotation", [0, r2(yaw), 0])
            found.add(oid)
        pieces.append(body)
        if oid == "scenery" and "raceProps" not in [s[0] for s in spans(text)]:
            pieces.append(",\n    " + dumps(new["raceProps"]))
            found.add("raceProps")
        last = b
    pieces.append(text[last:])
    missing = (set(new) | set(moves)) - found
    if missing:
        raise SystemExit(f"Race{n}: no objects {sorted(missing)}")
    text = "".join(pieces)
    # The render section and the comment.
    text = re.sub(r'"comment": "[^"]*"', lambda m: '"comment": ' + json.dumps(race["comment"]), text, count=1)
    r = json.JSONDecoder()
    i = text.index('"render"')
    j = text.index("{", i)
    _, end = r.raw_decode(text, j)
    text = text[:j] + dumps(look["render"], 2) + text[end:]
    json.loads(text)  # still one document
    path.write_text(text)
    print(f"Race{n} {race['title']}: {course.length:.0f} m, closest parts {gap:.0f} m apart, {len(props)} props")


if __name__ == "__main__":
    for n in [int(a) for a in sys.argv[1:]] or range(1, 9):
        write_race(n)
