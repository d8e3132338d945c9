#!/usr/bin/env python3
"""Draws the chase game's figures and board pieces as vector assets (run by hand; the files are committed).

    tools/level-gen/art.py [--assets assets]

Writes Sprites/Chase/*.sprite.json (nodes, exits, highlights, ground, grass, fire marker, barrier ends) and
Figures/Chase*.skeleton.json (the police with one skin per shop entry, the thief, the girl with one skin per
shop entry, the bin). Figures face left (the game mirrors them when they walk right) and stand with their feet
at the origin. Animation names are the ones the game plays: stand, run, jump, appear, swim, swim2, win; the bin
plays static and 1.
"""

import argparse
import math
import os

import levelgen as lg

SKINS = 8  # shop entries "01" .. "08"

INK = [0.18, 0.16, 0.22, 1]


def rgb(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


def ellipse(cx, cy, rx, ry, n=28, start=0.0, end=360.0, close=True):
    pts = []
    steps = n if close else n + 1
    for i in range(steps):
        a = math.radians(start + (end - start) * i / n)
        pts.append([round(cx + rx * math.cos(a), 2), round(cy + ry * math.sin(a), 2)])
    return pts


def circle(cx, cy, r, fill, outline=None, w=0):
    s = {"type": "circle", "center": [cx, cy], "radius": r, "fill": fill}
    if outline:
        s["outline"], s["outlineWidth"] = outline, w
    return s


def poly(points, fill):
    return {"type": "polygon", "points": points, "fill": fill}


def line(points, width, color, closed=False):
    return {"type": "polyline", "points": points, "width": width, "color": color, "closed": closed}


def rect(x, y, w, h, r, fill, outline=None, ow=0):
    s = {"type": "rect", "position": [x, y], "size": [w, h], "cornerRadius": r, "fill": fill}
    if outline:
        s["outline"], s["outlineWidth"] = outline, ow
    return s


def sprite(w, h, shapes, pivot=(0.5, 0.5)):
    return {"size": [w, h], "pivot": list(pivot), "pixelsPerUnit": 100, "shapes": shapes}


def part(w, h, shapes, pivot=(0.5, 0.5), x=0, y=0, rot=0):
    p = sprite(w, h, shapes, pivot)
    del p["pixelsPerUnit"]
    if x:
        p["x"] = x
    if y:
        p["y"] = y
    if rot:
        p["rotation"] = rot
    return p


# [SECTION] board sprites -------------------------------------------------------------------------------------


def board_sprites():
    out = {}
    out["Node"] = sprite(64, 64, [
        circle(32, 35, 26, [0, 0, 0, 0.16]),
        circle(32, 32, 25, rgb("#fffaf0"), rgb("#8a7a66"), 4),
        circle(32, 32, 12, rgb("#e9dfcc")),
    ])
    # An exit: a manhole with a red ring and an arrow pointing out, readable at a glance.
    out["Exit"] = sprite(76, 76, [
        circle(38, 41, 33, [0, 0, 0, 0.18]),
        circle(38, 38, 32, rgb("#f25f4c"), rgb("#9e2a1f"), 4),
        circle(38, 38, 21, rgb("#fff4e6")),
        poly([[28, 33], [40, 33], [40, 26], [52, 38], [40, 50], [40, 43], [28, 43]], rgb("#d8412f")),
    ])
    out["Highlight"] = sprite(96, 96, [
        circle(48, 48, 40, [1, 0.93, 0.3, 0.25], [1, 0.84, 0.1, 1], 7),
    ])
    out["NodeGrass"] = sprite(76, 76, [
        circle(38, 41, 32, [0, 0, 0, 0.14]),
        circle(38, 38, 31, rgb("#3f9b4f"), rgb("#2a6e37"), 4),
    ])
    out["NodeBin"] = sprite(72, 72, [
        circle(36, 39, 30, [0, 0, 0, 0.15]),
        circle(36, 36, 29, rgb("#d4d9de"), rgb("#737c86"), 4),
    ])
    out["BinHighlight"] = sprite(100, 100, [
        circle(50, 50, 42, [0.55, 0.95, 1, 0.22], [0.2, 0.8, 1, 1], 7),
    ])
    # The park the board lies on: a soft lawn with a darker rim.
    out["Ground"] = sprite(470, 560, [
        rect(6, 10, 458, 546, 48, [0, 0, 0, 0.12]),
        rect(4, 4, 458, 546, 48, rgb("#a7d672"), rgb("#79ad4c"), 6),
        circle(60, 480, 26, [1, 1, 1, 0.12]),
        circle(400, 90, 34, [1, 1, 1, 0.10]),
        circle(380, 470, 18, [1, 1, 1, 0.10]),
    ])
    blades = []
    for i, (x, h, lean) in enumerate([(14, 30, -6), (24, 40, -2), (34, 46, 2), (44, 38, 5), (54, 28, 8),
                                     (20, 24, -9), (48, 22, 10)]):
        shade = rgb("#5cc15a") if i % 2 else rgb("#49a84a")
        blades.append(poly([[x - 6, 58], [x + lean, 58 - h], [x + 6, 58]], shade))
    out["Grass"] = sprite(68, 64, [circle(34, 56, 24, [0.16, 0.45, 0.2, 0.5])] + blades, pivot=(0.5, 0.78))
    flames = [
        poly(ellipse(24, 34, 16, 20, 20, 0, 180, False) + [[24, 2]], rgb("#ff8a1f")),
        poly(ellipse(24, 38, 10, 13, 16, 0, 180, False) + [[24, 14]], rgb("#ffd23f")),
    ]
    out["Fire"] = sprite(48, 60, flames, pivot=(0.5, 0.9))
    out["Pulley"] = sprite(40, 40, [circle(20, 20, 15, rgb("#f7c948"), rgb("#8a5a00"), 4),
                                    circle(20, 20, 5, rgb("#8a5a00"))])
    out["Label"] = sprite(56, 44, [rect(2, 2, 52, 40, 14, rgb("#3b3f58"), rgb("#ffffff"), 3)])
    out["Coin"] = sprite(48, 48, [circle(24, 24, 21, rgb("#ffcf33"), rgb("#c48a00"), 4),
                                  circle(24, 24, 12, rgb("#ffe27a"))])
    return out


# [SECTION] figures --------------------------------------------------------------------------------------------

POLICE_PALETTES = [
    # uniform, trim, cap, skin tone
    ("#3a6fd8", "#f2c230", "#24407e", "#f6c9a0"),
    ("#24325c", "#e0b020", "#141c36", "#e0ac80"),
    ("#3e9d5b", "#f6e27a", "#225b35", "#f6c9a0"),
    ("#d24b47", "#ffd66b", "#7e2424", "#c98e64"),
    ("#7c55c9", "#ffd66b", "#43307a", "#f6c9a0"),
    ("#2d2d33", "#c0c4cc", "#111114", "#8d5a3b"),
    ("#e56fa6", "#ffffff", "#9b3466", "#f6c9a0"),
    ("#f08a2c", "#2b2b2b", "#9a4f0f", "#e0ac80"),
]

GIRL_PALETTES = [
    # dress, hair, ribbon
    ("#ff7aa8", "#6b3e26", "#ffd84d"),
    ("#57b8ff", "#2f1e14", "#ff5a5a"),
    ("#8ad16f", "#c98b3d", "#ffffff"),
    ("#b48cff", "#1d1d1d", "#ffe066"),
    ("#ffb347", "#8a3b1e", "#3fa7ff"),
    ("#f25f5c", "#e9c46a", "#ffffff"),
    ("#4fd1c5", "#3d2b1f", "#ff8fab"),
    ("#ffd166", "#5a3825", "#ef476f"),
]

HUMAN_BONES = [
    {"name": "root"},
    {"name": "shadow", "parent": "root"},
    {"name": "hip", "parent": "root", "y": 70},
    {"name": "body", "parent": "hip"},
    {"name": "head", "parent": "body", "y": 92},
    {"name": "armB", "parent": "body", "x": 18, "y": 78},
    {"name": "armF", "parent": "body", "x": -18, "y": 78},
    {"name": "legB", "parent": "hip", "x": 13, "y": 0},
    {"name": "legF", "parent": "hip", "x": -13, "y": 0},
]

HUMAN_SLOTS = [
    {"name": "shadow", "bone": "shadow", "attachment": "shadow"},
    {"name": "legB", "bone": "legB", "attachment": "leg"},
    {"name": "armB", "bone": "armB", "attachment": "arm"},
    {"name": "back", "bone": "head", "attachment": "back"},
    {"name": "legF", "bone": "legF", "attachment": "leg"},
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "head", "bone": "head", "attachment": "head"},
    {"name": "face", "bone": "head", "attachment": "eyes"},
    {"name": "hat", "bone": "head", "attachment": "hat"},
    {"name": "armF", "bone": "armF", "attachment": "arm"},
]


def shadow_part(w):
    return part(w, 24, [poly(ellipse(w / 2, 12, w / 2 - 4, 9), [0, 0, 0, 0.22])], y=2)


def face_parts(skin):
    eyes = part(96, 60, [
        circle(30, 30, 8, [1, 1, 1, 1]), circle(28, 31, 5, INK), circle(27, 29, 1.8, [1, 1, 1, 1]),
        circle(58, 30, 8, [1, 1, 1, 1]), circle(56, 31, 5, INK), circle(55, 29, 1.8, [1, 1, 1, 1]),
        circle(20, 44, 6, [1, 0.45, 0.5, 0.4]), circle(66, 44, 6, [1, 0.45, 0.5, 0.4]),
        line(ellipse(42, 42, 8, 5, 8, 20, 160, False), 3, INK),
    ], y=40)
    shut = part(96, 60, [
        line(ellipse(29, 30, 8, 4, 8, 200, 340, False), 3.5, INK),
        line(ellipse(57, 30, 8, 4, 8, 200, 340, False), 3.5, INK),
        circle(42, 46, 6, INK),
    ], y=40)
    return eyes, shut


def police_skin(pal):
    uniform, trim, cap, skin = map(rgb, pal)
    eyes, shut = face_parts(skin)
    return {
        "body": {"body": part(70, 100, [
            rect(5, 6, 60, 88, 24, uniform, INK, 4),
            poly([[35, 8], [22, 8], [35, 30], [48, 8]], [1, 1, 1, 1]),
            poly([[35, 12], [31, 24], [35, 34], [39, 24]], rgb("#2b2b36")),
            circle(47, 46, 7, trim, INK, 2),
            rect(7, 70, 56, 9, 3, rgb("#2b2b36")),
            rect(30, 68, 10, 13, 2, trim),
        ], y=46)},
        "head": {"head": part(96, 92, [circle(48, 46, 40, skin, INK, 4),
                                        circle(84, 50, 9, skin, INK, 3)], y=36)},
        "face": {"eyes": eyes, "shut": shut},
        "back": {"back": part(10, 10, [circle(5, 5, 1, [0, 0, 0, 0])])},
        "hat": {"hat": part(110, 60, [
            rect(14, 6, 82, 40, 18, cap, INK, 4),
            rect(4, 36, 74, 14, 7, rgb("#1d1d24"), INK, 3),
            circle(55, 24, 9, trim, INK, 2),
        ], y=78)},
        "armB": {"arm": part(26, 62, [rect(4, 0, 18, 48, 9, uniform, INK, 3), circle(13, 50, 10, skin, INK, 3)],
                             pivot=(0.5, 0.1))},
        "armF": {"arm": part(26, 62, [rect(4, 0, 18, 48, 9, uniform, INK, 3), circle(13, 50, 10, skin, INK, 3)],
                             pivot=(0.5, 0.1))},
        "legB": {"leg": part(34, 72, [rect(8, 0, 18, 56, 8, rgb("#2b2f45"), INK, 3),
                                      rect(2, 52, 28, 16, 8, rgb("#15151c"))], pivot=(0.5, 0.05))},
        "legF": {"leg": part(34, 72, [rect(8, 0, 18, 56, 8, rgb("#2b2f45"), INK, 3),
                                      rect(2, 52, 28, 16, 8, rgb("#15151c"))], pivot=(0.5, 0.05))},
        "shadow": {"shadow": shadow_part(110)},
    }


def girl_skin(pal):
    dress, hair, ribbon = map(rgb, pal)
    skin = rgb("#f8d2b0")
    eyes, shut = face_parts(skin)
    return {
        "body": {"body": part(90, 100, [
            poly([[30, 4], [60, 4], [86, 92], [4, 92]], dress),
            line([[30, 4], [60, 4], [86, 92], [4, 92]], 4, INK, True),
            rect(28, 2, 34, 24, 10, dress),
            line([[12, 80], [78, 80]], 4, [1, 1, 1, 0.7]),
        ], y=42)},
        "back": {"back": part(130, 110, [
            poly(ellipse(65, 52, 50, 50), hair),
            circle(14, 70, 16, hair, INK, 3), circle(116, 70, 16, hair, INK, 3),
        ], y=30)},
        "head": {"head": part(96, 92, [circle(48, 46, 38, skin, INK, 4)], y=34)},
        "face": {"eyes": eyes, "shut": shut},
        "hat": {"hat": part(110, 70, [
            poly(ellipse(55, 40, 44, 28, 20, 180, 360, False) + [[99, 48], [11, 48]], hair),
            poly([[62, 18], [80, 6], [82, 30]], ribbon), poly([[62, 18], [44, 6], [42, 30]], ribbon),
            circle(62, 18, 6, ribbon, INK, 2),
        ], y=62)},
        "armB": {"arm": part(22, 56, [rect(5, 0, 12, 44, 6, skin, INK, 3), circle(11, 46, 8, skin, INK, 3)],
                             pivot=(0.5, 0.1))},
        "armF": {"arm": part(22, 56, [rect(5, 0, 12, 44, 6, skin, INK, 3), circle(11, 46, 8, skin, INK, 3)],
                             pivot=(0.5, 0.1))},
        "legB": {"leg": part(30, 64, [rect(9, 0, 12, 50, 6, skin, INK, 3),
                                      rect(3, 46, 24, 14, 7, rgb("#c23a5a"))], pivot=(0.5, 0.05))},
        "legF": {"leg": part(30, 64, [rect(9, 0, 12, 50, 6, skin, INK, 3),
                                      rect(3, 46, 24, 14, 7, rgb("#c23a5a"))], pivot=(0.5, 0.05))},
        "shadow": {"shadow": shadow_part(100)},
    }


def thief_skin():
    skin = rgb("#f1c7a1")
    stripes = [rect(6, 14 + 16 * i, 58, 8, 2, rgb("#1f1f26")) for i in range(5)]
    eyes = part(96, 60, [
        rect(8, 18, 80, 24, 12, rgb("#1f1f26")),
        circle(30, 30, 7, [1, 1, 1, 1]), circle(28, 31, 4, INK),
        circle(58, 30, 7, [1, 1, 1, 1]), circle(56, 31, 4, INK),
        line(ellipse(42, 48, 7, 4, 8, 20, 160, False), 3, INK),
    ], y=40)
    shut = part(96, 60, [
        rect(8, 18, 80, 24, 12, rgb("#1f1f26")),
        line([[22, 26], [36, 34]], 3.5, [1, 1, 1, 1]), line([[22, 34], [36, 26]], 3.5, [1, 1, 1, 1]),
        line([[50, 26], [64, 34]], 3.5, [1, 1, 1, 1]), line([[50, 34], [64, 26]], 3.5, [1, 1, 1, 1]),
        poly(ellipse(42, 52, 8, 6), INK),
    ], y=40)
    return {
        "body": {"body": part(70, 100, [rect(5, 6, 60, 88, 24, rgb("#f4f4f4"), INK, 4)] + stripes
                              + [rect(5, 6, 60, 88, 24, [0, 0, 0, 0], INK, 4)], y=46)},
        "back": {"back": part(80, 90, [poly([[40, 4], [76, 30], [70, 86], [10, 86], [4, 30]], rgb("#c9a36a")),
                                        line([[40, 4], [76, 30], [70, 86], [10, 86], [4, 30]], 4, INK, True),
                                        {"type": "text", "text": "$", "position": [40, 54], "fontSize": 34,
                                         "color": rgb("#6b4a1c"), "bold": True}], x=46, y=-20)},
        "head": {"head": part(96, 92, [circle(48, 46, 40, skin, INK, 4)], y=36)},
        "face": {"eyes": eyes, "shut": shut},
        "hat": {"hat": part(104, 56, [poly(ellipse(52, 44, 44, 36, 20, 180, 360, False), rgb("#2a2a33")),
                                      rect(6, 38, 92, 12, 6, rgb("#2a2a33"), INK, 3),
                                      circle(52, 6, 8, rgb("#d94848"), INK, 2)], y=72)},
        "armB": {"arm": part(26, 62, [rect(4, 0, 18, 48, 9, rgb("#f4f4f4"), INK, 3), circle(13, 50, 10, skin, INK, 3)],
                             pivot=(0.5, 0.1))},
        "armF": {"arm": part(26, 62, [rect(4, 0, 18, 48, 9, rgb("#f4f4f4"), INK, 3), circle(13, 50, 10, skin, INK, 3)],
                             pivot=(0.5, 0.1))},
        "legB": {"leg": part(34, 72, [rect(8, 0, 18, 56, 8, rgb("#4a4a58"), INK, 3),
                                      rect(2, 52, 28, 16, 8, rgb("#15151c"))], pivot=(0.5, 0.05))},
        "legF": {"leg": part(34, 72, [rect(8, 0, 18, 56, 8, rgb("#4a4a58"), INK, 3),
                                      rect(2, 52, 28, 16, 8, rgb("#15151c"))], pivot=(0.5, 0.05))},
        "shadow": {"shadow": shadow_part(110)},
    }


def rot(t, a, curve=None):
    k = {"time": t, "angle": a}
    if curve:
        k["curve"] = curve
    return k


def move(t, x, y):
    return {"time": t, "x": x, "y": y}


def human_animations():
    """stand, run, jump (dive into the grass), appear (pop out of it), swim / swim2 (bob in it), win."""
    a = {}
    a["stand"] = {"duration": 1.2, "bones": {
        "body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 1.03, "y": 0.97},
                           {"time": 1.2, "x": 1, "y": 1}]},
        "head": {"rotate": [rot(0, 0), rot(0.6, 3), rot(1.2, 0)]},
        "armF": {"rotate": [rot(0, -4), rot(0.6, 4), rot(1.2, -4)]},
        "armB": {"rotate": [rot(0, 4), rot(0.6, -4), rot(1.2, 4)]},
    }, "slots": {"face": {"attachment": [{"time": 0, "name": "eyes"}, {"time": 1.05, "name": "shut"},
                                         {"time": 1.15, "name": "eyes"}]}}}
    a["run"] = {"duration": 0.4, "bones": {
        "hip": {"translate": [move(0, 0, 0), move(0.1, 0, 8), move(0.2, 0, 0), move(0.3, 0, 8), move(0.4, 0, 0)]},
        "body": {"rotate": [rot(0, 8), rot(0.4, 8)]},
        "legF": {"rotate": [rot(0, 35), rot(0.2, -35), rot(0.4, 35)]},
        "legB": {"rotate": [rot(0, -35), rot(0.2, 35), rot(0.4, -35)]},
        "armF": {"rotate": [rot(0, -40), rot(0.2, 40), rot(0.4, -40)]},
        "armB": {"rotate": [rot(0, 40), rot(0.2, -40), rot(0.4, 40)]},
    }}
    a["jump"] = {"duration": 0.45, "bones": {
        "hip": {"translate": [move(0, 0, 0), move(0.15, 0, 40), move(0.45, 0, -70)]},
        "root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.3, "x": 0.9, "y": 1.1},
                           {"time": 0.45, "x": 0.1, "y": 0.1}]},
        "armF": {"rotate": [rot(0, 0), rot(0.15, 150)]},
        "armB": {"rotate": [rot(0, 0), rot(0.15, 150)]},
    }, "slots": {"shadow": {"attachment": [{"time": 0.1, "name": None}]}}}
    a["appear"] = {"duration": 0.4, "bones": {
        "root": {"scale": [{"time": 0, "x": 0.1, "y": 0.1}, {"time": 0.25, "x": 1.1, "y": 1.1},
                           {"time": 0.4, "x": 1, "y": 1}]},
        "hip": {"translate": [move(0, 0, -60), move(0.25, 0, 20), move(0.4, 0, 0)]},
    }}
    # In the grass only the top of the figure shows: the body sinks and bobs.
    swim_keys = [move(0, 0, -62), move(0.5, 0, -54), move(1.0, 0, -62)]
    a["swim"] = {"duration": 1.0, "bones": {
        "hip": {"translate": swim_keys},
        "head": {"rotate": [rot(0, -6), rot(0.5, 6), rot(1.0, -6)]},
    }, "slots": {"legF": {"attachment": [{"time": 0, "name": None}]},
                 "legB": {"attachment": [{"time": 0, "name": None}]},
                 "shadow": {"attachment": [{"time": 0, "name": None}]}}}
    a["swim2"] = {"duration": 1.4, "bones": {
        "hip": {"translate": [move(0, 0, -62), move(0.35, 0, -44), move(0.7, 0, -62), move(1.4, 0, -62)]},
        "head": {"rotate": [rot(0, 0), rot(0.35, 12), rot(0.7, -12), rot(1.4, 0)]},
    }, "slots": {"legF": {"attachment": [{"time": 0, "name": None}]},
                 "legB": {"attachment": [{"time": 0, "name": None}]},
                 "shadow": {"attachment": [{"time": 0, "name": None}]},
                 "face": {"attachment": [{"time": 0, "name": "eyes"}, {"time": 1.2, "name": "shut"},
                                         {"time": 1.3, "name": "eyes"}]}}}
    # Caught: hands up, eyes squeezed shut, a little shiver.
    a["win"] = {"duration": 0.6, "bones": {
        "armF": {"rotate": [rot(0, 165), rot(0.3, 175), rot(0.6, 165)]},
        "armB": {"rotate": [rot(0, 195), rot(0.3, 185), rot(0.6, 195)]},
        "body": {"translate": [move(0, -2, 0), move(0.15, 2, 0), move(0.3, -2, 0), move(0.45, 2, 0),
                               move(0.6, -2, 0)]},
    }, "slots": {"face": {"attachment": [{"time": 0, "name": "shut"}]}}}
    return a


def bin_rig():
    can = rgb("#7d8a96")
    dark = rgb("#55616c")
    return {
        "bones": [{"name": "root"}, {"name": "can", "parent": "root"}, {"name": "lid", "parent": "can", "y": 92}],
        "slots": [{"name": "shadow", "bone": "root", "attachment": "shadow"},
                  {"name": "can", "bone": "can", "attachment": "can"},
                  {"name": "eyes", "bone": "can"},
                  {"name": "lid", "bone": "lid", "attachment": "lid"}],
        "skins": {"default": {
            "shadow": {"shadow": shadow_part(96)},
            "can": {"can": part(84, 96, [
                poly([[6, 4], [78, 4], [70, 92], [14, 92]], can),
                line([[6, 4], [78, 4], [70, 92], [14, 92]], 4, INK, True),
                line([[26, 16], [28, 82]], 4, dark), line([[42, 16], [42, 82]], 4, dark),
                line([[58, 16], [56, 82]], 4, dark),
            ], pivot=(0.5, 1.0), y=2)},
            "eyes": {"eyes": part(60, 26, [rect(2, 2, 56, 22, 10, rgb("#1f1f26")),
                                           circle(20, 13, 5, [1, 1, 1, 1]), circle(40, 13, 5, [1, 1, 1, 1]),
                                           circle(18, 14, 2.5, INK), circle(38, 14, 2.5, INK)], y=80)},
            "lid": {"lid": part(100, 30, [rect(4, 10, 92, 16, 8, dark, INK, 4),
                                          rect(38, 2, 24, 12, 5, dark, INK, 3)], pivot=(0.5, 0.85))},
        }},
        "animations": {
            "static": {"duration": 1.0, "bones": {}, "slots": {"eyes": {"attachment": [{"time": 0, "name": None}]}}},
            # Someone inside: the lid lifts, eyes peek out, the can wobbles.
            "1": {"duration": 1.2, "bones": {
                "lid": {"translate": [move(0, 0, 0), move(0.2, 0, 26), move(0.9, 0, 26), move(1.1, 0, 0)],
                        "rotate": [rot(0, 0), rot(0.2, 10), rot(0.6, 4), rot(0.9, 10), rot(1.1, 0)]},
                "can": {"rotate": [rot(0, 0), rot(0.3, 3), rot(0.6, -3), rot(0.9, 2), rot(1.2, 0)]},
            }, "slots": {"eyes": {"attachment": [{"time": 0, "name": None}, {"time": 0.2, "name": "eyes"},
                                                 {"time": 1.0, "name": None}]}}},
        },
    }


def figure(skins):
    return {"bones": HUMAN_BONES, "slots": HUMAN_SLOTS, "skins": skins, "animations": human_animations()}


# [SECTION] pool templates -------------------------------------------------------------------------------------
# Each sits in Prefabs/Game under its class's name; the root carries the pooled component. Sizes: the board scales
# a police or girl visual by 0.3 and the thief's by 1, and the whole level by 1.5, so a 260 px figure stands about
# 117 design px tall beside nodes 150 px apart.


def skeleton_object(name, data, skin=None, scale=1.0, order=10, animation="stand"):
    comp = {"type": "platform.SkeletonAnimation", "skeletonDataAsset": data, "startingAnimation": animation,
            "startingLoop": True, "sortingOrder": order}
    if skin:
        comp["initialSkinName"] = skin
    o = {"name": name, "components": [comp]}
    if scale != 1.0:
        o["scale"] = [scale, scale]
    return o


def pool_templates():
    t = {}
    t["Vok_Male"] = {"name": "Vok_Male", "components": [{"type": "Vok_Male", "IsSole": False, "Rigs": "Rig"}],
                     "children": [skeleton_object("Rig", "Figures/ChasePolice", "01")]}
    t["Vok_Duck"] = {"name": "Vok_Duck", "components": [{"type": "Vok_Duck", "IsSole": False, "Rigs": "Rig"}],
                     "children": [skeleton_object("Rig", "Figures/ChaseThief", None, 0.28, 11)]}
    girls = [skeleton_object("Skin0%d" % (i + 1), "Figures/ChaseGirl", "0%d" % (i + 1), 0.9) for i in range(SKINS)]
    t["Vok_Female"] = {"name": "Vok_Female",
                       "components": [{"type": "Vok_Female", "IsSole": False, "Rigs": [g["name"] for g in girls]}],
                       "children": girls}
    t["Vok_RubbishBin"] = {
        "name": "Vok_RubbishBin",
        "components": [{"type": "Vok_RubbishBin", "IsSole": False, "Anim": "Can",
                        "CircleSpr": "Sprites/Chase/BinHighlight"}],
        "children": [skeleton_object("Can", "Figures/ChaseBin", None, 0.45, 9, "static")]}
    t["Vok_Grass"] = {"name": "Vok_Grass", "components": [{"type": "Vok_Grass", "IsSole": False}],
                      "children": [{"name": "Tufts", "position": [0, -0.05], "components": [
                          {"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Grass", "sortingOrder": 12}]}]}
    t["Vok_Fire"] = {"name": "Vok_Fire", "components": [{"type": "Vok_Fire", "IsSole": False}],
                     "children": [{"name": "Flame", "position": [0.3, 0.12], "scale": [0.7, 0.7], "components": [
                         {"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Fire", "sortingOrder": 13}]}]}
    # The coin of the chase game's coin flights: a world sprite drawn over the board (the flight ends on a UI
    # counter, which shares world coordinates with the board).
    t["Vok_Coin"] = {"name": "Vok_Coin", "components": [
        {"type": "Vok_Coin", "IsSole": False, "_randomRange": 2},
        {"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Coin", "sortingOrder": 60}]}
    red = [0.93, 0.27, 0.22, 1]
    t["Vok_Line"] = {
        "name": "Vok_Line",
        "components": [
            {"type": "Vok_Line", "IsSole": False, "Pulley": ["PulleyA", "PulleyB"], "Texts": ["Label"]},
            {"type": "platform.LineRenderer", "positions": [], "useWorldSpace": True, "startColor": red,
             "endColor": red, "startWidth": 0.12, "endWidth": 0.12, "sortingOrder": 7}],
        "children": [
            {"name": "PulleyA", "scale": [1.2, 1.2], "components": [
                {"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Pulley", "sortingOrder": 8}]},
            {"name": "PulleyB", "scale": [1.2, 1.2], "components": [
                {"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Pulley", "sortingOrder": 8}]},
            {"name": "Label", "components": [
                {"type": "platform.TextMesh", "text": "3", "fontSize": 34, "characterSize": 1,
                 "color": [1, 1, 1, 1], "sortingOrder": 9}],
             "children": [{"name": "Back", "scale": [1.2, 1.2], "components": [
                 {"type": "platform.SpriteRenderer", "sprite": "Sprites/Chase/Label", "sortingOrder": 8}]}]},
        ]}
    return t


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    args = ap.parse_args()
    root = args.assets
    for name, spr in board_sprites().items():
        lg.write_json(os.path.join(root, "Sprites", "Chase", name + ".sprite.json"), spr)
    police = {"default": police_skin(POLICE_PALETTES[0])}
    for i, pal in enumerate(POLICE_PALETTES):
        police["0%d" % (i + 1)] = police_skin(pal)
    lg.write_json(os.path.join(root, "Figures", "ChasePolice.skeleton.json"), figure(police))
    girl = {"default": girl_skin(GIRL_PALETTES[0])}
    for i, pal in enumerate(GIRL_PALETTES):
        girl["0%d" % (i + 1)] = girl_skin(pal)
    lg.write_json(os.path.join(root, "Figures", "ChaseGirl.skeleton.json"), figure(girl))
    lg.write_json(os.path.join(root, "Figures", "ChaseThief.skeleton.json"), figure({"default": thief_skin()}))
    lg.write_json(os.path.join(root, "Figures", "ChaseBin.skeleton.json"), bin_rig())
    for name, tpl in pool_templates().items():
        lg.write_json(os.path.join(root, "Prefabs", "Game", name + ".prefab.json"), tpl)


if __name__ == "__main__":
    main()
