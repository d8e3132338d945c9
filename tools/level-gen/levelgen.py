"""Shapes and file writers for the chase levels.

A level is a graph drawn on the board: nodes at template positions, edges drawn as roads, and the roles of the
nodes (exits, grass, bins) and of the figures (police, thief, girl). This module builds the shapes (rings,
ladders, grids, stars, bridges...), fits them into the board area of a 720 x 1334 portrait screen, and writes the
two files the game reads: the level template (*.prefab.json) and its graph (*.asset.json, a LevelData).
"""

import json
import math
import os

# The manager scales a level by 1.5, so one template unit is 150 design pixels. The screen is 4.8 x 8.9 units of
# template; the in-game page's bars take the top and the bottom, and a figure stands up to 0.8 above its node.
BOX = (-1.8, -2.3, 1.8, 2.1)  # x0, y0, x1, y1 for node centres
MAX_SPACING = 1.3
NODE_TOUCH = 0.4
POLICE_TOUCH = 0.36  # raised by POLICE_TOUCH_RISE: the body, clear of the node above
POLICE_TOUCH_RISE = 0.2
ROAD = [0.86, 0.72, 0.5, 1]


class Shape:
    """Nodes by a name of the designer's choosing, their abstract positions, and undirected edges."""

    def __init__(self):
        self.pos = {}
        self.edges = []

    def node(self, name, x, y):
        self.pos[name] = (float(x), float(y))
        return name

    def edge(self, a, b):
        if a == b or (a, b) in self.edges or (b, a) in self.edges:
            return
        self.edges.append((a, b))

    def neighbours(self, n):
        out = []
        for a, b in self.edges:
            if a == n:
                out.append(b)
            elif b == n:
                out.append(a)
        return out

    def degree(self, n):
        return len(self.neighbours(n))

    def remove(self, n):
        del self.pos[n]
        self.edges = [(a, b) for a, b in self.edges if a != n and b != n]


# [SECTION] shapes -------------------------------------------------------------------------------------------


def path(n, horizontal=False):
    s = Shape()
    for i in range(n):
        s.node(i, i if horizontal else 0, 0 if horizontal else -i)
    for i in range(n - 1):
        s.edge(i, i + 1)
    return s


def grid(cols, rows, diagonals=False):
    s = Shape()
    for r in range(rows):
        for c in range(cols):
            s.node((c, r), c, -r)
    for r in range(rows):
        for c in range(cols):
            if c + 1 < cols:
                s.edge((c, r), (c + 1, r))
            if r + 1 < rows:
                s.edge((c, r), (c, r + 1))
            if diagonals and c + 1 < cols and r + 1 < rows and (c + r) % 2 == 0:
                s.edge((c, r), (c + 1, r + 1))
            if diagonals and c > 0 and r + 1 < rows and (c + r) % 2 == 0:
                s.edge((c, r), (c - 1, r + 1))
    return s


def ladder(rungs, vertical=True):
    s = grid(2, rungs) if vertical else grid(rungs, 2)
    return s


def ring(n, radius=1.0, start=90.0, name="r"):
    s = Shape()
    for i in range(n):
        a = math.radians(start + 360.0 * i / n)
        s.node((name, i), radius * math.cos(a), radius * math.sin(a))
    for i in range(n):
        s.edge((name, i), (name, (i + 1) % n))
    return s


def wheel(n, radius=1.0, start=90.0):
    s = ring(n, radius, start)
    s.node("hub", 0, 0)
    for i in range(n):
        s.edge("hub", ("r", i))
    return s


def star(arms, length, start=90.0):
    """A hub with `arms` straight arms of `length` nodes each."""
    s = Shape()
    s.node("hub", 0, 0)
    for a in range(arms):
        ang = math.radians(start + 360.0 * a / arms)
        prev = "hub"
        for k in range(1, length + 1):
            n = s.node(("arm", a, k), k * math.cos(ang), k * math.sin(ang))
            s.edge(prev, n)
            prev = n
    return s


def merge(*shapes, offsets=None):
    """Several shapes side by side (each offset by its (dx, dy)), names prefixed by the shape's number."""
    out = Shape()
    for i, sh in enumerate(shapes):
        dx, dy = offsets[i] if offsets else (0, 0)
        for n, (x, y) in sh.pos.items():
            out.node((i, n), x + dx, y + dy)
        for a, b in sh.edges:
            out.edge((i, a), (i, b))
    return out


def double_ring(n, inner=0.55, outer=1.1, spokes_every=1):
    s = Shape()
    for i in range(n):
        a = math.radians(90 + 360.0 * i / n)
        s.node(("in", i), inner * math.cos(a), inner * math.sin(a))
        s.node(("out", i), outer * math.cos(a), outer * math.sin(a))
    for i in range(n):
        s.edge(("in", i), ("in", (i + 1) % n))
        s.edge(("out", i), ("out", (i + 1) % n))
        if i % spokes_every == 0:
            s.edge(("in", i), ("out", i))
    return s


# [SECTION] layout ------------------------------------------------------------------------------------------


def fit(shape):
    """Scales and centres the abstract positions into BOX; returns {name: (x, y)} in template units."""
    xs = [p[0] for p in shape.pos.values()]
    ys = [p[1] for p in shape.pos.values()]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    bw, bh = BOX[2] - BOX[0], BOX[3] - BOX[1]
    k = MAX_SPACING * 2
    if w > 0:
        k = min(k, bw / w)
    if h > 0:
        k = min(k, bh / h)
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    bx, by = (BOX[0] + BOX[2]) / 2, (BOX[1] + BOX[3]) / 2
    return {n: (round(bx + (x - cx) * k, 3), round(by + (y - cy) * k, 3)) for n, (x, y) in shape.pos.items()}


def min_distance(points):
    ps = list(points.values())
    best = 1e9
    for i in range(len(ps)):
        for j in range(i + 1, len(ps)):
            best = min(best, math.dist(ps[i], ps[j]))
    return best


# [SECTION] levels ------------------------------------------------------------------------------------------


class Level:
    """A shape with roles. Exits become nodes 0 .. k-1; the rest follow in reading order (top to bottom, left to
    right), so the numbers are stable and easy to find on screen."""

    def __init__(self, shape, exits, police, thief, girl=None, grass=(), bins=(), note=""):
        self.shape = shape
        self.exits = list(exits)
        self.police = list(police)
        self.thief = thief
        self.girl = girl
        self.grass = list(grass)
        self.bins = list(bins)
        self.note = note

    def numbering(self, points):
        rest = [n for n in self.shape.pos if n not in self.exits]
        rest.sort(key=lambda n: (-round(points[n][1], 2), round(points[n][0], 2)))
        exits = sorted(self.exits, key=lambda n: (-round(points[n][1], 2), round(points[n][0], 2)))
        order = exits + rest
        return {n: i for i, n in enumerate(order)}

    def build(self):
        points = fit(self.shape)
        num = self.numbering(points)
        count = len(num)
        links = [[] for _ in range(count)]
        for a, b in self.shape.edges:
            links[num[a]].append(num[b])
            links[num[b]].append(num[a])
        for l in links:
            l.sort()
        at = {num[n]: points[n] for n in num}
        return {
            "count": count,
            "exits": len(self.exits),
            "links": links,
            "at": at,
            "edges": sorted((min(num[a], num[b]), max(num[a], num[b])) for a, b in self.shape.edges),
            "police": [num[p] for p in self.police],
            "thief": num[self.thief],
            "girl": num[self.girl] if self.girl is not None else None,
            "grass": sorted(num[g] for g in self.grass),
            "bins": sorted(num[b] for b in self.bins),
        }


def graph_json(built):
    return {
        "type": "LevelData",
        "numberNodeCanExit": built["exits"],
        "noteData": [{"listNoteConnect": l} for l in built["links"]],
    }


def _xy(p):
    return [p[0], p[1]]


def template_json(name, built):
    at = built["at"]
    roads = []
    for a, b in built["edges"]:
        roads.append({
            "name": "%d-%d" % (a, b),
            "components": [{
                "type": "platform.LineRenderer",
                "positions": [_xy(at[a]), _xy(at[b])],
                "useWorldSpace": False,
                "startColor": ROAD,
                "endColor": ROAD,
                "startWidth": 0.2,
                "endWidth": 0.2,
                "sortingOrder": 1,
            }],
        })
    nodes = []
    for i in range(built["count"]):
        circle = {"name": "Circle", "components": []}
        comps = []
        if i in built["bins"]:
            # The board gives a bin node its touch area and draws the bin's own highlight in the circle.
            comps = [{"type": "platform.MeshRenderer"},
                     {"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/NodeBin", "sortingOrder": 2}]
        elif i in built["grass"]:
            comps = [{"type": "platform.MeshRenderer"},
                     {"type": "platform.CircleCollider2D", "radius": NODE_TOUCH},
                     {"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/NodeGrass", "sortingOrder": 2}]
            circle["components"] = [{"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Highlight",
                                     "sortingOrder": 4}]
        else:
            sprite = "Sprites/Chase/Exit" if i < built["exits"] else "Sprites/Chase/Node"
            comps = [{"type": "platform.SpriteRenderer", "sprite": sprite, "sortingOrder": 2},
                     {"type": "platform.CircleCollider2D", "radius": NODE_TOUCH}]
            circle["components"] = [{"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Highlight",
                                     "sortingOrder": 4}]
        nodes.append({"name": str(i), "position": _xy(at[i]), "components": comps, "children": [circle]})

    def figures(group, indices, touch):
        kids = []
        for i in indices:
            f = {"name": str(i), "position": _xy(at[i])}
            if touch:
                f["components"] = [{"type": "platform.CircleCollider2D", "radius": POLICE_TOUCH,
                                    "offset": [0, POLICE_TOUCH_RISE]}]
            kids.append(f)
        return {"name": group, "children": kids}

    children = [
        {"name": "Ground", "position": [0, -0.1],
         "components": [{"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Ground", "sortingOrder": -10}]},
        {"name": "Roads", "children": roads},
        {"name": "Level", "children": nodes},
        figures("Police", built["police"], True),
        figures("Thief", [built["thief"]], False),
    ]
    if built["girl"] is not None:
        children.append(figures("Girl", [built["girl"]], False))
    return {"name": name, "children": children}


def write_json(path, data, compact_lists=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1)
    if compact_lists:
        # Short number lists on one line, so the files read like tables.
        import re
        text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]",
                      text)
    with open(path, "w") as f:
        f.write(text + "\n")


def write_level(root, template_folder, template_name, graph_folder, graph_name, level):
    built = level.build()
    write_json(os.path.join(root, template_folder, template_name + ".prefab.json"), template_json(template_name, built))
    write_json(os.path.join(root, graph_folder, graph_name + ".asset.json"), graph_json(built))
    return built
