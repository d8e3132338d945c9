#!/usr/bin/env python3
"""Writes the line game's level templates, assets/level/Level<n>.prefab.json (run by hand; the output is committed).

    tools/line-gen/levels.py [--assets assets] [--only 7,12] [--verbose]

Each row of table.py places the figures, the destinations, the walls and the hazards of one level and says which
destination each figure's solution ends at. This script finds the solution's hint paths: for every figure it
tries the straight line and detours through one or two waypoints (seeded, so the same table gives the same
files), keeps routes that stay inside the board and clear of walls, and plays the figures together in a small
model of the walk (2.0 s per walk, figures meet within 0.8, traps, monsters, switch doors, cars and bees) until
a set of routes wins with room to spare. It also plays the plan a careless player would draw (every figure
straight to its door) and reports whether it loses. The level checker (tools/line-check) then plays every
written level in the game itself; this model only chooses the routes.
"""

import argparse
import json
import math
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import table  # noqa: E402

# [SECTION] the contract's numbers -------------------------------------------------------------------------------

# Where lines may run: clear of the screen's edges and of the in-game page's bars at the top and the bottom.
PLAY = (-3.3, -4.0, 3.3, 4.4)
WALK_SECONDS = 2.0
DRAG_STEP = 0.125  # how far the checker's pointer moves a frame
DT = 1.0 / 60
FIGURE_RADIUS = 0.4
FIGURE_CENTRE = 0.5  # the figure's collider sits this far above its feet
START_RISE = 0.5  # hint paths start here above the feet (the press area: within 1.0 of the feet + (0, 1))
DEST_SIZE = (1.2, 1.6)
END_DROP = 0.3  # hint paths end this far below a destination's centre (inside its box)
TRAP_RADIUS = 0.4
MONSTER_HALF = 1.0  # the scan makes the monster's box 2 x 2
MONSTER_REACH = 4.0
MONSTER_SPEED = 2.0
CAR_SIZE = (1.4, 0.8)
CAR_WAIT = 3.0
BEE_RADIUS = 0.35
BEE_SECONDS = 5.0
SWITCH_RADIUS = 0.45
WALL_CLEARANCE = 0.3  # a drawn line keeps this far from walls (the pointer's samples cut corners a little)
SAFE = 0.25  # a winning plan keeps this much more than touching distance from every danger

SPRITES = "Sprites/Line/"
DEST_ART = {"Male": "DestMale", "Female": "DestFemale", "Both": "DestBoth"}


def dest_kind(name):
    for kind in ("Male", "Female", "Both"):
        if "Toilet" + kind in name or "Door" + kind in name:
            return kind
    raise ValueError("not a destination name: " + name)


def accepts(dest_name, gender):
    # The game's test: the destination's name contains the gender (case-sensitive) or "Both".
    return gender in dest_name or "Both" in dest_name


# [SECTION] geometry ---------------------------------------------------------------------------------------------


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def point_seg(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2))
    return dist(p, (a[0] + t * dx, a[1] + t * dy))


def point_box(p, c, half):
    dx = max(abs(p[0] - c[0]) - half[0], 0.0)
    dy = max(abs(p[1] - c[1]) - half[1], 0.0)
    return math.hypot(dx, dy)


def seg_box(a, b, c, half):
    """Distance between segment ab and the box of centre c and half sizes `half` (0 when they touch)."""
    # Clip the segment to the box (slab test); any overlap means 0.
    t0, t1 = 0.0, 1.0
    inside = True
    for k in range(2):
        d = b[k] - a[k]
        lo, hi = c[k] - half[k], c[k] + half[k]
        if abs(d) < 1e-12:
            if a[k] < lo or a[k] > hi:
                inside = False
                break
        else:
            u, v = (lo - a[k]) / d, (hi - a[k]) / d
            if u > v:
                u, v = v, u
            t0, t1 = max(t0, u), min(t1, v)
            if t0 > t1:
                inside = False
                break
    if inside:
        return 0.0
    corners = [(c[0] + sx * half[0], c[1] + sy * half[1]) for sx in (-1, 1) for sy in (-1, 1)]
    return min([point_box(a, c, half), point_box(b, c, half)] + [point_seg(q, a, b) for q in corners])


def path_length(pts):
    return sum(dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def along(pts, f):
    """The point at fraction f of the polyline's length."""
    total = path_length(pts)
    goal = f * total
    for i in range(len(pts) - 1):
        seg = dist(pts[i], pts[i + 1])
        if goal <= seg or i == len(pts) - 2:
            u = 0.0 if seg == 0 else min(1.0, goal / seg)
            return (pts[i][0] + (pts[i + 1][0] - pts[i][0]) * u, pts[i][1] + (pts[i + 1][1] - pts[i][1]) * u)
        goal -= seg
    return pts[-1]


def out_quad(u):
    return 1 - (1 - u) * (1 - u)


# [SECTION] the level --------------------------------------------------------------------------------------------


class Level:
    def __init__(self, row):
        self.row = row
        self.n = row["n"]
        self.figures = [(name, (x, y)) for name, x, y in row["fig"]]
        self.dests = [(name, (x, y)) for name, x, y in row["dest"]]
        self.goal = row["goal"]
        self.walls = [((x, y), (w / 2, h / 2)) for x, y, w, h in row.get("walls", [])]
        self.traps = [(x, y) for x, y in row.get("traps", [])]
        self.monsters = [(x, y) for x, y in row.get("monsters", [])]
        self.cars = [((x, y), (dx, dy), t) for x, y, dx, dy, t in row.get("cars", [])]
        self.bees = [((x, y), (dx, dy)) for x, y, dx, dy in row.get("bees", [])]
        # A switch, its door (centre, half sizes) and the door's opening offset.
        self.doors = [((s[0], s[1]), ((d[0], d[1]), (d[2] / 2, d[3] / 2)), (m[0], m[1]))
                      for s, d, m in row.get("doors", [])]
        self.timed = bool(self.cars or self.bees)

    def gender(self, i):
        return "Female" if "Female" in self.figures[i][0] else "Male"

    def start(self, i):
        x, y = self.figures[i][1]
        return (x, y + START_RISE)

    def end(self, i, d=None):
        x, y = self.dests[self.goal[i] if d is None else d][1]
        return (x, y - END_DROP)

    def route_ok(self, pts):
        for p in pts:
            if not (PLAY[0] <= p[0] <= PLAY[2] and PLAY[1] <= p[1] <= PLAY[3]):
                return False
        for i in range(len(pts) - 1):
            for c, half in self.walls:
                if seg_box(pts[i], pts[i + 1], c, half) < WALL_CLEARANCE:
                    return False
        return True


# [SECTION] the walk model ---------------------------------------------------------------------------------------


def hazard_positions(level, t):
    """Cars and bees at game time t (seconds since the level started)."""
    cars = []
    for pos, move, secs in level.cars:
        if t < CAR_WAIT:
            k = 0.0
        else:
            u = (t - CAR_WAIT) % (secs + CAR_WAIT)
            k = min(1.0, u / secs)
        cars.append((pos[0] + move[0] * k, pos[1] + move[1] * k))
    bees = []
    for pos, move in level.bees:
        u = t % (2 * BEE_SECONDS)
        k = out_quad(u / BEE_SECONDS) if u < BEE_SECONDS else out_quad((2 * BEE_SECONDS - u) / BEE_SECONDS)
        bees.append((pos[0] + move[0] * k, pos[1] + move[1] * k))
    return cars, bees


def ideal_track(route):
    """Where the figure stands in each frame of a walk that lasts exactly WALK_SECONDS."""
    steps = int(round(WALK_SECONDS / DT))
    return [along(route, s / steps) for s in range(steps)]


def game_track(route):
    """The same walk as the game makes it: the drag (DRAG_STEP a frame, a sample every second frame) gives the
    walking path, whose stretches share WALK_SECONDS, and each stretch's wait ends on a frame."""
    pointer = [route[0]]
    for a, b in zip(route, route[1:]):
        d = dist(a, b)
        k = 1
        while d - k * DRAG_STEP > 0:
            u = k * DRAG_STEP / d
            pointer.append((a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u))
            k += 1
        pointer.append(b)
    pointer.append(route[-1])
    path, old = [], route[0]
    for f in range(1, len(pointer), 2):  # frame f + 1 of the drag
        if dist(pointer[f], old) > 0.1:
            path.append(pointer[f])
        old = pointer[f]
    if len(path) < 2:
        return ideal_track(route)
    total = path_length(path)
    track = []
    for a, b in zip(path, path[1:]):
        secs = WALK_SECONDS * dist(a, b) / total
        frames = max(1, math.ceil(secs / DT - 1e-6))
        for f in range(frames):
            u = min(1.0, f * DT / secs) if secs > 0 else 1.0
            track.append((a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u))
    return track


def play(level, routes, t0=0.0, margin=SAFE, model=ideal_track):
    """Walks every figure on its route from game time t0. Returns (outcome, closest approach to a loss):
    outcome is "win", "rejected", or what ended the walk ("meeting", "trap", "monster", "door", "car", "bee")."""
    n = len(routes)
    track = [model(r) for r in routes]
    steps = max(len(t) for t in track)
    monsters = [list(m) for m in level.monsters]
    targets = [None] * len(monsters)
    opened = [None] * len(level.doors)
    closest = float("inf")
    for s in range(steps):
        t = s * DT
        # Figures that have arrived take part in no more contacts.
        live = [i for i in range(len(routes)) if s < len(track[i])]
        centres = [(track[i][s][0], track[i][s][1] + FIGURE_CENTRE) for i in live]
        feet = {i: track[i][s] for i in live}
        n = len(live)
        for i in range(n):
            for j in range(i + 1, n):
                gap = dist(centres[i], centres[j]) - 2 * FIGURE_RADIUS
                closest = min(closest, gap)
                if gap < margin:
                    return "meeting", closest
        for c in centres:
            for trap in level.traps:
                gap = dist(c, trap) - FIGURE_RADIUS - TRAP_RADIUS
                closest = min(closest, gap)
                if gap < margin:
                    return "trap", closest
        for k, (switch, _door, _move) in enumerate(level.doors):
            if opened[k] is None and any(dist(c, switch) < SWITCH_RADIUS + FIGURE_RADIUS - margin for c in centres):
                opened[k] = t
        for k, (_switch, (dc, dh), _move) in enumerate(level.doors):
            if opened[k] is not None and t > opened[k] + 0.1:
                continue
            for c in centres:
                gap = point_box(c, dc, dh) - FIGURE_RADIUS
                closest = min(closest, gap)
                if gap < margin:
                    return "door", closest
        cars, bees = hazard_positions(level, t0 + t)
        for c in centres:
            for car in cars:
                gap = point_box(c, car, (CAR_SIZE[0] / 2, CAR_SIZE[1] / 2)) - FIGURE_RADIUS
                closest = min(closest, gap)
                if gap < margin:
                    return "car", closest
            for bee in bees:
                gap = dist(c, bee) - FIGURE_RADIUS - BEE_RADIUS
                closest = min(closest, gap)
                if gap < margin:
                    return "bee", closest
        for k, m in enumerate(monsters):
            for c in centres:
                gap = point_box(c, m, (MONSTER_HALF, MONSTER_HALF)) - FIGURE_RADIUS
                closest = min(closest, gap)
                if gap < margin:
                    return "monster", closest
            if targets[k] is not None and targets[k] not in feet:
                targets[k] = None  # the chased figure arrived
            if targets[k] is None:
                near = [(dist(m, c), live[j]) for j, c in enumerate(centres)
                        if dist(m, c) <= MONSTER_REACH + FIGURE_RADIUS + margin]
                if near:
                    targets[k] = min(near)[1]
            if targets[k] is not None:
                to = feet[targets[k]]
                d = dist(m, to)
                if d > 1e-5:
                    m[0] += (to[0] - m[0]) / d * MONSTER_SPEED * DT
                    m[1] += (to[1] - m[1]) / d * MONSTER_SPEED * DT
    return "win", closest


def play_taken(level, plan):
    """The destination check of a plan: (figure, destination index) in the order the lines are drawn."""
    taken = set()
    for i, d in plan:
        if d in taken or not accepts(level.dests[d][0], level.gender(i)):
            return False
        taken.add(d)
    return True


def phases(level):
    # Walk start times to try for cars and bees: two full periods after the first car's wait.
    if not level.timed:
        return [0.0]
    span = 2 * max([2 * BEE_SECONDS] * bool(level.bees) + [secs + CAR_WAIT for _p, _m, secs in level.cars])
    return [CAR_WAIT + k * 0.1 for k in range(int(span / 0.1))]


def score(level, routes):
    """None if the plan never wins; otherwise (longest run of winning start phases in seconds, closest approach)."""
    if level.timed:
        # What does not depend on when the walks start (meetings, traps, monsters, doors) is played once first.
        still = Level(dict(level.row, cars=[], bees=[]))
        if play(still, routes)[0] != "win" or play(still, routes, model=game_track)[0] != "win":
            return None
    best_run, run, closest = 0.0, 0.0, float("inf")
    for t0 in phases(level):
        outcome, gap = play(level, routes, t0)
        if outcome == "win":
            outcome, gap2 = play(level, routes, t0, model=game_track)
            gap = min(gap, gap2)
        if outcome == "win":
            run += 0.1
            best_run = max(best_run, run)
            closest = min(closest, gap)
        else:
            run = 0.0
    if best_run == 0.0:
        return None
    return best_run, closest


# [SECTION] finding the hint paths -------------------------------------------------------------------------------


def candidates(level, i, rng):
    s, e = level.start(i), level.end(i)
    out = [[s, e]]
    grid = [(x * 0.5, y * 0.5) for x in range(-6, 7) for y in range(-11, 10)]
    for v in grid:
        out.append([s, v, e])
    for _ in range(600):
        out.append([s, rng.choice(grid), rng.choice(grid), e])
    ok = [r for r in out if level.route_ok(r)]
    # Shorter and straighter first; a waypoint costs a little so the straight line wins ties. A few of each
    # length of detour, so that the search also meets the longer detours that change a figure's timing.
    cost = lambda r: path_length(r) + 0.6 * (len(r) - 2)  # noqa: E731
    ok.sort(key=cost)
    if not ok:
        return ok
    base, buckets, spread = cost(ok[0]), {}, []
    for r in ok:
        b = int((cost(r) - base) / 0.4)
        if len(buckets.setdefault(b, [])) < 4:
            buckets[b].append(r)
            spread.append(r)
    return spread


def solve(level, rng, verbose=False):
    fixed = level.row.get("via", {})
    per = []
    for i in range(len(level.figures)):
        if i in fixed:
            route = [level.start(i)] + [tuple(p) for p in fixed[i]] + [level.end(i)]
            if not level.route_ok(route):
                raise SystemExit("Level%d: the waypoints given for %s leave the play area or run into a wall"
                                 % (level.n, level.figures[i][0]))
            per.append([route])
            continue
        alone = []
        for r in candidates(level, i, rng):
            # Alone, with every door open: another figure may be the one that presses the switch.
            solo = Level(dict(level.row, fig=[level.row["fig"][i]], goal=[level.goal[i]], doors=[]))
            if score(solo, [r]) is not None:
                alone.append(r)
            if len(alone) >= 60:
                break
        if not alone:
            raise SystemExit("Level%d: no route for figure %s on its own" % (level.n, level.figures[i][0]))
        per.append(alone)
    # Best-first over the figures' candidate lists: the cheapest sums of ranks first.
    combos = [[]]
    for lst in per:
        combos = [c + [k] for c in combos for k in range(len(lst))]
    combos.sort(key=lambda c: (sum(c), max(c)))
    need = 1.0 if level.timed else 0.0
    for c in combos[:20000]:
        routes = [per[i][k] for i, k in enumerate(c)]
        got = score(level, routes)
        if got is not None and got[0] >= need:
            if verbose:
                print("  Level%d: plan %s, winning phases %.1f s, closest %.2f" % (level.n, c, got[0], got[1]))
            return routes
    raise SystemExit("Level%d: no plan wins" % level.n)


def careless(level, routes):
    """What a careless player would see: every figure drawn straight to its own door, or one figure sent to a
    door that rejects it (straight, or along its hint route with the last leg turned to that door). The first of
    these that loses, as (name, outcome), or None."""
    straight = [[level.start(i), level.end(i)] for i in range(len(level.figures))]
    if all(level.route_ok(r) for r in straight):
        results = {play(level, straight, t0, margin=-SAFE)[0] for t0 in phases(level)}
        if "win" not in results:
            return "straight", sorted(results)[0]
    for i, r in enumerate(routes):
        for k in range(1, len(r) - 1):
            short = [list(x) for x in routes]
            short[i] = r[:k] + r[k + 1:]
            if level.route_ok(short[i]):
                results = {play(level, short, t0, margin=-SAFE)[0] for t0 in phases(level)}
                if "win" not in results:
                    return "shortcut", sorted(results)[0]
    for i in range(len(level.figures)):
        for d in range(len(level.dests)):
            if not accepts(level.dests[d][0], level.gender(i)) or any(
                    level.goal[j] == d for j in range(i)):
                for r in ([level.start(i), level.end(i, d)], routes[i][:-1] + [level.end(i, d)]):
                    if level.route_ok(r):
                        return "wrong door", "rejected"
    return None


# [SECTION] the template -----------------------------------------------------------------------------------------


def xy(p):
    return [round(p[0], 3), round(p[1], 3)]


def sprite(name, order):
    return {"type": "platform.SpriteRenderer", "sprite": SPRITES + name, "sortingOrder": order}


def figure_json(name, pos):
    return {
        "name": name, "tag": "Player", "layer": "Line", "position": xy(pos),
        "components": [
            {"type": "platform.CircleCollider2D", "isTrigger": True, "radius": FIGURE_RADIUS,
             "offset": [0, FIGURE_CENTRE]},
            {"type": "platform.Rigidbody2D", "bodyType": 1, "gravityScale": 0},
        ],
        "children": [{"name": "Line", "components": [
            {"type": "platform.LineRenderer", "positions": [], "useWorldSpace": True, "startWidth": 0.12,
             "endWidth": 0.12}]}],
    }


def dest_json(name, pos):
    return {
        "name": name, "layer": "Destination", "position": xy(pos),
        "components": [{"type": "platform.BoxCollider2D", "isTrigger": True, "size": list(DEST_SIZE)}],
        "children": [{"name": "Art", "components": [sprite(DEST_ART[dest_kind(name)], 1)]}],
    }


def block_json(name, c, half, art, extra, tag=None, layer=None, trigger=False, order=0):
    o = {"name": name, "position": xy(c), "scale": [round(2 * half[0], 3), round(2 * half[1], 3)],
         "components": [{"type": "platform.BoxCollider2D", "isTrigger": trigger, "size": [1, 1]}, sprite(art, order)]
         + extra}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    return o


def numbered(base, k, count):
    return base if count == 1 else "%s%d" % (base, k + 1)


def template(level, routes):
    kids = [{"name": "Board", "components": [sprite("Board", -100)]}]
    for k, (c, half) in enumerate(level.walls):
        kids.append(block_json(numbered("Wall", k, len(level.walls)), c, half, "Wall", [], layer="Wall"))
    for k, (switch, (dc, dh), move) in enumerate(level.doors):
        door = numbered("Door", k, len(level.doors))
        kids.append(block_json(door, dc, dh, "Door", [], tag="Trap", trigger=True, order=2))
        kids.append({"name": numbered("Switch", k, len(level.doors)), "position": xy(switch), "components": [
            {"type": "platform.CircleCollider2D", "isTrigger": True, "radius": SWITCH_RADIUS},
            sprite("Switch", 2),
            {"type": "Zel_SwitchDoor", "Move": [move[0], move[1], 0], "Door": door,
             "GraphicSpr": SPRITES + "SwitchPressed"}]})
    for name, pos in level.dests:
        kids.append(dest_json(name, pos))
    for k, p in enumerate(level.traps):
        kids.append({"name": numbered("Trap", k, len(level.traps)), "tag": "Trap", "position": xy(p), "components": [
            {"type": "platform.CircleCollider2D", "isTrigger": True, "radius": TRAP_RADIUS},
            sprite("Trap0", 3),
            {"type": "platform.Animator", "enabled": False,
             "frames": [SPRITES + "Trap%d" % f for f in (1, 2, 3)], "frameSeconds": 0.08, "loop": False}]})
    for k, p in enumerate(level.monsters):
        kids.append({"name": numbered("Monster", k, len(level.monsters)), "tag": "Trap", "position": xy(p),
                     "components": [{"type": "platform.BoxCollider2D", "isTrigger": True,
                                     "size": [2 * MONSTER_HALF, 2 * MONSTER_HALF]}]})
    for k, (pos, move, secs) in enumerate(level.cars):
        kids.append({"name": numbered("Car", k, len(level.cars)), "tag": "Trap", "position": xy(pos),
                     "components": [{"type": "platform.BoxCollider2D", "isTrigger": True, "size": list(CAR_SIZE)},
                                    sprite("Car", 4),
                                    {"type": "Zel_Car", "Move": [move[0], move[1], 0], "time": secs,
                                     "IsLoop": True}]})
    for k, (pos, move) in enumerate(level.bees):
        kids.append({"name": numbered("Bee", k, len(level.bees)), "tag": "Trap", "position": xy(pos),
                     "components": [{"type": "platform.CircleCollider2D", "isTrigger": True, "radius": BEE_RADIUS},
                                    sprite("Bee", 5), {"type": "Zel_Bee", "Move": [move[0], move[1], 0]}]})
    for name, pos in level.figures:
        kids.append(figure_json(name, pos))
    paths = []
    for i, r in enumerate(routes):
        pts = [{"name": "Pointer", "position": xy(r[0]), "components": [sprite("HintPointer", 250)]}]
        pts += [{"name": "P%d" % k, "position": xy(p)} for k, p in enumerate(r)]
        paths.append({"name": "Path%d" % i, "children": pts})
    kids.append({"name": "Hint", "children": paths})
    return {"name": "Level%d" % level.n, "children": kids}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1)
    # Short number lists on one line, so the files read like tables.
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]",
                  text)
    with open(path, "w") as f:
        f.write(text + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--assets", default=os.path.join(here, "..", "..", "assets"))
    ap.add_argument("--only", default="", help="comma-separated level numbers")
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args()
    only = {int(x) for x in a.only.split(",") if x}
    numbers = [row["n"] for row in table.LEVELS]
    if numbers != list(range(len(numbers))):
        raise SystemExit("table.py: level numbers must run 0, 1, 2, ... without gaps")
    for row in table.LEVELS:
        if only and row["n"] not in only:
            continue
        level = Level(row)
        if not play_taken(level, list(enumerate(level.goal))):
            raise SystemExit("Level%d: the goals send a figure to a door that turns it away" % level.n)
        routes = solve(level, random.Random(1000 + level.n), a.verbose)
        wrong = careless(level, routes)
        print("Level%-3d %-44s wrong plan: %s" % (level.n, row["intro"][:44],
                                                  "%s (%s)" % wrong if wrong else "NONE"))
        write_json(os.path.join(a.assets, "level", "Level%d.prefab.json" % level.n), template(level, routes))


if __name__ == "__main__":
    main()
