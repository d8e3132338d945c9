#!/usr/bin/env python3
"""Draws the line game's figures, destinations, hazards and board as vector assets (run by hand; the files are
committed).

    tools/line-gen/art.py [--assets assets]

Writes Sprites/Line/*.sprite.json, Figures/LineMale, LineFemale and LineFight.skeleton.json (skins "01" .. "08",
one theme each) and the pooled art templates Prefabs/Game/Zel_*.prefab.json. Figures face left and stand with
their feet at the origin; the pooled art scales them by 0.5, which leaves a figure about 1.8 units tall.

Sizes: 1 unit = 100 sprite pixels. Sprites that level templates scale (Wall, Door) are 1 x 1 unit blocks; every
other sprite is drawn at the size it has on the board.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "level-gen"))

import art as chase  # noqa: E402  (the chase generator: shape helpers, bones, faces)
import levelgen as lg  # noqa: E402

from art import INK, circle, ellipse, line, part, poly, rect, rgb, sprite  # noqa: E402

SKINS = 8
WHITE = [1, 1, 1, 1]
CLEAR = [0, 0, 0, 0]
MALE_BLUE = rgb("#3d7be0")
FEMALE_PINK = rgb("#ec5f9b")
# The chase figures stand about 270 px tall; the line figures are that rig scaled up to 360 px.
FIGURE_SCALE = 1.34


def shade(c, k):
    """Darker (k < 1) or lighter (k > 1, towards white) copy of a colour."""
    if k <= 1:
        return [round(v * k, 3) for v in c[:3]] + [c[3]]
    t = k - 1
    return [round(v + (1 - v) * t, 3) for v in c[:3]] + [c[3]]


def alpha(c, a):
    return c[:3] + [a]


def ring(cx, cy, r, color, w):
    return circle(cx, cy, r, CLEAR, color, w)


def clip_x(points, x0, x1):
    """A convex polygon cut to the columns x0..x1."""
    def cut(pts, keep, at):
        out = []
        for i, p in enumerate(pts):
            q = pts[(i + 1) % len(pts)]
            if keep(p):
                out.append(p)
            if keep(p) != keep(q):
                t = (at - p[0]) / (q[0] - p[0])
                out.append([at, round(p[1] + (q[1] - p[1]) * t, 2)])
        return out
    pts = cut(points, lambda p: p[0] >= x0, x0)
    return cut(pts, lambda p: p[0] <= x1, x1) if pts else pts


def scaled(spr, k):
    """A sprite drawn k times larger: every coordinate, radius and line width scaled."""
    def sc(v):
        return [round(c * k, 2) for c in v] if isinstance(v, (list, tuple)) else round(v * k, 2)
    out = dict(spr, size=sc(spr["size"]), shapes=[])
    for s in spr["shapes"]:
        s = dict(s)
        for key in ("center", "position", "size"):
            if key in s:
                s[key] = sc(s[key])
        for key in ("radius", "width", "outlineWidth", "cornerRadius", "fontSize"):
            if key in s:
                s[key] = sc(s[key])
        if "points" in s:
            s["points"] = [sc(p) for p in s["points"]]
        out["shapes"].append(s)
    return out


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + 180 * i / n)
        pts.append([round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)])
    return pts


# [SECTION] gender signs ---------------------------------------------------------------------------------------


def male_sign(cx, cy, r, color, w):
    """A ring with an arrow out to the upper right (sprite pixels, y down)."""
    d = r / math.sqrt(2)
    tip = [cx + d + r * 0.95, cy - d - r * 0.95]
    head = r * 0.62
    return [
        ring(cx, cy, r, color, w),
        line([[cx + d * 0.9, cy - d * 0.9], [tip[0] - w * 0.3, tip[1] + w * 0.3]], w, color),
        poly([tip, [tip[0] - head, tip[1] + w * 0.2], [tip[0] - w * 0.2, tip[1] + head]], color),
    ]


def female_sign(cx, cy, r, color, w):
    """A ring with a cross below."""
    return [
        ring(cx, cy, r, color, w),
        line([[cx, cy + r], [cx, cy + r * 2.1]], w, color),
        line([[cx - r * 0.6, cy + r * 1.55], [cx + r * 0.6, cy + r * 1.55]], w, color),
    ]


def badge(cx, cy, r, kind):
    """A white disc with the blue male or pink female sign, as destinations carry it."""
    color = MALE_BLUE if kind == "male" else FEMALE_PINK
    shapes = [circle(cx, cy + 2, r, [0, 0, 0, 0.18]), circle(cx, cy, r, WHITE, shade(color, 0.7), 3)]
    if kind == "male":
        shapes += male_sign(cx - r * 0.16, cy + r * 0.16, r * 0.36, color, max(3, r * 0.16))
    else:
        shapes += female_sign(cx, cy - r * 0.3, r * 0.34, color, max(3, r * 0.16))
    return shapes


# [SECTION] board, walls, markers --------------------------------------------------------------------------------


def board():
    # A calm sage floor with faint tiles and a soft rim: mid-light, so both the strong start and the pale end of
    # every blue and pink line stand out against it.
    w, h = 720, 1334
    base = rgb("#d9e3cc")
    tile = rgb("#d3ddc5")
    shapes = [rect(0, 0, w, h, 0, base)]
    size = 90
    for j in range(h // size + 1):
        for i in range(w // size + 1):
            if (i + j) % 2 == 0:
                shapes.append(rect(i * size, j * size, size, size, 0, tile))
    edge = rgb("#c8d4b9")
    shapes += [rect(0, 0, w, 18, 0, edge), rect(0, h - 18, w, 18, 0, edge),
               rect(0, 0, 18, h, 0, edge), rect(w - 18, 0, 18, h, 0, edge)]
    return sprite(w, h, shapes)


def wall():
    # A 1 x 1 block that templates stretch to any length: one flat colour, since any edge or band would smear.
    return sprite(100, 100, [rect(0, 0, 100, 100, 0, rgb("#5b6478"))])


def door():
    # A closed barrier across a gap (1 x 1, stretched): amber with dark stripes, a danger to walk into.
    shapes = [rect(0, 0, 100, 100, 0, rgb("#f2a93b"))]
    for i in range(-1, 5):
        x = i * 25
        shapes.append(poly([[x, 100], [x + 12, 100], [x + 37, 0], [x + 25, 0]], rgb("#3a3340")))
    for s in shapes[1:]:
        s["points"] = clip_x(s["points"], 0, 100)
    shapes += [rect(0, 0, 100, 10, 0, rgb("#b86a12")), rect(0, 90, 100, 10, 0, rgb("#b86a12"))]
    return sprite(100, 100, [s for s in shapes if s["type"] != "polygon" or len(s["points"]) >= 3])


def dest_marker(kind):
    """The placeholder a level template puts on a destination (1.2 x 1.6): a dashed frame with the sign."""
    w, h = 120, 160
    if kind == "male":
        color, fill = MALE_BLUE, rgb("#dce8fb")
    elif kind == "female":
        color, fill = FEMALE_PINK, rgb("#fbe0ec")
    else:
        color, fill = rgb("#8a5cd6"), rgb("#ece3fa")
    shapes = [rect(4, 4, w - 8, h - 8, 18, fill, color, 5)]
    if kind == "male":
        shapes += badge(60, 80, 34, "male")
    elif kind == "female":
        shapes += badge(60, 80, 34, "female")
    else:
        shapes += badge(60, 52, 26, "male") + badge(60, 112, 26, "female")
    return sprite(w, h, shapes)


# [SECTION] hazards ------------------------------------------------------------------------------------------------


def trap_frames():
    """Trap0: armed spike plate; Trap1..Trap3: the spikes shoot up, snap with a flash, and stay out (the last frame
    is what a sprung trap keeps showing)."""
    w = h = 110
    plate = [rect(6, 12, 98, 90, 18, [0, 0, 0, 0.18]), rect(4, 6, 102, 92, 18, rgb("#8d8f99"), rgb("#4c4e58"), 4),
             rect(14, 16, 82, 72, 12, rgb("#6d707b"))]
    holes = [(30, 36), (55, 36), (80, 36), (30, 66), (55, 66), (80, 66)]
    frames = []
    # armed: holes with the tips just showing, a red warning rim
    f0 = list(plate) + [rect(4, 6, 102, 92, 18, CLEAR, rgb("#d9443a"), 4)]
    for x, y in holes:
        f0 += [circle(x, y, 9, rgb("#3a3c45")), poly([[x - 5, y + 3], [x, y - 5], [x + 5, y + 3]], rgb("#d5d8e0"))]
    frames.append(f0)
    for k, height in ((1, 18), (2, 36), (3, 32)):
        f = list(plate) + [rect(4, 6, 102, 92, 18, CLEAR, rgb("#d9443a"), 4)]
        if k == 2:
            f = [circle(55, 52, 54, [1, 0.9, 0.4, 0.35])] + f
        for x, y in holes:
            f.append(circle(x, y, 9, rgb("#3a3c45")))
            f.append(poly([[x - 9, y + 5], [x, y + 5 - height], [x + 9, y + 5]], rgb("#e9ecf2")))
            f.append(line([[x, y + 5], [x, y + 5 - height]], 2, rgb("#a9adb8")))
        if k == 2:
            for a in range(0, 360, 45):
                r = math.radians(a)
                f.append(line([[55 + 44 * math.cos(r), 52 + 44 * math.sin(r)],
                               [55 + 54 * math.cos(r), 52 + 54 * math.sin(r)]], 4, rgb("#ffb020")))
        frames.append(f)
    return {"Trap%d" % i: sprite(w, h, f) for i, f in enumerate(frames)}


def monster():
    # A purple horned blob with one big eye and teeth, about 1.9 units across (drawn small, then scaled).
    w, h = 96, 96
    body = rgb("#7b4fd1")
    dark = rgb("#4b2a8f")
    fur = [poly(star_points(48, 52, 42, 34, 14, -90), body)]
    return scaled(sprite(w, h, [
        poly(ellipse(48, 90, 34, 6), [0, 0, 0, 0.22]),
        poly([[22, 26], [14, 4], [32, 18]], rgb("#f2e6c9")), poly([[74, 26], [82, 4], [64, 18]], rgb("#f2e6c9")),
    ] + fur + [
        circle(48, 52, 34, body, dark, 3),
        circle(36, 74, 7, shade(body, 1.25)), circle(64, 30, 6, shade(body, 1.25)),
        circle(48, 44, 17, WHITE, dark, 3), circle(45, 46, 9, rgb("#d7263d")), circle(45, 46, 4, INK),
        circle(42, 42, 3, WHITE),
        line([[32, 28], [48, 24], [64, 28]], 4, dark),
        rect(28, 64, 40, 14, 6, rgb("#3a1a55")),
        poly([[31, 64], [36, 72], [41, 64]], WHITE), poly([[45, 64], [50, 72], [55, 64]], WHITE),
        poly([[59, 64], [64, 72], [67, 64]], WHITE),
        poly([[10, 56], [2, 44], [16, 48]], body), poly([[86, 56], [94, 44], [80, 48]], body),
    ], pivot=(0.5, 0.55)), 2)


def car():
    # Side view, driving to the right (a level moves it with its offset), about 1.7 x 0.95 units.
    w, h = 170, 96
    red, dark = rgb("#e2473b"), rgb("#9c2a22")
    glass = rgb("#bfe6ff")
    return sprite(w, h, [
        poly(ellipse(85, 88, 74, 7), [0, 0, 0, 0.2]),
        rect(8, 38, 154, 36, 16, red, dark, 4),
        poly([[40, 40], [58, 10], [116, 10], [140, 40]], red),
        line([[40, 40], [58, 10], [116, 10], [140, 40]], 4, dark),
        poly([[52, 38], [64, 17], [86, 17], [86, 38]], glass), poly([[92, 38], [92, 17], [112, 17], [128, 38]], glass),
        rect(86, 17, 6, 21, 0, red),
        rect(150, 46, 12, 10, 4, rgb("#ffe98a")), rect(8, 48, 10, 9, 3, rgb("#ff9a8a")),
        line([[30, 60], [140, 60]], 3, dark),
        circle(44, 76, 17, rgb("#2c2c34")), circle(44, 76, 8, rgb("#c9ccd4")),
        circle(128, 76, 17, rgb("#2c2c34")), circle(128, 76, 8, rgb("#c9ccd4")),
    ])


def bee():
    # About 0.9 units, facing left, with a stinger and blurred wings (drawn on an 80 x 68 grid, then scaled).
    w, h = 80, 68
    yellow, black = rgb("#ffcc33"), rgb("#2a2530")
    return scaled(sprite(w, h, [
        poly(ellipse(44, 64, 22, 4), [0, 0, 0, 0.15]),
        poly(ellipse(36, 16, 14, 12), [0.85, 0.95, 1, 0.75]), poly(ellipse(54, 14, 12, 11), [0.85, 0.95, 1, 0.75]),
        poly([[72, 36], [79, 40], [72, 44]], black),
        poly(ellipse(46, 40, 27, 20), yellow),
        rect(38, 21, 8, 38, 3, black), rect(54, 23, 8, 34, 3, black),
        poly(ellipse(46, 40, 27, 20), CLEAR) | {"outline": black, "outlineWidth": 3},
        circle(20, 38, 14, black), circle(15, 35, 4, WHITE), circle(14, 35, 2, black),
        line([[16, 26], [10, 14]], 2.5, black), circle(10, 13, 3, black),
    ]), 1.15)


def switch(pressed):
    # A floor button: red and raised while armed, pushed down and green when a figure stepped on it.
    w, h = 84, 84
    base = [circle(42, 46, 38, [0, 0, 0, 0.18]), circle(42, 42, 38, rgb("#a8acb8"), rgb("#5a5e6a"), 4),
            circle(42, 42, 28, rgb("#7b7f8c"))]
    if pressed:
        return sprite(w, h, base + [circle(42, 44, 22, rgb("#2f9e5b"), rgb("#1c6b3b"), 3),
                                    line([[32, 44], [40, 52], [54, 36]], 5, WHITE)])
    return sprite(w, h, base + [circle(42, 44, 24, rgb("#9c2a22")), circle(42, 38, 24, rgb("#e5483a"),
                                                                             rgb("#9c2a22"), 3),
                                circle(35, 31, 7, rgb("#ff9a8a"))])


def peg():
    # A round post a rope winds around: radius 0.5.
    return sprite(100, 100, [
        circle(50, 54, 46, [0, 0, 0, 0.18]),
        circle(50, 50, 46, rgb("#a0723f"), rgb("#5e3f1c"), 4),
        circle(50, 50, 34, rgb("#c08a4f")), ring(50, 50, 24, rgb("#a0723f"), 3), ring(50, 50, 12, rgb("#a0723f"), 3),
        circle(50, 50, 4, rgb("#5e3f1c")),
    ])


def anchor():
    # The fixed end of a rope: a steel ring on a bolt plate.
    return sprite(56, 56, [
        circle(28, 31, 24, [0, 0, 0, 0.18]),
        rect(8, 8, 40, 40, 10, rgb("#7a808e"), rgb("#454a55"), 3),
        circle(14, 14, 3, rgb("#454a55")), circle(42, 14, 3, rgb("#454a55")),
        circle(14, 42, 3, rgb("#454a55")), circle(42, 42, 3, rgb("#454a55")),
        ring(28, 28, 12, rgb("#d9dde6"), 6), ring(28, 28, 12, rgb("#454a55"), 1.5),
    ])


def hint_pointer():
    # A pointing hand, the tip of the index finger on the pivot (the point the hint traces).
    skin, dark = rgb("#ffe0bd"), rgb("#8a5a3c")
    w, h = 92, 120
    return sprite(w, h, [
        rect(28, 4, 22, 66, 11, [0, 0, 0, 0.15]),
        rect(22, 0, 22, 64, 11, skin, dark, 4),
        rect(42, 40, 18, 40, 9, skin, dark, 4), rect(56, 46, 18, 38, 9, skin, dark, 4),
        rect(68, 54, 16, 34, 8, skin, dark, 4),
        rect(20, 56, 66, 56, 24, skin, dark, 4),
        poly([[20, 76], [6, 62], [10, 54], [28, 66]], skin), line([[22, 78], [8, 62], [12, 54], [28, 64]], 4, dark),
        rect(26, 58, 14, 6, 3, skin),
        rect(30, 6, 8, 10, 4, rgb("#fff3e6")),
    ], pivot=(33 / w, 2 / h))


# [SECTION] destinations -----------------------------------------------------------------------------------------
# A destination object is 1.2 x 1.6 with its centre on the object; the figure ends 0.2 right of it and 0.8 below,
# so every house and cave stands on a ground line at y = 0.8 below its centre with its doorway there.

DW, DH = 180, 200
GROUND = 180  # pixel row of the ground line
DOOR_X = 110  # pixel column of the doorway
# Drawn on a 180 x 200 grid and shipped 1.1 times larger: a destination 2.6 off the middle still stays on the board.
DEST_SCALE = 1.1


def destination(w, h, shapes, ground=GROUND, door=DOOR_X, k=DEST_SCALE):
    """A destination sprite, scaled by k, its pivot 0.8 above the ground line and 0.2 left of the doorway."""
    spr = scaled(sprite(w, h, shapes), k)
    spr["pivot"] = [round((door * k - 20) / spr["size"][0], 4), round((ground * k - 80) / spr["size"][1], 4)]
    return spr

THEMES = ["Classic", "Pirate", "Cowboy", "Space", "Castle", "Winter", "Jungle", "Wizard"]


def ground_shadow(w=150):
    return poly(ellipse(DW / 2, GROUND, w / 2, 10), [0, 0, 0, 0.16])


def doorway(fill, frame, top=118, width=46):
    x0 = DOOR_X - width / 2
    return [rect(x0 - 5, top - 5, width + 10, GROUND - top + 5, 14, frame),
            rect(x0, top, width, GROUND - top, 12, fill),
            circle(x0 + width - 9, (top + GROUND) / 2 + 6, 3.5, rgb("#f5d26b"))]


def house(theme):
    """The male destination of a theme: a blue-ish building with the male sign."""
    b = rgb("#5b8fe0")
    wall_c, roof, trim = b, rgb("#2f5fae"), rgb("#dbe8ff")
    s = [ground_shadow()]
    sign = (48, 84)
    if theme == "Classic":
        s += [rect(124, 34, 18, 50, 2, rgb("#8f4a3a"), shade(rgb("#8f4a3a"), 0.7), 3),
              rect(28, 86, 126, 94, 6, wall_c, roof, 4), poly([[18, 92], [91, 30], [164, 92]], roof)]
        s += doorway(rgb("#7a4b2c"), roof)
        sign = (52, 126)
    elif theme == "Pirate":
        s += [line([[120, 96], [120, 10]], 6, rgb("#6b4a2a")),
              poly([[124, 16], [170, 36], [124, 58]], rgb("#2a2a33")), circle(140, 37, 7, WHITE),
              poly([[14, 110], [166, 110], [150, 180], [30, 180]], rgb("#8a5a32")),
              line([[22, 130], [158, 130]], 3, rgb("#5e3c1e")), line([[28, 155], [152, 155]], 3, rgb("#5e3c1e")),
              rect(30, 70, 120, 44, 6, wall_c, roof, 4), circle(140, 92, 7, trim, roof, 3)]
        s += doorway(rgb("#3f2a18"), roof, top=122, width=40)
        sign = (54, 92)
    elif theme == "Cowboy":
        s += [rect(24, 60, 134, 120, 4, wall_c, roof, 4), poly([[24, 60], [40, 30], [142, 30], [158, 60]], roof),
              rect(44, 38, 94, 18, 4, trim), rect(20, 104, 142, 10, 2, rgb("#8a5a32")),
              line([[32, 114], [32, 180]], 5, rgb("#8a5a32")), line([[150, 114], [150, 180]], 5, rgb("#8a5a32")),
              rect(40, 126, 30, 26, 3, trim, roof, 3)]
        s += doorway(rgb("#7a4b2c"), roof, top=124, width=44)
        s += [line([[DOOR_X, 124], [DOOR_X, 152]], 3, rgb("#4f2f18"))]
        sign = (50, 82)
    elif theme == "Space":
        s += [line([[90, 50], [90, 14]], 4, rgb("#9aa6bd")), circle(90, 12, 7, rgb("#ff5a5a")),
              poly(ellipse(90, 180, 78, 130, 40, 180, 360, False), wall_c),
              line(ellipse(90, 180, 78, 130, 40, 180, 360, False), 4, roof),
              poly(ellipse(90, 180, 78, 40, 30, 180, 360, False), shade(wall_c, 0.85)),
              rect(4, 172, 172, 10, 5, rgb("#9aa6bd")),
              circle(70, 84, 12, rgb("#bfe6ff"), roof, 4), circle(66, 80, 3.5, WHITE)]
        s += doorway(rgb("#263a66"), roof, top=124, width=44)
        sign = (44, 136)
    elif theme == "Castle":
        s += [rect(34, 50, 114, 130, 2, wall_c, roof, 4)]
        for i in range(5):
            s.append(rect(34 + i * 24, 32, 18, 22, 2, wall_c, roof, 4))
        s += [line([[91, 32], [91, 4]], 3, rgb("#6b4a2a")), poly([[93, 4], [122, 12], [93, 20]], rgb("#f2c230")),
              rect(46, 120, 16, 26, 8, rgb("#263a66"))]
        s += doorway(rgb("#5a3a22"), roof, top=116, width=50)
        s += [line([[DOOR_X - 12, 116], [DOOR_X - 12, 180]], 2, rgb("#3b2414")),
              line([[DOOR_X + 12, 116], [DOOR_X + 12, 180]], 2, rgb("#3b2414"))]
        sign = (60, 84)
    elif theme == "Winter":
        ice = rgb("#cfe2ff")
        s += [poly(ellipse(90, 180, 82, 110, 40, 180, 360, False), ice),
              line(ellipse(90, 180, 82, 110, 40, 180, 360, False), 4, roof)]
        for y in (110, 140):
            s.append(line([[14 + (180 - y) * 0.1, y], [166 - (180 - y) * 0.1, y]], 3, shade(ice, 0.8)))
        for x in (50, 90, 130):
            s.append(line([[x, 90], [x, 110]], 3, shade(ice, 0.8)))
        s += [poly(ellipse(DOOR_X, 180, 30, 46, 20, 180, 360, False), rgb("#2f5fae")),
              poly(ellipse(DOOR_X, 180, 22, 38, 20, 180, 360, False), rgb("#1a2f5a")),
              circle(40, 170, 10, WHITE), circle(150, 176, 8, WHITE)]
        sign = (62, 110)
    elif theme == "Jungle":
        s += [line([[40, 140], [40, 180]], 7, rgb("#6b4a2a")), line([[142, 140], [142, 180]], 7, rgb("#6b4a2a")),
              rect(26, 84, 130, 60, 4, wall_c, roof, 4)]
        for i in range(6):
            s.append(line([[34 + i * 22, 90], [34 + i * 22, 140]], 3, shade(wall_c, 0.8)))
        s += [poly([[12, 92], [91, 26], [170, 92]], rgb("#d2a44a")), line([[12, 92], [91, 26], [170, 92]], 4,
                                                                          rgb("#8a6422")),
              line([[40, 72], [70, 48]], 3, rgb("#8a6422")), line([[142, 72], [112, 48]], 3, rgb("#8a6422")),
              poly([[150, 180], [160, 140], [172, 180]], rgb("#4caf50")), poly([[4, 180], [14, 146], [26, 180]],
                                                                          rgb("#4caf50"))]
        s += [rect(DOOR_X - 22, 100, 44, 44, 6, rgb("#3f2a18"), roof, 4),
              line([[DOOR_X - 14, 144], [DOOR_X - 14, 180]], 3, rgb("#6b4a2a")),
              line([[DOOR_X + 14, 144], [DOOR_X + 14, 180]], 3, rgb("#6b4a2a")),
              line([[DOOR_X - 14, 156], [DOOR_X + 14, 156]], 3, rgb("#6b4a2a")),
              line([[DOOR_X - 14, 170], [DOOR_X + 14, 170]], 3, rgb("#6b4a2a"))]
        sign = (56, 114)
    else:  # Wizard
        s += [rect(40, 80, 100, 100, 6, wall_c, roof, 4), poly([[28, 84], [90, 0], [152, 84]], rgb("#3b3f9e")),
              line([[28, 84], [90, 0], [152, 84]], 4, rgb("#262a6e")),
              poly(star_points(80, 50, 9, 4), rgb("#ffd84d")), poly(star_points(104, 66, 6, 3), rgb("#ffd84d")),
              circle(60, 104, 11, rgb("#ffe98a"), roof, 3)]
        s += doorway(rgb("#3f2a55"), roof, top=120, width=40)
        sign = (60, 148)
    s += badge(sign[0], sign[1], 20, "male")
    return destination(DW, DH, s)


def cave(theme):
    """The female destination of a theme: a pink-ish cave with the female sign."""
    rock, dark = rgb("#e98bb4"), rgb("#a8457a")
    deep = rgb("#5a2448")
    if theme == "Winter":
        rock, dark = rgb("#f3c1dc"), rgb("#b25f8e")
    elif theme == "Space":
        rock, dark = rgb("#d98be0"), rgb("#8e3f97")
    s = [ground_shadow(166)]
    # The mound: rock lumps on a flat-footed base, around an arch.
    lumps = [(34, 120, 30), (146, 120, 30), (90, 84, 54), (52, 92, 34), (128, 92, 34)]
    if theme == "Castle":
        s += [rect(18, 56, 144, 124, 4, rock, dark, 4)]
        for i in range(6):
            s.append(rect(18 + i * 26, 38, 16, 22, 2, rock, dark, 4))
        s += [line([[40, 38], [40, 8]], 3, rgb("#6b4a2a")), poly([[42, 8], [68, 16], [42, 24]], FEMALE_PINK)]
    else:
        for x, y, r in lumps:
            s.append(circle(x, y, r + 4, dark))
        s.append(rect(0, 110, 180, 70, 14, dark))
        for x, y, r in lumps:
            s.append(circle(x, y, r, rock))
        s.append(rect(4, 112, 172, 64, 12, rock))
        for x, y, r in [(58, 72, 8), (128, 124, 6), (30, 150, 7), (150, 160, 5), (100, 52, 5)]:
            s.append(circle(x, y, r, shade(rock, 0.9)))
    # the mouth, its bottom on the ground line around the doorway column
    s += [poly(ellipse(DOOR_X, GROUND, 36, 62, 24, 180, 360, False), dark),
          poly(ellipse(DOOR_X, GROUND, 29, 55, 24, 180, 360, False), deep)]
    sign = (56, 116)
    if theme == "Classic":
        for x, c in ((18, "#ffd84d"), (162, "#ffffff"), (38, "#ff7aa8"), (146, "#ff7aa8")):
            s += [line([[x, 182], [x, 160]], 3, rgb("#4caf50")), poly(ellipse(x + 5, 172, 5, 3, 8), rgb("#4caf50")),
                  circle(x, 156, 8, rgb(c), shade(rgb(c), 0.7), 2), circle(x, 156, 3, rgb("#f28c28"))]
    elif theme == "Pirate":
        s += [line([[70, 40], [70, 4]], 4, rgb("#6b4a2a")), poly([[72, 4], [108, 14], [72, 26]], rgb("#2a2a33")),
              circle(86, 15, 5, WHITE),
              rect(126, 150, 48, 32, 5, rgb("#8a5a32"), rgb("#5e3c1e"), 3), rect(126, 160, 48, 5, 0, rgb("#f2c230")),
              circle(150, 166, 5, rgb("#f2c230")), circle(138, 146, 7, rgb("#f2c230"), rgb("#b8860b"), 2),
              circle(154, 144, 6, rgb("#f2c230"), rgb("#b8860b"), 2), circle(166, 148, 5, rgb("#f2c230"))]
    elif theme == "Cowboy":
        cactus, cdark = rgb("#4f9a4a"), rgb("#2f6b2c")
        s += [rect(150, 104, 18, 78, 9, cactus, cdark, 3), rect(136, 122, 12, 30, 6, cactus, cdark, 3),
              rect(168, 114, 10, 28, 5, cactus, cdark, 3),
              circle(26, 166, 16, CLEAR, rgb("#8a5a32"), 5), line([[10, 166], [42, 166]], 3, rgb("#8a5a32")),
              line([[26, 150], [26, 182]], 3, rgb("#8a5a32")), poly(star_points(90, 30, 10, 4), rgb("#f2c230"))]
    elif theme == "Space":
        s += [poly(star_points(24, 36, 11, 4), rgb("#ffd84d")), poly(star_points(160, 24, 8, 3), rgb("#ffffff")),
              circle(150, 64, 15, rgb("#9fd3ff"), rgb("#5a7bd0"), 3), line(ellipse(150, 64, 26, 7, 24), 3,
                                                                         rgb("#5a7bd0"), True),
              circle(60, 160, 10, shade(rock, 0.8)), circle(150, 166, 7, shade(rock, 0.8))]
    elif theme == "Castle":
        sign = (52, 110)
        s += [rect(DOOR_X - 40, 110, 6, 72, 2, rgb("#b25f8e")), rect(DOOR_X + 34, 110, 6, 72, 2, rgb("#b25f8e"))]
    elif theme == "Winter":
        for x in range(DOOR_X - 24, DOOR_X + 30, 12):
            s.append(poly([[x - 5, 124], [x, 144], [x + 5, 124]], rgb("#e8f4ff")))
        s += [poly(ellipse(90, 40, 50, 18, 20, 180, 360, False), WHITE), circle(24, 168, 12, WHITE),
              circle(158, 170, 11, WHITE), rect(0, 172, 180, 10, 5, WHITE)]
    elif theme == "Jungle":
        leaf = rgb("#3f9b4f")
        for x, y in [(70, 40), (96, 30), (122, 42), (142, 64)]:
            s += [line([[x, y], [x + 4, y + 54]], 3, rgb("#2a6e37")), poly(ellipse(x + 4, y + 58, 7, 11, 10), leaf),
                  poly(ellipse(x - 2, y + 30, 5, 8, 10), leaf)]
        s += [poly(ellipse(20, 160, 14, 24, 12), leaf), poly(ellipse(164, 160, 14, 24, 12), leaf),
              circle(34, 86, 9, rgb("#ff7aa8")), circle(34, 86, 3.5, rgb("#ffd84d"))]
    else:  # Wizard: a jack-o'-lantern and a bat by a spooky cave
        s += [circle(152, 160, 20, rgb("#f28c28"), rgb("#a8561a"), 3), rect(148, 134, 7, 10, 2, rgb("#4f7a2a")),
              poly([[140, 156], [145, 148], [150, 156]], rgb("#3a1a00")),
              poly([[154, 156], [159, 148], [164, 156]], rgb("#3a1a00")),
              poly([[140, 166], [164, 166], [158, 172], [146, 172]], rgb("#3a1a00")),
              poly([[62, 30], [74, 22], [80, 30], [86, 22], [98, 30], [86, 34], [80, 40], [74, 34]], rgb("#3a2a4a")),
              poly(star_points(30, 36, 9, 3.5), rgb("#ffd84d"))]
    s += badge(sign[0], sign[1], 20, "female")
    return destination(DW, DH, s)


def circus():
    # The shared destination: a big top striped blue and pink, with both signs on its banner.
    w, h = 220, 220
    blue, pink = rgb("#5b8fe0"), rgb("#ec7fb0")
    g = 200
    s = [poly(ellipse(110, g, 100, 10), [0, 0, 0, 0.16])]
    # walls: alternating stripes
    for i in range(8):
        x0 = 20 + i * 22.5
        s.append(rect(x0, 100, 22.5, g - 100, 0, blue if i % 2 == 0 else pink))
    s.append(rect(20, 100, 180, g - 100, 0, CLEAR, rgb("#4a3a7a"), 4))
    # roof: a cone of stripes from the pole top
    top = (110, 22)
    for i in range(8):
        x0 = 10 + i * 25
        s.append(poly([top, [x0, 104], [x0 + 25, 104]], pink if i % 2 == 0 else blue))
    s += [line([top, [10, 104], [210, 104], top], 4, rgb("#4a3a7a"), True),
          line([[110, 22], [110, 4]], 4, rgb("#6b4a2a")), poly([[112, 4], [140, 11], [112, 18]], rgb("#ffd84d"))]
    for i in range(9):
        s.append(circle(10 + i * 25, 106, 9, rgb("#ffd84d"), rgb("#b8860b"), 2))
    # entrance at the doorway column (0.2 right of the centre)
    dx = 130
    s += [poly([[dx - 30, g], [dx, 124], [dx + 30, g]], rgb("#3a1f4f")),
          line([[dx - 30, g], [dx, 124], [dx + 30, g]], 4, rgb("#ffd84d"))]
    s += badge(56, 146, 20, "male") + badge(180, 146, 16, "female")
    return destination(w, h, s, ground=g, door=dx, k=0.9)


# [SECTION] figures ------------------------------------------------------------------------------------------------
# The chase rig (bones, slot order, faces) scaled to the line game's size; each skin is a theme.

MALE_THEMES = [
    # shirt, trousers, hat colour, accent, skin tone
    ("#3f7fe0", "#2b3a5c", "#6b3e26", "#ffd84d", "#f6c9a0"),   # Classic: blue tee, brown hair
    ("#1f3b73", "#eeeeee", "#d8343a", "#ffffff", "#e0ac80"),   # Pirate: striped shirt, red bandana
    ("#3d8fd8", "#5b4636", "#8a5a32", "#c98b3d", "#f6c9a0"),   # Cowboy: big brown hat, vest
    ("#eef2f8", "#9aa6bd", "#bfe6ff", "#3f7fe0", "#f6c9a0"),   # Space: white suit, bubble helmet
    ("#9aa6bd", "#55607a", "#c9ccd4", "#2f6fd8", "#e0ac80"),   # Castle: knight's helmet, blue plume
    ("#2f6fd8", "#2b3a5c", "#2b56b0", "#e5483a", "#f6c9a0"),   # Winter: beanie, red scarf
    ("#c9b27a", "#7a6a48", "#e6d6a8", "#3f9b4f", "#c98e64"),   # Jungle: safari shirt, pith helmet
    ("#3b3f9e", "#262a6e", "#3b3f9e", "#ffd84d", "#f6c9a0"),   # Wizard: robe, starry hat
]

FEMALE_THEMES = [
    # dress, hair, hat colour, accent, skin tone
    ("#ff7aa8", "#c98b3d", "#ff4f8b", "#ffffff", "#f8d2b0"),   # Classic: pink dress, blonde, bow
    ("#e5483a", "#3d2b1f", "#1f3b73", "#f2c230", "#e0ac80"),   # Pirate: red stripes, navy bandana, hoops
    ("#f59ac0", "#8a3b1e", "#e86aa0", "#c98b3d", "#f8d2b0"),   # Cowboy: pink hat, fringed dress
    ("#c9a6f2", "#2f1e14", "#f7d6ff", "#ff4f8b", "#f8d2b0"),   # Space: lilac suit, bubble helmet
    ("#f487c0", "#e9c46a", "#f2c230", "#ff4f8b", "#f8d2b0"),   # Castle: princess gown, gold crown
    ("#fbe3ee", "#6b3e26", "#ff6fa5", "#ff6fa5", "#f8d2b0"),   # Winter: white coat, pink earmuffs
    ("#5fbf6a", "#2f1e14", "#ff7aa8", "#ffd84d", "#c98e64"),   # Jungle: leaf dress, flower
    ("#8a4fc8", "#ff8f3d", "#2a2530", "#ff4f8b", "#f8d2b0"),   # Wizard: witch dress, pointed hat
]


def line_bones():
    bones = [dict(b) for b in chase.HUMAN_BONES]
    bones[0]["scaleX"] = bones[0]["scaleY"] = FIGURE_SCALE
    return bones


def arm_part(sleeve, skin, thick=18):
    return part(26, 62, [rect(13 - thick / 2, 0, thick, 46, thick / 2, sleeve, INK, 3),
                         circle(13, 50, 10, skin, INK, 3)], pivot=(0.5, 0.1))


def leg_part(trouser, shoe):
    return part(34, 72, [rect(8, 0, 18, 56, 8, trouser, INK, 3), rect(1, 52, 28, 16, 8, shoe, INK, 2)],
                pivot=(0.5, 0.05))


def none_part():
    return part(10, 10, [circle(5, 5, 1, CLEAR)])


def male_hat(theme, hat, accent, patch=True):
    # Hats sit on the head bone; the head is a circle of radius 40 centred 36 above it (x 0, facing left).
    if theme == "Classic":
        return part(100, 56, [poly(ellipse(50, 42, 42, 34, 24, 180, 360, False) + [[92, 48], [8, 48]], hat),
                              poly([[14, 30], [40, 14], [30, 40]], hat), line(ellipse(50, 42, 42, 34, 24, 180, 360,
                                                                                      False), 4, INK)], y=68)
    if theme == "Pirate":
        return part(124, 110, [poly(ellipse(62, 48, 43, 30, 24, 180, 360, False) + [[105, 52], [19, 52]], hat),
                               line(ellipse(62, 48, 43, 30, 24, 180, 360, False), 4, INK),
                               rect(18, 42, 88, 12, 5, hat, INK, 3),
                               circle(46, 26, 5, WHITE), circle(66, 20, 4, WHITE), circle(82, 32, 4, WHITE),
                               poly([[104, 44], [124, 36], [118, 60]], hat), poly([[104, 50], [122, 66], [106, 70]],
                                                                                  hat),
                               # eye patch on the front eye and its strap
                               ] + ([line([[20, 60], [72, 92]], 3, INK), circle(34, 72, 9, INK)] if patch else []),
                    y=58)
    if theme == "Cowboy":
        return part(150, 70, [rect(4, 44, 142, 14, 7, hat, INK, 4),
                              poly([[40, 48], [44, 8], [75, 16], [106, 8], [110, 48]], hat),
                              line([[40, 48], [44, 8], [75, 16], [106, 8], [110, 48]], 4, INK),
                              rect(42, 34, 66, 9, 2, rgb("#4f2f18"))], y=82)
    if theme == "Space":
        return part(120, 120, [circle(60, 64, 52, [0.75, 0.9, 1, 0.28], rgb("#6f8fb8"), 5),
                               poly(ellipse(38, 40, 12, 18, 12), [1, 1, 1, 0.55]),
                               line([[60, 12], [60, -2]], 4, rgb("#6f8fb8")), circle(60, -4, 6, rgb("#ff5a5a"))],
                    y=38)
    if theme == "Castle":
        return part(104, 120, [poly(ellipse(52, 60, 44, 44, 24, 180, 360, False) + [[96, 64], [8, 64]], hat),
                               line(ellipse(52, 60, 44, 44, 24, 180, 360, False), 4, INK),
                               rect(8, 58, 24, 40, 8, hat, INK, 3), rect(72, 58, 24, 40, 8, hat, INK, 3),
                               line([[52, 18], [52, 60]], 4, shade(hat, 0.7)),
                               poly([[54, 16], [40, 0], [70, -2], [88, 12], [62, 22]], accent)], y=58)
    if theme == "Winter":
        return part(100, 80, [circle(50, 10, 12, WHITE, INK, 3),
                              poly(ellipse(50, 54, 44, 40, 24, 180, 360, False) + [[94, 58], [6, 58]], hat),
                              line(ellipse(50, 54, 44, 40, 24, 180, 360, False), 4, INK),
                              rect(4, 48, 92, 18, 8, shade(hat, 1.4), INK, 3)], y=72)
    if theme == "Jungle":
        return part(124, 70, [rect(4, 48, 116, 12, 6, hat, INK, 3),
                              poly(ellipse(62, 50, 42, 38, 24, 180, 360, False), hat),
                              line(ellipse(62, 50, 42, 38, 24, 180, 360, False), 4, INK),
                              rect(22, 40, 80, 8, 2, accent)], y=78)
    # Wizard
    return part(120, 130, [poly([[14, 112], [70, 6], [106, 112]], hat), line([[14, 112], [70, 6], [106, 112]], 4, INK),
                           rect(4, 104, 112, 16, 8, hat, INK, 4),
                           poly(star_points(56, 62, 12, 5), accent), poly(star_points(78, 88, 8, 3.5), accent)],
                y=96)


def male_skin(i):
    theme = THEMES[i]
    shirt, trousers, hat, accent, skin = map(rgb, MALE_THEMES[i])
    eyes, shut = chase.face_parts(skin)
    body = [rect(5, 6, 60, 88, 22, shirt, INK, 4)]
    if theme == "Classic":
        body += [poly(ellipse(35, 10, 12, 8, 12, 0, 180, False), skin), circle(35, 50, 9, accent, INK, 2)]
    elif theme == "Pirate":
        body += [rect(7, 18 + 16 * k, 56, 7, 1, WHITE) for k in range(4)] + [rect(7, 78, 56, 9, 3, rgb("#6b4a2a"))]
    elif theme == "Cowboy":
        body += [poly([[7, 20], [26, 20], [22, 92], [7, 90]], rgb("#8a5a32")),
                 poly([[63, 20], [44, 20], [48, 92], [63, 90]], rgb("#8a5a32")),
                 poly(star_points(18, 48, 8, 3.5), rgb("#f2c230")), rect(7, 76, 56, 9, 3, rgb("#4f2f18")),
                 rect(29, 74, 12, 13, 3, rgb("#f2c230"))]
    elif theme == "Space":
        body += [rect(18, 26, 34, 24, 5, accent, INK, 2), circle(26, 38, 4, rgb("#ff5a5a")),
                 circle(40, 38, 4, rgb("#5ad17a")), rect(7, 78, 56, 9, 3, rgb("#9aa6bd"))]
    elif theme == "Castle":
        body += [rect(12, 14, 46, 70, 16, rgb("#2f6fd8"), INK, 3), poly([[35, 26], [24, 38], [35, 68], [46, 38]],
                                                                         rgb("#f2c230"))]
    elif theme == "Winter":
        body += [rect(4, 4, 62, 16, 8, accent, INK, 3), rect(40, 14, 14, 36, 5, accent, INK, 3),
                 circle(35, 50, 4, WHITE), circle(35, 66, 4, WHITE)]
    elif theme == "Jungle":
        body += [poly([[35, 8], [22, 8], [35, 26], [48, 8]], rgb("#e6d6a8")), rect(14, 32, 16, 14, 3, rgb("#a89058"),
                                                                                   INK, 2),
                 rect(7, 76, 56, 9, 3, rgb("#6b4a2a"))]
    else:
        body += [poly(star_points(24, 40, 8, 3.5), accent), poly(star_points(46, 64, 6, 2.5), accent),
                 rect(7, 76, 56, 9, 3, accent)]
    hair_back = none_part()
    if theme in ("Classic", "Pirate", "Cowboy", "Jungle", "Winter"):
        hair_back = part(60, 40, [poly(ellipse(30, 6, 28, 28, 16, 0, 180, False), rgb("#4a2e1a"))], x=24, y=24)
    shoe = rgb("#2a2530") if theme != "Space" else rgb("#9aa6bd")
    sleeve = shirt if theme != "Castle" else rgb("#9aa6bd")
    return {
        "body": {"body": part(70, 100, body, y=46)},
        "head": {"head": part(96, 92, [circle(48, 46, 40, skin, INK, 4), circle(84, 50, 9, skin, INK, 3)], y=36)},
        "face": {"eyes": eyes, "shut": shut},
        "back": {"back": hair_back},
        "hat": {"hat": male_hat(theme, hat, accent)},
        "armB": {"arm": arm_part(shade(sleeve, 0.85), skin)},
        "armF": {"arm": arm_part(sleeve, skin)},
        "legB": {"leg": leg_part(shade(trousers, 0.85), shoe)},
        "legF": {"leg": leg_part(trousers, shoe)},
        "shadow": {"shadow": chase.shadow_part(110)},
    }


def female_top(theme, hair, hat, accent):
    fringe = poly(ellipse(55, 40, 44, 30, 20, 180, 360, False) + [[99, 48], [11, 48]], hair)
    if theme == "Classic":
        return part(110, 70, [fringe, poly([[62, 18], [84, 2], [86, 34]], hat),
                              poly([[62, 18], [40, 2], [38, 34]], hat), circle(62, 18, 7, hat, INK, 2)], y=62)
    if theme == "Pirate":
        return part(120, 100, [fringe, poly(ellipse(58, 40, 46, 30, 24, 180, 360, False) + [[104, 44], [12, 44]], hat),
                               line(ellipse(58, 40, 46, 30, 24, 180, 360, False), 4, INK),
                               circle(40, 22, 4, WHITE), circle(70, 18, 4, WHITE),
                               poly([[102, 38], [120, 30], [114, 54]], hat),
                               ring(16, 84, 8, accent, 4)], y=56)
    if theme == "Cowboy":
        return part(150, 70, [rect(4, 44, 142, 14, 7, hat, INK, 4),
                              poly([[40, 48], [44, 8], [75, 16], [106, 8], [110, 48]], hat),
                              line([[40, 48], [44, 8], [75, 16], [106, 8], [110, 48]], 4, INK),
                              rect(42, 34, 66, 9, 2, WHITE), poly(star_points(75, 38, 7, 3), accent)], y=82)
    if theme == "Space":
        return part(124, 124, [circle(62, 66, 54, [1, 0.85, 1, 0.28], rgb("#b07ad0"), 5),
                               poly(ellipse(40, 42, 12, 18, 12), [1, 1, 1, 0.55]),
                               line([[62, 12], [76, -6]], 4, rgb("#b07ad0")), circle(78, -8, 7, accent)], y=36)
    if theme == "Castle":
        return part(110, 80, [fringe, poly([[28, 34], [30, 6], [42, 22], [55, 0], [68, 22], [80, 6], [82, 34]], hat),
                              line([[28, 34], [30, 6], [42, 22], [55, 0], [68, 22], [80, 6], [82, 34], [28, 34]], 3,
                                   rgb("#b8860b")),
                              circle(55, 24, 5, accent)], y=70)
    if theme == "Winter":
        return part(130, 90, [fringe, line(ellipse(65, 48, 50, 44, 20, 180, 360, False), 7, hat),
                              circle(104, 60, 16, hat, INK, 3), circle(26, 60, 12, shade(hat, 0.85))], y=58)
    if theme == "Jungle":
        return part(110, 70, [fringe] + [poly(ellipse(76 + 12 * math.cos(math.radians(a)),
                                                      20 + 12 * math.sin(math.radians(a)), 9, 9, 12), hat)
                                         for a in range(0, 360, 72)] + [circle(76, 20, 7, accent)], y=62)
    # Wizard: a witch's hat with a pink band
    return part(140, 130, [poly(ellipse(70, 104, 48, 20, 20, 180, 360, False), hair),
                           poly([[30, 110], [88, 4], [104, 30], [98, 110]], hat),
                           rect(4, 100, 132, 16, 8, hat, INK, 3), rect(34, 90, 68, 12, 3, accent)], y=90)


def female_skin(i):
    theme = THEMES[i]
    dress, hair, hat, accent, skin = map(rgb, FEMALE_THEMES[i])
    eyes, shut = chase.face_parts(skin)
    # lashes: the female face is told apart from the male one at a glance
    eyes = dict(eyes)
    lashes = []
    for cx, angles in ((30, (150, 125)), (58, (30, 55))):
        for a in angles:
            c, sn = math.cos(math.radians(a)), math.sin(math.radians(a))
            lashes.append(line([[cx + 8 * c, 30 - 8 * sn], [cx + 13 * c, 30 - 13 * sn]], 2.5, INK))
    eyes["shapes"] = eyes["shapes"] + lashes
    skirt = [[28, 4], [62, 4], [88, 94], [2, 94]]
    body = [poly(skirt, dress), line(skirt, 4, INK, True), rect(26, 2, 38, 26, 10, dress)]
    if theme == "Classic":
        body += [line([[10, 80], [80, 80]], 4, [1, 1, 1, 0.7]), circle(45, 16, 5, accent)]
    elif theme == "Pirate":
        body += [line([[22 - k * 4, 30 + 16 * k], [68 + k * 4, 30 + 16 * k]], 6, WHITE) for k in range(4)]
    elif theme == "Cowboy":
        body += [line([[6 + 8 * k, 84], [4 + 8 * k, 96]], 3, rgb("#b85a86")) for k in range(11)] + \
                [rect(26, 24, 38, 8, 3, accent)]
    elif theme == "Space":
        body += [rect(30, 30, 30, 20, 5, rgb("#f7d6ff"), INK, 2), circle(38, 40, 4, accent), circle(52, 40, 4,
                                                                                                 rgb("#5ad17a"))]
    elif theme == "Castle":
        body += [poly([[45, 6], [30, 30], [45, 50], [60, 30]], rgb("#ffd1e6")), line([[8, 72], [82, 72]], 4, hat),
                 line([[5, 84], [85, 84]], 4, hat)]
    elif theme == "Winter":
        body += [rect(20, 2, 50, 16, 8, WHITE, INK, 2), line([[45, 18], [45, 92]], 3, shade(dress, 0.8)),
                 circle(38, 40, 4, accent), circle(38, 60, 4, accent), line([[4, 90], [86, 90]], 6, WHITE)]
    elif theme == "Jungle":
        body += [poly([[45, 94], [28, 60], [45, 30], [62, 60]], shade(dress, 0.8)),
                 line([[45, 94], [45, 34]], 2, shade(dress, 0.6))]
    else:
        body += [poly(star_points(30, 60, 7, 3), rgb("#ffd84d")), poly(star_points(58, 76, 6, 2.5),
                                                                       rgb("#ffd84d")), rect(26, 24, 38, 8, 3, accent)]
    if theme == "Space":
        back = part(130, 110, [poly(ellipse(65, 52, 48, 46), hair)], y=30)
    elif theme == "Classic":
        back = part(130, 130, [poly(ellipse(65, 52, 48, 48), hair), poly(ellipse(112, 80, 14, 36, 16), hair),
                               circle(104, 46, 8, hat)], y=22)
    else:
        back = part(130, 110, [poly(ellipse(65, 52, 50, 50), hair),
                               circle(14, 74, 16, hair, INK, 3), circle(116, 74, 16, hair, INK, 3)], y=26)
    leg_c = skin if theme not in ("Space", "Winter") else shade(dress, 0.8)
    shoe = rgb("#c23a5a") if theme not in ("Cowboy",) else rgb("#8a5a32")
    sleeve = dress
    return {
        "body": {"body": part(90, 100, body, y=42)},
        "back": {"back": back},
        "head": {"head": part(96, 92, [circle(48, 46, 38, skin, INK, 4)], y=34)},
        "face": {"eyes": eyes, "shut": shut},
        "hat": {"hat": female_top(theme, hair, hat, accent)},
        "armB": {"arm": arm_part(shade(sleeve, 0.85), skin, 13)},
        "armF": {"arm": arm_part(sleeve, skin, 13)},
        "legB": {"leg": part(30, 64, [rect(9, 0, 12, 50, 6, shade(leg_c, 0.9), INK, 3),
                                      rect(2, 46, 25, 14, 7, shoe, INK, 2)], pivot=(0.5, 0.05))},
        "legF": {"leg": part(30, 64, [rect(9, 0, 12, 50, 6, leg_c, INK, 3),
                                      rect(2, 46, 25, 14, 7, shoe, INK, 2)], pivot=(0.5, 0.05))},
        "shadow": {"shadow": chase.shadow_part(100)},
    }


def rot(t, a):
    return {"time": t, "angle": a}


def move(t, x, y):
    return {"time": t, "x": x, "y": y}


def scale(t, x, y):
    return {"time": t, "x": x, "y": y}


def figure_animations():
    """stand: breathing and a blink; run: a walk cycle, legs and arms swinging against each other."""
    stand = {"duration": 1.6, "bones": {
        "body": {"scale": [scale(0, 1, 1), scale(0.8, 1.03, 1.04), scale(1.6, 1, 1)]},
        "hip": {"translate": [move(0, 0, 0), move(0.8, 0, 2), move(1.6, 0, 0)]},
        "head": {"rotate": [rot(0, 0), rot(0.8, 3), rot(1.6, 0)]},
        "armF": {"rotate": [rot(0, -4), rot(0.8, 3), rot(1.6, -4)]},
        "armB": {"rotate": [rot(0, 4), rot(0.8, -3), rot(1.6, 4)]},
    }, "slots": {"face": {"attachment": [{"time": 0, "name": "eyes"}, {"time": 1.4, "name": "shut"},
                                         {"time": 1.5, "name": "eyes"}]}}}
    d = 0.5
    q = d / 4
    run = {"duration": d, "bones": {
        # two steps a cycle: the body rises at each passing point and leans into the walk (to the left)
        "hip": {"translate": [move(0, 0, 0), move(q, 0, 7), move(2 * q, 0, 0), move(3 * q, 0, 7), move(d, 0, 0)]},
        "body": {"rotate": [rot(0, 6), rot(q, 8), rot(2 * q, 6), rot(3 * q, 8), rot(d, 6)]},
        "head": {"rotate": [rot(0, 2), rot(q, -2), rot(2 * q, 2), rot(3 * q, -2), rot(d, 2)]},
        "legF": {"rotate": [rot(0, -32), rot(2 * q, 32), rot(d, -32)]},
        "legB": {"rotate": [rot(0, 32), rot(2 * q, -32), rot(d, 32)]},
        "armF": {"rotate": [rot(0, 38), rot(2 * q, -38), rot(d, 38)]},
        "armB": {"rotate": [rot(0, -38), rot(2 * q, 38), rot(d, -38)]},
    }}
    return {"stand": stand, "run": run}


def line_figure(skin_fn):
    skins = {"default": skin_fn(0)}
    for i in range(SKINS):
        skins["0%d" % (i + 1)] = skin_fn(i)
    return {"bones": line_bones(), "slots": chase.HUMAN_SLOTS, "skins": skins, "animations": figure_animations()}


# [SECTION] fight cloud ------------------------------------------------------------------------------------------
# A dust ball with fists and feet poking out, stars circling above; the limbs take the theme's colours.

PUFFS = [(-60, 10, 46), (60, 14, 44), (-30, 58, 48), (34, 60, 46), (0, 24, 60), (-40, -24, 38), (40, -22, 38)]
LIMBS = [("fistM", -70, 40, -80), ("fistF", 70, 50, 80), ("footM", -46, -30, -35), ("footF", 50, -30, 35)]


def fight_rig():
    bones = [{"name": "root"}, {"name": "cloud", "parent": "root", "y": 110}]
    slots = [{"name": "shadow", "bone": "root", "attachment": "shadow"}]
    default = {"shadow": {"shadow": chase.shadow_part(200)}}
    for name, x, y, a in LIMBS:
        bones.append({"name": name, "parent": "cloud", "x": x, "y": y, "rotation": a})
        slots.append({"name": name, "bone": name, "attachment": name})
    for k, (x, y, r) in enumerate(PUFFS):
        bones.append({"name": "puff%d" % k, "parent": "cloud", "x": x, "y": y})
        slots.append({"name": "puff%d" % k, "bone": "puff%d" % k, "attachment": "puff"})
        default["puff%d" % k] = {"puff": part(2 * r + 8, 2 * r + 8, [
            circle(r + 4, r + 4, r, rgb("#e9dcc4"), rgb("#b9a98c"), 4),
            circle(r - r * 0.25, r - r * 0.2, r * 0.35, [1, 1, 1, 0.45])])}
    # the man's hat is knocked off and flies about over the cloud (each skin draws its own)
    bones.append({"name": "hatM", "parent": "cloud", "x": -62, "y": 96, "scaleX": 0.8, "scaleY": 0.8})
    slots.append({"name": "hatM", "bone": "hatM", "attachment": "hatM"})
    bones.append({"name": "pow", "parent": "cloud", "x": 0, "y": 30})
    slots.append({"name": "pow", "bone": "pow", "attachment": "pow"})
    default["pow"] = {"pow": part(90, 90, [poly(star_points(45, 45, 42, 22, 9), rgb("#ffd84d")),
                                           poly(star_points(45, 45, 26, 14, 9), rgb("#ff8a1f"))])}
    for k in range(3):
        bones.append({"name": "star%d" % k, "parent": "cloud", "y": 120})
        slots.append({"name": "star%d" % k, "bone": "star%d" % k, "attachment": "star"})
        default["star%d" % k] = {"star": part(36, 36, [poly(star_points(18, 18, 17, 7), rgb("#ffd84d")),
                                                        line(star_points(18, 18, 17, 7), 2.5, rgb("#d4a017"),
                                                             True)])}
    return bones, slots, default


def fight_skin(i):
    shirt, trousers, _, _, mskin = map(rgb, MALE_THEMES[i])
    dress, _, _, _, fskin = map(rgb, FEMALE_THEMES[i])
    if THEMES[i] == "Castle":
        shirt = rgb("#9aa6bd")

    def limb(sleeve, end, foot=False):
        shapes = [rect(12, 0, 20, 70, 10, sleeve, INK, 3)]
        shapes.append(rect(2, 64, 40, 20, 10, end, INK, 3) if foot else circle(22, 72, 15, end, INK, 3))
        return part(44, 90, shapes, pivot=(0.5, 0.05))

    hat = male_hat(THEMES[i], rgb(MALE_THEMES[i][2]), rgb(MALE_THEMES[i][3]), patch=False)
    hat.pop("y", None)
    return {
        "hatM": {"hatM": hat},
        "fistM": {"fistM": limb(shirt, mskin)},
        "fistF": {"fistF": limb(dress, fskin)},
        "footM": {"footM": limb(trousers, rgb("#2a2530"), True)},
        "footF": {"footF": limb(fskin, rgb("#c23a5a"), True)},
    }


def fight_animation():
    d = 0.6
    bones = {
        "cloud": {"rotate": [rot(0, -5), rot(0.15, 5), rot(0.3, -4), rot(0.45, 6), rot(d, -5)],
                  "scale": [scale(0, 1, 1), scale(0.15, 1.06, 0.96), scale(0.3, 0.97, 1.05), scale(0.45, 1.05, 0.97),
                            scale(d, 1, 1)]},
        "pow": {"scale": [scale(0, 0.2, 0.2), scale(0.1, 1.1, 1.1), scale(0.2, 0.2, 0.2), scale(0.3, 0.2, 0.2),
                          scale(0.4, 1.0, 1.0), scale(0.5, 0.2, 0.2), scale(d, 0.2, 0.2)],
                "translate": [move(0, -30, 10), move(0.25, -30, 10), move(0.3, 34, -10), move(d, 34, -10)]},
    }
    bones["hatM"] = {"translate": [move(0, 0, 0), move(0.15, -14, 26), move(0.3, -22, 6), move(0.45, -8, 20),
                                   move(d, 0, 0)],
                     "rotate": [rot(0, 20), rot(0.15, 40), rot(0.3, 10), rot(0.45, 35), rot(d, 20)]}
    for k, (x, y, r) in enumerate(PUFFS):
        j = 6 if k % 2 else -6
        bones["puff%d" % k] = {"translate": [move(0, 0, 0), move(0.2, j, -j), move(0.4, -j, j * 0.5), move(d, 0, 0)]}
    swings = {"fistM": [0, -50, 10, -60, 0], "fistF": [0, 55, -15, 45, 0],
              "footM": [0, 40, -20, 30, 0], "footF": [0, -40, 25, -35, 0]}
    for name, keys in swings.items():
        bones[name] = {"rotate": [rot(d * i / 4, a) for i, a in enumerate(keys)],
                       "translate": [move(0, 0, 0), move(0.15, 0, 14), move(0.3, 0, 0), move(0.45, 0, 14),
                                     move(d, 0, 0)]}
    # the stars circle over the cloud, a third of a turn apart
    for k in range(3):
        keys = []
        for s in range(7):
            a = math.radians(120 * k + 360 * s / 6)
            keys.append(move(round(d * s / 6, 3), round(70 * math.cos(a), 1), round(22 * math.sin(a), 1)))
        bones["star%d" % k] = {"translate": keys, "rotate": [rot(0, 0), rot(d, 180)]}
    slots = {"fistF": {"attachment": [{"time": 0, "name": "fistF"}, {"time": 0.3, "name": None},
                                      {"time": 0.4, "name": "fistF"}]},
             "footM": {"attachment": [{"time": 0, "name": None}, {"time": 0.15, "name": "footM"},
                                      {"time": 0.5, "name": None}]}}
    return {"fight": {"duration": d, "bones": bones, "slots": slots}}


def fight_figure():
    bones, slots, default = fight_rig()
    # limbs behind the cloud: draw them before the puffs
    limb_slots = [s for s in slots if s["name"] in {n for n, *_ in LIMBS}]
    other = [s for s in slots if s not in limb_slots]
    slots = other[:1] + limb_slots + other[1:]
    skins = {"default": dict(default, **fight_skin(0))}
    for i in range(SKINS):
        skins["0%d" % (i + 1)] = fight_skin(i)
    return {"bones": bones, "slots": slots, "skins": skins, "animations": fight_animation()}


# [SECTION] pool templates ---------------------------------------------------------------------------------------
# Each sits in Prefabs/Game under its class's name; the root carries the pooled component.


def sprite_object(name, spr, order, scale=None, position=None):
    o = {"name": name}
    if position:
        o["position"] = position
    if scale:
        o["scale"] = [scale, scale]
    o["components"] = [{"type": "platform.SpriteRenderer", "sprite": spr, "sortingOrder": order}]
    return o


def pool_templates():
    t = {}
    t["Zel_Male"] = {"name": "Zel_Male", "components": [{"type": "Zel_Male", "IsSole": False, "Rigs": "Rig"}],
                     "children": [chase.skeleton_object("Rig", "Figures/LineMale", "01")]}
    females = [chase.skeleton_object("Skin0%d" % (i + 1), "Figures/LineFemale", "0%d" % (i + 1))
               for i in range(SKINS)]
    t["Zel_Female"] = {"name": "Zel_Female",
                       "components": [{"type": "Zel_Female", "IsSole": False, "Rigs": [f["name"] for f in females]}],
                       "children": females}
    houses = ["Sprites/Line/House0%d" % (i + 1) for i in range(SKINS)]
    caves = ["Sprites/Line/Cave0%d" % (i + 1) for i in range(SKINS)]
    t["Zel_House"] = {"name": "Zel_House",
                      "components": [{"type": "Zel_House", "IsSole": False, "HouseSpr": houses, "House": "Art"}],
                      "children": [sprite_object("Art", houses[0], 5)]}
    t["Zel_Cave"] = {"name": "Zel_Cave",
                     "components": [{"type": "Zel_Cave", "IsSole": False, "CaveSpr": caves, "Cave": "Art"}],
                     "children": [sprite_object("Art", caves[0], 5)]}
    t["Zel_Circus"] = {"name": "Zel_Circus", "components": [{"type": "Zel_Circus", "IsSole": False}],
                       "children": [sprite_object("Art", "Sprites/Line/Circus", 5)]}
    # The pool scales a monster's art by 0.5; the sprite child doubles it back to the sprite's own size.
    t["Zel_Monster"] = {"name": "Zel_Monster", "components": [{"type": "Zel_Monster", "IsSole": False}],
                        "children": [sprite_object("Art", "Sprites/Line/Monster", 30, 2.0)]}
    fights = [chase.skeleton_object("Skin0%d" % (i + 1), "Figures/LineFight", "0%d" % (i + 1), 0.7, 50, "fight")
              for i in range(SKINS)]
    t["Zel_FightAnim"] = {"name": "Zel_FightAnim",
                          "components": [{"type": "Zel_FightAnim", "IsSole": False,
                                          "Rigs": [f["name"] for f in fights]}],
                          "children": fights}
    return t


def sprites():
    out = {"Board": board(), "Wall": wall(), "Door": door(),
           "DestMale": dest_marker("male"), "DestFemale": dest_marker("female"), "DestBoth": dest_marker("both"),
           "Circus": circus(), "Monster": monster(), "Car": car(), "Bee": bee(),
           "Switch": switch(False), "SwitchPressed": switch(True), "Peg": peg(), "Anchor": anchor(),
           "HintPointer": hint_pointer()}
    out.update(trap_frames())
    for i, theme in enumerate(THEMES):
        out["House0%d" % (i + 1)] = house(theme)
        out["Cave0%d" % (i + 1)] = cave(theme)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    args = ap.parse_args()
    root = args.assets
    for name, spr in sprites().items():
        lg.write_json(os.path.join(root, "Sprites", "Line", name + ".sprite.json"), spr)
    lg.write_json(os.path.join(root, "Figures", "LineMale.skeleton.json"), line_figure(male_skin))
    lg.write_json(os.path.join(root, "Figures", "LineFemale.skeleton.json"), line_figure(female_skin))
    lg.write_json(os.path.join(root, "Figures", "LineFight.skeleton.json"), fight_figure())
    for name, tpl in pool_templates().items():
        lg.write_json(os.path.join(root, "Prefabs", "Game", name + ".prefab.json"), tpl)


if __name__ == "__main__":
    main()
