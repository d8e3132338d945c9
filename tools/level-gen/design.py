#!/usr/bin/env python3
"""Designs and writes the shipped chase levels (run by hand; the written files are the source of truth).

    tools/level-gen/design.py --checker build/tools/level-check/level_check [--assets assets]

Each level slot below names a graph shape and what the level introduces (police count, exits, grass, bins, the
girl) and a band of turns to the catch. For each slot the script tries a fixed, seeded series of placements of
the exits and figures on that shape, has the level checker solve every candidate (the game's own rules, the thief
as an opponent), and keeps the candidate nearest the slot's target that the checker passes. The same seed gives
the same levels.
"""

import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelgen as lg  # noqa: E402

# [SECTION] shapes by name -----------------------------------------------------------------------------------


def shape_tee():
    # A short corridor with a side pocket: the first lesson is to push the thief into a dead end.
    s = lg.path(5)
    s.node("p", 1, -2)
    s.edge("p", 2)
    return s


def shape_fork():
    s = lg.Shape()
    for i in range(4):
        s.node(("a", i), -1, -i)
        s.node(("b", i), 1, -i)
        if i:
            s.edge(("a", i), ("a", i - 1))
            s.edge(("b", i), ("b", i - 1))
    s.node("top", 0, 1)
    s.edge("top", ("a", 0))
    s.edge("top", ("b", 0))
    s.node("mid", 0, -1.5)
    s.edge("mid", ("a", 1))
    s.edge("mid", ("b", 2))
    return s


def shape_comb(teeth):
    s = lg.path(teeth, horizontal=True)
    for i in range(teeth):
        s.node(("t", i), i, -1.2)
        s.edge(i, ("t", i))
        if i % 2 == 0:
            s.node(("u", i), i, -2.4)
            s.edge(("t", i), ("u", i))
    return s


def shape_ring(n):
    s = lg.ring(n)
    for i in range(0, n, 2):
        a = math.radians(90 + 360.0 * i / n)
        s.node(("sp", i), 1.8 * math.cos(a), 1.8 * math.sin(a))
        s.edge(("sp", i), ("r", i))
    return s


def shape_wheel(n):
    s = lg.wheel(n)
    for i in range(0, n, 2):
        a = math.radians(90 + 360.0 * i / n)
        s.node(("sp", i), 1.8 * math.cos(a), 1.8 * math.sin(a))
        s.edge(("sp", i), ("r", i))
    return s


def shape_ladder(rungs):
    s = lg.ladder(rungs)
    return s


def shape_ladder_tails(rungs):
    # Tails off the first and the last rung, sideways, so the ladder keeps the board's full height.
    s = lg.ladder(rungs)
    s.node("tl", -1, -0.5)
    s.edge("tl", (0, 0))
    s.node("br", 2, -rungs + 1.5)
    s.edge("br", (1, rungs - 1))
    return s


def shape_grid(c, r, diag=False, holes=()):
    s = lg.grid(c, r, diag)
    for h in holes:
        s.remove(h)
    return s


def shape_star(arms, length):
    return lg.star(arms, length)


def shape_star_ring(arms):
    s = lg.star(arms, 2)
    for a in range(arms):
        s.edge(("arm", a, 1), ("arm", (a + 1) % arms, 1))
    return s


def shape_bridge(n):
    left = lg.ring(n, 0.8, 90, "L")
    right = lg.ring(n, 0.8, 90, "R")
    s = lg.merge(left, right, offsets=[(0, 1.25), (0, -1.25)])
    s.edge((0, ("L", n // 2)), (1, ("R", 0)))
    return s


def shape_twin_bridge(n):
    left = lg.ring(n, 0.75, 0, "L")
    right = lg.ring(n, 0.75, 0, "R")
    s = lg.merge(left, right, offsets=[(0, 1.3), (0, -1.3)])
    s.edge((0, ("L", n * 3 // 4)), (1, ("R", n // 4)))
    s.node("x", 1.3, 0)
    s.edge("x", (0, ("L", 0)))
    s.edge("x", (1, ("R", 0)))
    return s


def shape_double_ring(n, every):
    return lg.double_ring(n, 0.6, 1.25, every)


def shape_honeycomb(c, r):
    s = lg.Shape()
    for row in range(r):
        for col in range(c):
            s.node((col, row), col + (0.5 if row % 2 else 0), -row * 0.87)
    for row in range(r):
        for col in range(c):
            if col + 1 < c:
                s.edge((col, row), (col + 1, row))
            if row + 1 < r:
                s.edge((col, row), (col, row + 1))
                k = col + 1 if row % 2 else col - 1
                if 0 <= k < c:
                    s.edge((col, row), (k, row + 1))
    return s


SHAPES = {
    "tee": shape_tee,
    "path6": lambda: lg.path(6),
    "fork": shape_fork,
    "comb4": lambda: shape_comb(4),
    "comb5": lambda: shape_comb(5),
    "ring6": lambda: shape_ring(6),
    "ring8": lambda: shape_ring(8),
    "wheel6": lambda: shape_wheel(6),
    "wheel8": lambda: shape_wheel(8),
    "ladder4": lambda: shape_ladder(4),
    "ladder5": lambda: shape_ladder_tails(5),
    "ladder6": lambda: shape_ladder_tails(6),
    "grid3x3": lambda: shape_grid(3, 3),
    "grid3x4": lambda: shape_grid(3, 4),
    "grid4x4": lambda: shape_grid(4, 4),
    "grid4x4d": lambda: shape_grid(4, 4, True),
    "grid4x5": lambda: shape_grid(4, 5),
    "grid4x5h": lambda: shape_grid(4, 5, False, [(1, 2), (2, 2)]),
    "grid5x5h": lambda: shape_grid(5, 5, False, [(1, 1), (3, 1), (1, 3), (3, 3)]),
    "grid5x6h": lambda: shape_grid(5, 6, False, [(2, 1), (2, 4), (0, 0), (4, 5)]),
    "grid5x5d": lambda: shape_grid(5, 5, True, [(2, 2)]),
    "star4": lambda: shape_star(4, 2),
    "star5": lambda: shape_star(5, 2),
    "star6": lambda: shape_star(6, 2),
    "starring5": lambda: shape_star_ring(5),
    "starring6": lambda: shape_star_ring(6),
    "bridge6": lambda: shape_bridge(6),
    "bridge8": lambda: shape_twin_bridge(8),
    "dring6": lambda: shape_double_ring(6, 2),
    "dring8": lambda: shape_double_ring(8, 2),
    "honey4x4": lambda: shape_honeycomb(4, 4),
    "honey4x5": lambda: shape_honeycomb(4, 5),
    "honey5x5": lambda: shape_honeycomb(5, 5),
}

# [SECTION] the level table ----------------------------------------------------------------------------------
# (shape, police, exits, grass, bins, girl, (least, most) turns to the catch). Normal levels 0 .. 60 rise from a
# single police figure on a handful of nodes to four police with every feature; the hard set starts where the
# normal set ends.

NORMAL = [
    ("tee", 1, 1, 0, 0, False, (2, 3)),        # 0: the same lesson as level 1
    ("tee", 1, 1, 0, 0, False, (2, 3)),
    ("path6", 1, 1, 0, 0, False, (3, 4)),
    ("fork", 1, 1, 0, 0, False, (3, 5)),
    ("comb4", 1, 1, 0, 0, False, (3, 6)),
    ("comb5", 1, 2, 0, 0, False, (3, 7)),
    ("ring6", 2, 1, 0, 0, False, (2, 4)),
    ("ladder4", 2, 1, 0, 0, False, (3, 5)),
    ("star4", 2, 2, 0, 0, False, (3, 5)),
    ("ring6", 2, 2, 0, 0, False, (3, 6)),
    ("ladder4", 2, 2, 0, 0, False, (3, 6)),
    ("ladder5", 2, 2, 0, 0, False, (4, 7)),
    ("star5", 2, 2, 0, 0, False, (4, 7)),
    ("ring8", 2, 2, 2, 0, False, (3, 7)),       # 13: grass
    ("ladder5", 2, 2, 2, 0, False, (4, 7)),
    ("ring8", 2, 2, 2, 0, False, (4, 8)),
    ("ladder5", 2, 2, 0, 1, False, (3, 7)),     # 16: a bin
    ("comb5", 2, 2, 0, 1, False, (5, 8)),
    ("ring8", 2, 2, 0, 1, False, (4, 8)),
    ("bridge6", 2, 2, 2, 1, False, (4, 9)),
    ("bridge6", 2, 2, 0, 0, False, (5, 10)),
    ("ladder5", 2, 2, 0, 0, True, (3, 8)),      # 21: the girl
    ("ring8", 2, 2, 0, 0, True, (4, 9)),
    ("ladder5", 2, 2, 2, 0, True, (4, 9)),
    ("bridge6", 2, 3, 0, 0, False, (5, 8)),     # 24: three exits
    ("comb5", 2, 3, 0, 0, False, (4, 9)),
    ("bridge6", 2, 3, 0, 1, False, (5, 10)),
    ("bridge6", 2, 3, 2, 0, False, (5, 11)),
    ("comb5", 2, 3, 0, 1, True, (4, 10)),
    ("ring8", 2, 2, 2, 0, True, (5, 11)),
    ("bridge6", 2, 2, 0, 1, False, (5, 11)),
    ("grid4x4", 3, 3, 0, 0, False, (4, 9)),     # 31: three police
    ("dring6", 3, 3, 0, 0, False, (6, 10)),
    ("grid4x4", 3, 3, 0, 1, False, (5, 10)),
    ("grid4x5", 3, 3, 2, 0, False, (5, 11)),
    ("dring8", 3, 3, 0, 2, False, (5, 11)),
    ("grid4x4", 3, 3, 0, 0, True, (7, 10)),
    ("grid4x5h", 3, 3, 3, 0, False, (6, 12)),
    ("dring6", 3, 3, 0, 1, False, (6, 12)),
    ("bridge8", 3, 3, 0, 0, False, (6, 13)),
    ("grid4x4", 3, 3, 2, 1, True, (5, 12)),
    ("grid4x4d", 3, 3, 0, 0, False, (5, 12)),
    ("ladder6", 3, 3, 2, 2, False, (6, 13)),
    ("grid4x5h", 3, 3, 2, 0, False, (8, 12)),
    ("grid4x5", 3, 4, 0, 1, True, (6, 14)),
    ("dring8", 3, 3, 0, 0, False, (6, 14)),
    ("grid4x5", 3, 4, 2, 0, False, (6, 14)),
    ("grid5x5h", 3, 3, 0, 2, False, (7, 15)),
    ("bridge8", 3, 3, 3, 0, True, (7, 16)),
    ("grid4x5h", 3, 4, 2, 1, False, (7, 16)),
    ("wheel8", 3, 4, 2, 1, True, (7, 16)),
    ("grid4x4d", 4, 4, 0, 0, False, (6, 14)),   # 51: four police
    ("honey4x5", 4, 4, 0, 2, False, (7, 16)),
    ("grid5x5h", 4, 4, 3, 0, False, (7, 16)),
    ("dring8", 4, 4, 2, 1, False, (7, 17)),
    ("grid4x5", 3, 4, 0, 1, True, (7, 18)),
    ("honey5x5", 4, 4, 2, 0, False, (8, 18)),
    ("grid5x5d", 4, 4, 3, 1, False, (8, 18)),
    ("bridge8", 3, 4, 2, 2, True, (8, 20)),
    ("grid5x6h", 4, 4, 3, 2, False, (8, 20)),
    ("grid4x5h", 3, 4, 3, 1, True, (9, 22)),
]

HARD = [
    ("grid4x5h", 3, 4, 2, 1, False, (9, 18)),
    ("dring8", 3, 4, 0, 1, False, (9, 18)),
    ("grid4x5", 3, 4, 2, 1, False, (9, 18)),
    ("grid5x5h", 3, 4, 3, 1, False, (9, 20)),
    ("bridge8", 3, 4, 2, 1, True, (9, 20)),
    ("dring8", 3, 4, 3, 2, False, (9, 20)),
    ("grid4x4d", 3, 4, 2, 1, True, (9, 20)),
    ("grid5x5h", 4, 5, 0, 2, False, (10, 22)),
    ("grid5x6h", 4, 5, 3, 1, False, (10, 22)),
    ("dring8", 3, 5, 3, 1, True, (10, 22)),
    ("grid5x5d", 4, 5, 2, 2, False, (10, 22)),
    ("grid4x5", 3, 4, 3, 1, True, (10, 22)),
    ("bridge8", 4, 5, 3, 1, False, (10, 24)),
    ("grid4x5h", 3, 4, 4, 1, True, (11, 24)),
    ("grid5x6h", 4, 5, 2, 1, False, (12, 24)),
    ("grid4x5", 3, 4, 2, 2, True, (11, 26)),
    ("grid5x6h", 4, 6, 3, 2, False, (11, 26)),
    ("dring8", 4, 6, 4, 0, False, (11, 26)),
    ("grid4x4d", 3, 4, 3, 1, True, (11, 26)),
    ("grid5x5h", 4, 6, 4, 2, False, (12, 28)),
    ("grid4x5h", 3, 4, 3, 2, True, (12, 28)),
]

# [SECTION] placement search ---------------------------------------------------------------------------------


def outer_nodes(shape, pts):
    cx = sum(p[0] for p in pts.values()) / len(pts)
    cy = sum(p[1] for p in pts.values()) / len(pts)
    return sorted(shape.pos, key=lambda n: -math.dist(pts[n], (cx, cy)))


def hops(shape, start):
    dist = {start: 0}
    todo = [start]
    while todo:
        n = todo.pop(0)
        for k in shape.neighbours(n):
            if k not in dist:
                dist[k] = dist[n] + 1
                todo.append(k)
    return dist


def candidate(shape_name, police, exits, grass, bins, girl, rng):
    shape = SHAPES[shape_name]()
    pts = lg.fit(shape)
    outer = outer_nodes(shape, pts)
    pool = outer[: max(exits + 2, len(outer) // 2)]
    ex = rng.sample(pool, exits)
    free = [n for n in shape.pos if n not in ex]
    # The thief starts some way from every exit; the police start nearer the exits than the thief.
    far = [n for n in free if min(hops(shape, e).get(n, 99) for e in ex) >= 2]
    if not far:
        return None
    thief = rng.choice(far)
    free.remove(thief)
    near_thief = hops(shape, thief)
    free_no_touch = [n for n in free if near_thief.get(n, 99) >= 2]
    if len(free_no_touch) < police:
        return None
    cops = rng.sample(free_no_touch, police)
    free = [n for n in free if n not in cops]
    g = None
    if girl:
        g = rng.choice(free)
        free.remove(g)
    grass_nodes = rng.sample(free, grass) if grass else []
    free = [n for n in free if n not in grass_nodes]
    bin_nodes = rng.sample(free, bins) if bins else []
    return lg.Level(shape, ex, cops, thief, g, grass_nodes, bin_nodes)


def run_checker(checker, levels, workdir, assets):
    """Writes the levels as a normal set under a scratch content root and returns the checker's verdicts."""
    root = os.path.join(workdir, "root")
    if os.path.exists(root):
        shutil.rmtree(root)
    os.makedirs(root)
    os.symlink(os.path.abspath(os.path.join(assets, "Sprites")), os.path.join(root, "Sprites"))
    for i, lv in enumerate(levels):
        lg.write_level(root, "LevelNormal", "Level%d" % i, "leveldata", "Level%d" % i, lv)
    try:
        out = subprocess.run([checker, "--json", "--assets", root], capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        return {}
    verdicts = {}
    for line in out.stdout.splitlines():
        d = json.loads(line)
        if d["set"] == "normal":
            verdicts[int(d["level"][5:])] = d
    return verdicts


def choose(slot, checker, workdir, assets, seed, tries=64):
    shape, police, exits, grass, bins, girl, (lo, hi) = slot
    rng = random.Random(seed)
    cands = []
    for _ in range(tries * 4):
        c = candidate(shape, police, exits, grass, bins, girl, rng)
        if c:
            cands.append(c)
        if len(cands) >= tries:
            break
    verdicts = run_checker(checker, cands, workdir, assets)
    target = (lo + hi) / 2
    best, best_score = None, None
    passed = [v["turns"] for v in verdicts.values() if v["ok"] and v["set"] == "normal"]
    choose.last_stats = (len(cands), sorted(passed))
    for i, c in enumerate(cands):
        v = verdicts.get(i)
        if not v or not v["ok"] or v["turns"] is None:
            continue
        t = v["turns"]
        if t < 2:  # caught at once: nothing to solve
            continue
        score = abs(t - target) + (0 if lo <= t <= hi else 10)
        if best is None or score < best_score:
            best, best_score = (c, v), score
    return best


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--checker", required=True)
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    ap.add_argument("--only", choices=["normal", "hard"])
    ap.add_argument("--slots", help="comma-separated level numbers to redo (the others stay as written)")
    ap.add_argument("--order-hard", action="store_true", help="afterwards, renumber the hard set by difficulty")
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="level-gen-")
    sets = [("normal", NORMAL, "LevelNormal", "Level", "leveldata", 1000),
            ("hard", HARD, "LevelHard", "LevelHard", "leveldatahard", 5000)]
    for label, table, tfolder, tprefix, gfolder, seed0 in sets:
        if args.only and args.only != label:
            continue
        redo = set(int(x) for x in args.slots.split(",")) if args.slots else None
        if redo is None:
            for d in (tfolder, gfolder):
                shutil.rmtree(os.path.join(args.assets, d), ignore_errors=True)
        for n, slot in enumerate(table):
            if redo is not None and n not in redo:
                continue
            found = None
            lo, hi = slot[6]
            for attempt in range(4):  # a further seeded series when a shape is stingy with winnable placements
                got = choose(slot, args.checker, work, args.assets, seed0 + n + 100 * attempt)
                if got and (not found or lo <= got[1]["turns"] <= hi):
                    found = got
                if found and lo <= found[1]["turns"] <= hi:
                    break
            if not found:
                sys.exit("level-gen: no winnable placement for %s %d (%s); change its row in the table" %
                         (label, n, slot[0]))
            lv, v = found
            lg.write_level(args.assets, tfolder, tprefix + str(n), gfolder, "Level%d" % n, lv)
            print("%s %2d %-10s police %d exits %d turns %s%s" % (label, n, slot[0], slot[1], slot[2], v["turns"],
                                                                  " chance %.3f" % v["chance"] if "chance" in v else ""))
    shutil.rmtree(work, ignore_errors=True)
    if args.order_hard:
        order_hard(args.checker, args.assets)


def order_hard(checker, assets):
    """Renumbers the hard set from easiest to hardest by the checker's turns (LevelHard0 stays first: the game
    never opens it but by going back from LevelHard1)."""
    out = subprocess.run([checker, "--json", "--assets", assets], capture_output=True, text=True)
    turns = {}
    for line in out.stdout.splitlines():
        d = json.loads(line)
        if d["set"] == "hard" and d.get("turns") is not None:
            turns[int(d["level"][len("LevelHard"):])] = d["turns"]
    rest = sorted((n for n in turns if n != 0), key=lambda n: (turns[n], n))
    order = [0] + rest
    files = {}
    for n in order:
        with open(os.path.join(assets, "LevelHard", "LevelHard%d.prefab.json" % n)) as f:
            tpl = json.load(f)
        with open(os.path.join(assets, "leveldatahard", "Level%d.asset.json" % n)) as f:
            graph = json.load(f)
        files[n] = (tpl, graph)
    for new, old in enumerate(order):
        tpl, graph = files[old]
        tpl["name"] = "LevelHard%d" % new
        lg.write_json(os.path.join(assets, "LevelHard", "LevelHard%d.prefab.json" % new), tpl)
        lg.write_json(os.path.join(assets, "leveldatahard", "Level%d.asset.json" % new), graph)
        print("hard %2d <- %2d (%d turns)" % (new, old, turns[old]))


if __name__ == "__main__":
    main()
