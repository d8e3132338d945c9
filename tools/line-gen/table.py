"""The line game's levels, one row each (read by levels.py, which finds the hint paths and writes the templates).

Units are world units (100 design pixels); the board runs x -3.6 .. 3.6, y -6.67 .. 6.67 and lines stay within
x -3.3 .. 3.3, y -5.7 .. 5.0, clear of the in-game page's bars. A figure stands on its feet (about 1.8 tall);
a destination is drawn around its centre (1.2 x 1.6).

    fig      (name, x, y): "Male", "Female", "Male2", ...
    dest     (name, x, y): names with ToiletMale / DoorMale, ToiletFemale / DoorFemale, ToiletBoth / DoorBoth
    goal     per figure, the index in dest of the solution's destination
    walls    (x, y, width, height)
    traps    (x, y)
    monsters (x, y)
    cars     (x, y, dx, dy, seconds per crossing)
    bees     (x, y, dx, dy)
    doors    ((switch x, y), (door x, y, width, height), (opening dx, dy))
    via      optional: {figure index: [(x, y), ...]} waypoints fixed by hand
"""

TOP = 3.4
BOT = -4.6

# A barrier across the board at height y with a door of `width` centred at x (the walls fill the rest).
def barrier(y, x, width, thick=0.4):
    left, right = x - width / 2, x + width / 2
    walls = []
    if left > -3.6:
        walls.append((round((-3.6 + left) / 2, 3), y, round(left + 3.6, 3), thick))
    if right < 3.6:
        walls.append((round((right + 3.6) / 2, 3), y, round(3.6 - right, 3), thick))
    return walls


LEVELS = [
    # -- first steps: one figure, its door, a door that is not its own
    dict(n=0, intro="one figure walks up to its door",
         fig=[("Male", 0, BOT)], dest=[("ToiletMale", 0, TOP), ("ToiletFemale", -2.3, TOP)], goal=[0]),
    dict(n=1, intro="one figure, one door of its own",
         fig=[("Male", -1.2, BOT)], dest=[("ToiletFemale", -1.6, TOP), ("ToiletMale", 1.6, TOP)], goal=[1]),
    dict(n=2, intro="the female figure and her door",
         fig=[("Female", 1.2, BOT)], dest=[("ToiletFemale", -1.6, TOP), ("ToiletMale", 1.6, TOP)], goal=[0]),
    dict(n=3, intro="two figures, two doors side by side",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletMale", -2, TOP), ("ToiletFemale", 2, TOP)], goal=[0, 1]),
    # -- crossings: every walk lasts 2.0 s, so straight crossing lines meet
    dict(n=4, intro="two lines cross: one must take a detour",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletFemale", -2, TOP), ("ToiletMale", 2, TOP)], goal=[1, 0]),
    dict(n=5, intro="a crossing near the bottom",
         fig=[("Female", -1.2, BOT), ("Male", 1.2, BOT)],
         dest=[("DoorMale", -2.4, 0.5), ("DoorFemale", 2.4, 0.5)], goal=[1, 0]),
    dict(n=6, intro="a shared door: the first line there is right",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletBoth", -2, TOP), ("ToiletFemale", 2, TOP)], goal=[0, 1]),
    dict(n=7, intro="the shared door goes to the one who needs it",
         fig=[("Female", -2, BOT), ("Male", 2, BOT)],
         dest=[("ToiletMale", -2, TOP), ("ToiletBoth", 2, TOP)], goal=[1, 0]),
    dict(n=8, intro="three figures, three crossing lines",
         fig=[("Male", -2.5, BOT), ("Female", 0, BOT), ("Male2", 2.5, BOT)],
         dest=[("ToiletMale", -2.5, TOP), ("ToiletFemale", 0, TOP), ("ToiletMale2", 2.5, TOP)], goal=[2, 1, 0]),
    # -- walls: lines cannot cross them
    dict(n=9, intro="a wall: go round it",
         fig=[("Male", 0, BOT)], dest=[("ToiletMale", 0, TOP), ("ToiletFemale", -2.4, TOP)], goal=[0],
         walls=[(0.6, -0.5, 5.4, 0.4)]),
    dict(n=10, intro="a wall between two crossing lines",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletFemale", -2, TOP), ("ToiletMale", 2, TOP)], goal=[1, 0],
         walls=[(0, 0.2, 0.4, 3.6)]),
    dict(n=11, intro="one gap in the wall for two figures",
         fig=[("Male", -2.5, BOT), ("Female", 2.5, BOT)],
         dest=[("ToiletMale", -2.5, TOP), ("ToiletFemale", 2.5, TOP)], goal=[0, 1],
         walls=barrier(-0.3, 0, 1.6)),
    dict(n=12, intro="a trap on the way",
         fig=[("Male", 0, BOT)], dest=[("ToiletMale", 0, TOP), ("ToiletFemale", -2.4, TOP)], goal=[0],
         traps=[(0, -0.6)]),
    dict(n=13, intro="traps and a crossing",
         fig=[("Female", -2, BOT), ("Male", 2, BOT)],
         dest=[("ToiletMale", -2, TOP), ("ToiletFemale", 2, TOP)], goal=[1, 0],
         traps=[(-1.6, 0.2), (1.6, 0.2), (0, -2.6)]),
    dict(n=14, intro="a trap in the wall's gap",
         fig=[("Male", -1.5, BOT), ("Female", 1.5, BOT)],
         dest=[("ToiletBoth", 0, TOP), ("ToiletMale", -2.5, TOP)], goal=[1, 0],
         walls=barrier(-0.4, -0.2, 3.2), traps=[(-0.2, -0.4)]),
    # -- monsters: they hunt any walking figure that comes within reach
    dict(n=15, intro="a monster: keep away from it",
         fig=[("Male", 1.8, BOT)], dest=[("ToiletMale", 1.8, TOP), ("ToiletFemale", -2.2, TOP)], goal=[0],
         monsters=[(-1.4, 0.2)]),
    dict(n=16, intro="a monster between two lines",
         fig=[("Male", -2.2, BOT), ("Female", 2.2, BOT)],
         dest=[("ToiletMale", -2.2, TOP), ("ToiletFemale", 2.2, TOP)], goal=[0, 1],
         monsters=[(0, -2.6)]),
    dict(n=17, intro="a monster behind a wall",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletMale", -2, TOP), ("DoorFemale", 2, TOP)], goal=[0, 1],
         walls=[(0.6, -0.3, 5.4, 0.4)], monsters=[(3.0, 1.4)]),
    # -- switch doors: a figure on the switch opens the door
    dict(n=18, intro="a switch opens the door",
         fig=[("Male", 0, BOT)], dest=[("ToiletMale", 0, TOP), ("ToiletFemale", -2.4, TOP)], goal=[0],
         walls=barrier(0, 0, 1.6), doors=[((-2.2, -2.2), (0, 0, 1.6, 0.4), (1.6, 0))]),
    dict(n=19, intro="one figure opens the door for another",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletMale", -2, TOP), ("ToiletFemale", 2.3, TOP)], goal=[0, 1],
         walls=[(-3.35, 0, 0.5, 0.4), (0.1, 0, 3.0, 0.4)],
         doors=[((0.4, -2.6), (-2.1, 0, 1.5, 0.4), (1.5, 0))]),
    dict(n=20, intro="the switch is behind a wall",
         fig=[("Female", 1.5, BOT)], dest=[("ToiletFemale", -1.5, TOP), ("ToiletMale", 2, TOP)], goal=[0],
         walls=barrier(0.8, -1.5, 1.6) + [(-0.6, -2.6, 3.8, 0.4)],
         doors=[((-0.6, -4.9), (-1.5, 0.8, 1.6, 0.4), (1.6, 0))],
         via={0: [(-0.6, -5.2), (-3.0, -3.2), (-3.0, -1.8), (-1.5, -0.4)]}),
    # -- cars: they cross the road every few seconds
    dict(n=21, intro="a car crosses the road: let go when it has passed",
         fig=[("Male", 0, BOT)], dest=[("ToiletMale", 0, TOP), ("ToiletFemale", -2.4, TOP)], goal=[0],
         cars=[(-5, -0.4, 10, 0, 3)]),
    dict(n=22, intro="a car and a crossing",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletFemale", -2, TOP), ("ToiletMale", 2, TOP)], goal=[1, 0],
         cars=[(5, 1.0, -10, 0, 3)]),
    # -- bees: back and forth over 5 s
    dict(n=23, intro="a bee guards the path",
         fig=[("Female", 0, BOT)], dest=[("ToiletFemale", 0, TOP), ("ToiletMale", 2.4, TOP)], goal=[0],
         bees=[(-2.6, -0.4, 5.2, 0)]),
    dict(n=24, intro="a bee in the wall's gap",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletMale", -2, TOP), ("ToiletFemale", 2, TOP)], goal=[0, 1],
         walls=barrier(-0.2, 0, 2.4), bees=[(-0.9, -0.2, 1.8, 0)]),
    # -- everything together
    dict(n=25, intro="three figures and a shared door",
         fig=[("Male", -2.5, BOT), ("Female", 0, BOT), ("Female2", 2.5, BOT)],
         dest=[("ToiletFemale", -2.5, TOP), ("ToiletMale", 0, TOP), ("ToiletBoth", 2.5, TOP)], goal=[1, 2, 0]),
    dict(n=26, intro="walls and traps, two figures",
         fig=[("Female", -2, BOT), ("Male", 2, BOT)],
         dest=[("DoorMale", -2.2, TOP), ("DoorFemale", 2.2, TOP)], goal=[1, 0],
         walls=[(-1.6, 0.2, 4.0, 0.4)], traps=[(1.4, 0.2), (-1.2, -1.6)]),
    dict(n=27, intro="a monster and a shared door",
         fig=[("Male", -2.2, BOT), ("Female", 2.2, BOT)],
         dest=[("ToiletBoth", -2.2, TOP), ("ToiletMale", 2.2, TOP)], goal=[1, 0],
         monsters=[(1.0, 0.6)]),
    dict(n=28, intro="three figures through one gap",
         fig=[("Male", -2.6, BOT), ("Female", 0, BOT), ("Male2", 2.6, BOT)],
         dest=[("ToiletMale", -2.6, TOP), ("ToiletFemale", 0, TOP), ("ToiletMale2", 2.6, TOP)], goal=[0, 1, 2],
         walls=barrier(-0.6, 0, 1.2)),
    dict(n=29, intro="a switch door and a trap",
         fig=[("Female", -2, BOT), ("Male", 2, BOT)],
         dest=[("ToiletFemale", -2, TOP), ("ToiletMale", 2, TOP)], goal=[0, 1],
         walls=barrier(0.2, 2.2, 1.6), doors=[((-0.3, -2.4), (2.2, 0.2, 1.6, 0.4), (-1.6, 0))],
         traps=[(-2.0, -1.2)]),
    dict(n=30, intro="two cars on two roads",
         fig=[("Male", -1.5, BOT), ("Female", 1.5, BOT)],
         dest=[("ToiletMale", -1.5, TOP), ("ToiletFemale", 1.5, TOP)], goal=[0, 1],
         cars=[(-5, -1.4, 10, 0, 3), (5, 1.4, -10, 0, 4)]),
    dict(n=31, intro="bees and a crossing",
         fig=[("Female", -2, BOT), ("Male", 2, BOT)],
         dest=[("ToiletMale", -2, TOP), ("ToiletFemale", 2, TOP)], goal=[1, 0],
         bees=[(-2.8, 1.2, 2.0, 0)]),
    dict(n=32, intro="three figures, a wall and a trap",
         fig=[("Male", -2.6, BOT), ("Female", 0, BOT), ("Female2", 2.6, BOT)],
         dest=[("ToiletFemale", -2.4, TOP), ("ToiletBoth", 0.2, TOP), ("ToiletMale", 2.6, TOP)], goal=[2, 1, 0],
         walls=[(0, -0.6, 3.0, 0.4)], traps=[(0, 1.4)]),
    dict(n=33, intro="a door to open and a gap, two crossing lines",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletMale", 2, TOP), ("ToiletFemale", -2, TOP)], goal=[0, 1],
         walls=[(-3.3, -1.4, 0.6, 0.4), (0, -1.4, 2.8, 0.4), (3.3, -1.4, 0.6, 0.4)],
         doors=[((-0.6, -3.4), (2.2, -1.4, 1.6, 0.4), (1.6, 0))]),
    dict(n=34, intro="traps in a maze",
         fig=[("Female", 0, BOT)], dest=[("ToiletFemale", 2.2, TOP), ("ToiletMale", -2.2, TOP)], goal=[0],
         walls=[(-0.9, -2.0, 5.4, 0.4), (0.9, 1.0, 5.4, 0.4)], traps=[(-1.4, -1.0), (0.4, 1.9)],
         via={0: [(2.8, -4.7), (2.8, -1.2), (-2.7, 0.2), (-2.7, 1.8)]}),
    dict(n=35, intro="three figures, two shared doors",
         fig=[("Female", -2.6, BOT), ("Male", 0, BOT), ("Female2", 2.6, BOT)],
         dest=[("ToiletBoth", -2.4, TOP), ("ToiletMale", 0, TOP), ("ToiletBoth2", 2.4, TOP)], goal=[2, 1, 0],
         traps=[(0, -0.2)]),
    dict(n=36, intro="a bee over the gap and a trap",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletFemale", -2, TOP), ("ToiletMale", 2, TOP)], goal=[1, 0],
         walls=barrier(-0.8, 0, 2.4), bees=[(-0.9, -0.8, 1.8, 0)], traps=[(2.4, 1.8)]),
    dict(n=37, intro="two switches, two doors",
         fig=[("Male", -2, BOT), ("Female", 2, BOT)],
         dest=[("ToiletMale", -2, TOP), ("ToiletFemale", 2, TOP)], goal=[0, 1],
         walls=[(0, 0, 1.2, 0.4), (-3.4, 0, 0.4, 0.4), (3.4, 0, 0.4, 0.4)],
         doors=[((1.0, -2.6), (-1.9, 0, 2.6, 0.4), (-2.6, 0)), ((-1.0, -2.6), (1.9, 0, 2.6, 0.4), (2.6, 0))]),
    dict(n=38, intro="three figures, a car and traps",
         fig=[("Male", -2.6, BOT), ("Female", 0, BOT), ("Male2", 2.6, BOT)],
         dest=[("DoorMale", 2.6, TOP), ("DoorFemale", 0, TOP), ("DoorMale2", -2.6, TOP)], goal=[0, 1, 2],
         traps=[(0, -1.6), (-2.4, 1.2)], cars=[(-5, 0.2, 10, 0, 3)]),
    dict(n=39, intro="monster, walls and a shared door",
         fig=[("Female", -2.4, BOT), ("Male", 0.2, BOT), ("Male2", 2.6, BOT)],
         dest=[("ToiletMale", -2.4, TOP), ("ToiletBoth", 0, TOP), ("ToiletFemale", 2.4, TOP)], goal=[2, 1, 0],
         walls=[(-1.8, -0.4, 3.6, 0.4)], monsters=[(-3.0, 0.6)]),
    dict(n=40, intro="everything at once",
         fig=[("Male", -2.6, BOT), ("Female", 0, BOT), ("Female2", 2.6, BOT)],
         dest=[("ToiletFemale", -2.5, TOP), ("ToiletMale", 0, TOP), ("ToiletBoth", 2.5, TOP)], goal=[1, 2, 0],
         walls=barrier(-0.4, 1.4, 1.6), doors=[((-2.6, -2.6), (1.4, -0.4, 1.6, 0.4), (-1.6, 0))],
         traps=[(-1.0, 1.6)], bees=[(0.4, 1.6, 2.6, 0)]),
]


# The rows above were laid out with the figures at y -4.6. The in-game page's bottom bar (hint and skip) covers
# the board below about y -4.1, so every height below the middle is pulled up by 3.5 / 4.6: the figures stand at
# -3.5, fully in view, and what lies between them and the middle keeps its order and proportions.
SQUEEZE = 3.5 / 4.6


def _low(y):
    return round(y * SQUEEZE, 3) if y < 0 else y


def _fit(row):
    out = dict(row)
    out["fig"] = [(name, x, _low(y)) for name, x, y in row["fig"]]
    out["dest"] = [(name, x, _low(y)) for name, x, y in row["dest"]]
    for key in ("walls", "traps", "monsters", "cars", "bees"):
        if key in row:
            out[key] = [(item[0], _low(item[1])) + tuple(item[2:]) for item in row[key]]
    if "doors" in row:
        out["doors"] = [((s[0], _low(s[1])), (d[0], _low(d[1])) + tuple(d[2:]), m) for s, d, m in row["doors"]]
    if "via" in row:
        out["via"] = {i: [(x, _low(y)) for x, y in pts] for i, pts in row["via"].items()}
    return out


LEVELS = [_fit(row) for row in LEVELS]
